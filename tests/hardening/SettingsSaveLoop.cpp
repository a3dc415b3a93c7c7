// Test-only program for the kill tests: writes the person's settings file again and again
// through the real settings store.
//   settings_save_loop reference A.ini B.ini   writes the file in each of its two states, ends
//   settings_save_loop loop FILE.ini           switches FILE.ini between the states until killed
// The states differ in every one of many values (2 MB in all, each value within the limit a
// setting may hold), written as one save, so a half-written file cannot pass for either.
#include <QString>
#include <cstdio>
#include <string>

#include "app/QtSettingsStore.h"
#include "common/SettingsKeys.h"

namespace {

constexpr size_t kValueBytes = 32 * 1024;
constexpr int kValues = 64;

void WriteState(kw::QtSettingsStore& store, long n) {
  const std::string value(kValueBytes, n % 2 ? 'a' : 'b');
  kw::SettingsSave save(store);
  for (int i = 0; i < kValues; ++i)
    store.WriteProfileString(kw::settings::kHollowcast, "Value" + std::to_string(i), value);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "reference" && argc == 4) {
    kw::QtSettingsStore a(QString::fromLocal8Bit(argv[2]));
    WriteState(a, 1);
    kw::QtSettingsStore b(QString::fromLocal8Bit(argv[3]));
    WriteState(b, 0);
    return a.status() == QSettings::NoError && b.status() == QSettings::NoError ? 0 : 1;
  }
  if (mode == "loop" && argc == 3) {
    kw::QtSettingsStore store(QString::fromLocal8Bit(argv[2]));
    for (long n = 0;; ++n) {
      WriteState(store, n);
      if (store.status() != QSettings::NoError) return 1;
    }
  }
  std::fprintf(stderr, "usage: settings_save_loop reference A.ini B.ini | loop FILE.ini\n");
  return 2;
}
