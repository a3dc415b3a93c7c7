// QtSettingsStore: the INI file behind the settings, and the fallback for a file that is broken.
#include "app/QtSettingsStore.h"

#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <QStringList>
#include <cstdio>

#include "common/Format.h"

namespace kw {
namespace {

QString KeyPath(std::string_view section, std::string_view key) {
  return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
         QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

QString ValueText(const QVariant& value) {
  // An unquoted hand-written value with commas reads back as a list.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
  return value.toString();
}

const char* StatusReason(QSettings::Status status) {
  return status == QSettings::AccessError ? "it cannot be read" : "it is not a valid settings file";
}

// QSettings reads a file of binary zeros, one endless line or bytes that are no text as a valid
// file without keys, and its first write would replace the file. Text in a file that gives no
// key at all is not settings either: such a file is left alone like one QSettings refuses.
bool HoldsTextButNoSettings(const QtSettingsStore& store, const QString& iniPath) {
  if (store.HoldsAnyKey()) return false;
  QFile file(iniPath);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  return !bytes.trimmed().isEmpty();
}

std::string Name(std::string_view section, std::string_view key) {
  return std::string(section) + "/" + std::string(key);
}

}  // namespace

void RemoveStaleSettingsLock(const QString& iniPath) {
  const QString lockPath = iniPath + QStringLiteral(".lock");
  if (!QFile::exists(lockPath)) return;
  // QLockFile takes over a lock whose process is gone (it removes the stale file first), and
  // unlocking removes the file: what is left is the state before the killed save.
  QLockFile lock(lockPath);
  if (lock.tryLock(0)) lock.unlock();
}

QtSettingsStore::QtSettingsStore(const QString& iniPath, SettingsNotice notice)
    : settings_(iniPath, QSettings::IniFormat), notice_(std::move(notice)) {
  RemoveStaleSettingsLock(iniPath);
}

void QtSettingsStore::Tell(const std::string& text) const {
  if (notice_)
    notice_(text);
  else
    std::fprintf(stderr, "kilnworks: %s\n", text.c_str());
}

std::string QtSettingsStore::GetProfileString(std::string_view section, std::string_view key,
                                              std::string_view defaultValue) const {
  QString path = KeyPath(section, key);
  if (!settings_.contains(path)) return std::string(defaultValue);
  std::string value = ValueText(settings_.value(path)).toStdString();
  if (value.size() <= kMaxStoredValueBytes) return value;
  Tell(
      StrPrintf("The setting %s holds %zu bytes, more than a setting may hold (%zu); its "
                "default is used instead.",
                Name(section, key).c_str(), value.size(), kMaxStoredValueBytes));
  return std::string(defaultValue);
}

int32_t QtSettingsStore::GetProfileInt(std::string_view section, std::string_view key,
                                       int32_t defaultValue) const {
  QString path = KeyPath(section, key);
  if (!settings_.contains(path)) return defaultValue;
  bool ok = false;
  int value = ValueText(settings_.value(path)).trimmed().toInt(&ok);
  return ok ? static_cast<int32_t>(value) : defaultValue;
}

void QtSettingsStore::WriteProfileString(std::string_view section, std::string_view key,
                                         std::string_view value) {
  if (value.size() > kMaxStoredValueBytes) {
    Tell(
        StrPrintf("The value for the setting %s is %zu bytes long, more than a setting may hold "
                  "(%zu); the setting keeps its earlier value.",
                  Name(section, key).c_str(), value.size(), kMaxStoredValueBytes));
    return;
  }
  settings_.setValue(KeyPath(section, key),
                     QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  Saved();
}

void QtSettingsStore::WriteProfileInt(std::string_view section, std::string_view key,
                                      int32_t value) {
  settings_.setValue(KeyPath(section, key), static_cast<int>(value));
  Saved();
}

// QSettings rewrites the whole file on every sync; inside a save the writes wait for its end.
void QtSettingsStore::Saved() {
  unsaved_ = true;
  if (saveDepth_ > 0) return;
  settings_.sync();
  unsaved_ = false;
}

void QtSettingsStore::EndSave() {
  if (saveDepth_ > 0) --saveDepth_;
  if (saveDepth_ == 0 && unsaved_) {
    settings_.sync();
    unsaved_ = false;
  }
}

QString UserSettingsPath(const QString& applicationName) {
  QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brackenset"),
                  applicationName);
  return probe.fileName();
}

std::unique_ptr<SettingsStore> OpenSettingsFile(const QString& iniPath, SettingsNotice notice) {
  auto store = std::make_unique<QtSettingsStore>(iniPath, std::move(notice));
  const bool refused = store->status() != QSettings::NoError;
  if (!refused && !HoldsTextButNoSettings(*store, iniPath)) return store;
  std::fprintf(stderr,
               "kilnworks: the settings file %s is not used because %s; this run starts from the "
               "defaults and leaves the file as it is.\n",
               qPrintable(iniPath),
               refused ? StatusReason(store->status()) : "it holds no settings");
  return std::make_unique<MemorySettingsStore>();
}

std::unique_ptr<SettingsStore> OpenUserSettings(const QString& applicationName,
                                                SettingsNotice notice) {
  return OpenSettingsFile(UserSettingsPath(applicationName), std::move(notice));
}

}  // namespace kw
