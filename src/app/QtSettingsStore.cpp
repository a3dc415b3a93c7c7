// QtSettingsStore: the INI file behind the settings, and the fallback for a file that is broken.
#include "app/QtSettingsStore.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <cstdio>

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

}  // namespace

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : settings_(iniPath, QSettings::IniFormat) {}

std::string QtSettingsStore::GetProfileString(std::string_view section, std::string_view key,
                                              std::string_view defaultValue) const {
  QString path = KeyPath(section, key);
  if (!settings_.contains(path)) return std::string(defaultValue);
  return ValueText(settings_.value(path)).toStdString();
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
  settings_.setValue(KeyPath(section, key),
                     QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  settings_.sync();
}

void QtSettingsStore::WriteProfileInt(std::string_view section, std::string_view key,
                                      int32_t value) {
  settings_.setValue(KeyPath(section, key), static_cast<int>(value));
  settings_.sync();
}

QString UserSettingsPath(const QString& applicationName) {
  QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brackenset"),
                  applicationName);
  return probe.fileName();
}

std::unique_ptr<SettingsStore> OpenSettingsFile(const QString& iniPath) {
  auto store = std::make_unique<QtSettingsStore>(iniPath);
  const bool refused = store->status() != QSettings::NoError;
  if (!refused && !HoldsTextButNoSettings(*store, iniPath)) return store;
  std::fprintf(stderr,
               "kilnworks: the settings file %s is not used because %s; this run starts from the "
               "defaults and leaves the file as it is.\n",
               qPrintable(iniPath),
               refused ? StatusReason(store->status()) : "it holds no settings");
  return std::make_unique<MemorySettingsStore>();
}

std::unique_ptr<SettingsStore> OpenUserSettings(const QString& applicationName) {
  return OpenSettingsFile(UserSettingsPath(applicationName));
}

}  // namespace kw
