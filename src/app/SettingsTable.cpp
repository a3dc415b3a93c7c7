// The settings table, built from the names in SettingsKeys.h.
#include "app/SettingsTable.h"

#include <QDir>
#include <QStandardPaths>

#include "common/SettingsKeys.h"

namespace kw {

// Qt returns an empty location when it cannot determine one, and the result is then an empty
// string.
std::string DocumentsFolder() {
  return QDir::toNativeSeparators(
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      .toStdString();
}

// Returns the same table on each call, so references into it stay valid until the program's static
// objects are destroyed.
const std::vector<SettingDefinition>& SettingsTable() {
  using namespace settings;
  // The lambda runs once, on the first call. The documents folder is therefore fixed at that
  // moment, and a later change of it is not seen here.
  static const std::vector<SettingDefinition> table = [] {
    // Builds a text row in the kKilnworks section; without a second argument the default is empty.
    // The section and key are kept as views, so the names passed in must live as long as the
    // table.
    auto text = [](std::string_view key, std::string_view value = {}) {
      return SettingDefinition{kKilnworks, key, SettingType::Text, std::string(value), 0};
    };
    // The integer counterpart: defaultText stays empty and the default is 0 unless given.
    // integer(kTabSelect) yields 0, while integer(kModelPath, kDefaultModelPath) yields that
    // constant.
    auto integer = [](std::string_view key, int32_t value = 0) {
      return SettingDefinition{kKilnworks, key, SettingType::Integer, {}, value};
    };
    // The helpers fix the section to kKilnworks, so the kHollowcast rows at the end are written
    // out in full. A row's type decides which of its two default fields counts.
    return std::vector<SettingDefinition>{
        text(kSdkDirectory),
        text(kGameDirectory),
        integer(kTabSelect),
        integer(kCompileMode),
        text(kScale, kDefaultScale),
        text(kMass, kDefaultMass),
        text(kSurfaceProp, kDefaultSurfaceProp),
        text(kPropPhysicsType, kDefaultPropPhysicsType),
        text(kAdditionalQc),
        integer(kStudioMdlOptions),
        integer(kModelPath, kDefaultModelPath),
        text(kModelFile),
        text(kReferenceSmd),
        text(kCollisionSmd),
        text(kConfigFile),
        integer(kAnimSmdCheck),
        integer(kPhySmdCheck),
        integer(kPropType),
        text(kQcFile),
        text(kMaterialsDir),
        text(kShader, kDefaultShader),
        integer(kTransparency),
        integer(kSelfIllum),
        integer(kSelfIllumBaseAlpha),
        integer(kHasNormal),
        text(kNormalMap),
        text(kGlowMap),
        text(kMaterial0),
        text(kMaterial1),
        text(kMaterial2),
        text(kMaterial3),
        integer(kEnvMap),
        integer(kEnvMapNormalMask),
        integer(kEnvMapIllumMask),
        integer(kEnvMapBaseMask),
        integer(kReplaceVmt),
        text(kEnvmapContrast),
        text(kEnvmapTint),
        text(kEnvmapSaturation),
        text(kEnvmapSpecularMap),
        text(kVtfExportFile),
        text(kTgaExportFile),
        text(kWindowsLauncher),
        integer(kToolTimeLimit),
        integer(kMaxImagePixels, kDefaultMaxImagePixels),
        SettingDefinition{kHollowcast, kLastMdlFile, SettingType::Text, {}, 0},
        SettingDefinition{kHollowcast, kOutputDirectory, SettingType::Text, DocumentsFolder(), 0},
        SettingDefinition{
            kHollowcast, kCheckBoxSettings, SettingType::Integer, {}, kDefaultCheckBoxSettings},
    };
  }();
  return table;
}

}  // namespace kw
