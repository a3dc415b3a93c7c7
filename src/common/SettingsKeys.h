// Every setting of the program, declared once: its section, key, type and default, in the table
// KW_SETTINGS below. The table makes a typed constant per setting (settings::kScale is a
// TextSetting with the default "1.0"), which pages and jobs read and write through
// SettingsStore::Get and Set, and the list of all settings (settings::kAll) that the settings
// table of the application and its tests walk. Nobody names a default anywhere else.
#pragma once

#include <cstdint>
#include <string_view>

namespace kw::settings {

inline constexpr std::string_view kKilnworks = "Kilnworks";
inline constexpr std::string_view kHollowcast = "Hollowcast";

enum class SettingType { Text, Integer };

// A text setting. It also converts to its key, for code that lists keys.
struct TextSetting {
  std::string_view section;
  std::string_view key;
  std::string_view defaultValue;
  constexpr operator std::string_view() const { return key; }  // NOLINT: implicit on purpose
};

// A 32-bit integer setting.
struct IntSetting {
  std::string_view section;
  std::string_view key;
  int32_t defaultValue;
  constexpr operator std::string_view() const { return key; }  // NOLINT: implicit on purpose
};

// TEXT(name, section, key, default) / INT(name, section, key, default), sections Kilnworks then
// Hollowcast, grouped by the page that owns them.
#define KW_SETTINGS(TEXT, INT)                                                                 \
  /* Directories and the main window. */                                                       \
  TEXT(kSdkDirectory, kKilnworks, "SDKDirectory", "")                                          \
  TEXT(kGameDirectory, kKilnworks, "GameDirectory", "")                                        \
  INT(kTabSelect, kKilnworks, "TabSelect", 0)                                                  \
  INT(kCompileMode, kKilnworks, "Compile Mode", 0)                                             \
  /* Model options (read at the main window's start) and the model compile page. */            \
  TEXT(kScale, kKilnworks, "Scale", "1.0")                                                     \
  TEXT(kMass, kKilnworks, "Mass", "100.0")                                                     \
  TEXT(kSurfaceProp, kKilnworks, "SurfaceProp", "metal")                                       \
  TEXT(kPropPhysicsType, kKilnworks, "PropPhysics Type", "metal.small")                        \
  TEXT(kAdditionalQc, kKilnworks, "Additional QC", "")                                         \
  INT(kStudioMdlOptions, kKilnworks, "StudioMDLOptions", 0)                                    \
  INT(kModelPath, kKilnworks, "Model Path", 1)                                                 \
  TEXT(kModelFile, kKilnworks, "Model File", "")                                               \
  TEXT(kReferenceSmd, kKilnworks, "Reference SMD", "")                                         \
  TEXT(kCollisionSmd, kKilnworks, "Collision SMD", "")                                         \
  TEXT(kConfigFile, kKilnworks, "Config File", "")                                             \
  INT(kAnimSmdCheck, kKilnworks, "Anim SMD Check", 0)                                          \
  INT(kPhySmdCheck, kKilnworks, "Phy SMD Check", 0)                                            \
  INT(kPropType, kKilnworks, "Prop Type", 0)                                                   \
  /* The QC compile page. */                                                                   \
  TEXT(kQcFile, kKilnworks, "QC File", "")                                                     \
  /* The material compile page and its environment map window. */                              \
  TEXT(kMaterialsDir, kKilnworks, "Materials DIR", "")                                         \
  TEXT(kShader, kKilnworks, "Shader", "VertexLitGeneric")                                      \
  INT(kTransparency, kKilnworks, "Transparency", 0)                                            \
  INT(kSelfIllum, kKilnworks, "SelfIllum", 0)                                                  \
  INT(kSelfIllumBaseAlpha, kKilnworks, "SelfIllumBaseAlpha", 0)                                \
  INT(kHasNormal, kKilnworks, "HasNormal", 0)                                                  \
  TEXT(kNormalMap, kKilnworks, "Normal Map", "")                                               \
  TEXT(kGlowMap, kKilnworks, "Glow Map", "")                                                   \
  TEXT(kMaterial0, kKilnworks, "Material0", "")                                                \
  TEXT(kMaterial1, kKilnworks, "Material1", "")                                                \
  TEXT(kMaterial2, kKilnworks, "Material2", "")                                                \
  TEXT(kMaterial3, kKilnworks, "Material3", "")                                                \
  INT(kEnvMap, kKilnworks, "EnvMap", 0)                                                        \
  INT(kEnvMapNormalMask, kKilnworks, "EnvMapNormalMask", 0)                                    \
  INT(kEnvMapIllumMask, kKilnworks, "EnvMapIllumMask", 0)                                      \
  INT(kEnvMapBaseMask, kKilnworks, "EnvMapBaseMask", 0)                                        \
  /* 0: an existing .vmt is kept. */                                                           \
  INT(kReplaceVmt, kKilnworks, "ReplaceVmt", 0)                                                \
  TEXT(kEnvmapContrast, kKilnworks, "Envmap Contrast", "")                                     \
  TEXT(kEnvmapTint, kKilnworks, "Envmap Tint", "")                                             \
  TEXT(kEnvmapSaturation, kKilnworks, "Envmap Saturation", "")                                 \
  TEXT(kEnvmapSpecularMap, kKilnworks, "Envmap SpecularMap", "")                               \
  /* The VTF export page. */                                                                   \
  TEXT(kVtfExportFile, kKilnworks, "VTFExportFile", "")                                        \
  TEXT(kTgaExportFile, kKilnworks, "TGAExportFile", "")                                        \
  /* 0: the texture is read here; 1: through the SDK's vtf2tga. */                             \
  INT(kVtfExporter, kKilnworks, "VtfExporter", 0)                                              \
  /* The material compile's compiler: 0 the SDK's vtex, 1 the built-in one. */                 \
  INT(kMaterialCompiler, kKilnworks, "MaterialCompiler", 0)                                    \
  /* Launcher for Windows executables; empty means "wine". */                                  \
  TEXT(kWindowsLauncher, kKilnworks, "WindowsLauncher", "")                                    \
  /* The longest an SDK tool may run, in seconds, before it is stopped; 0: no limit. */        \
  INT(kToolTimeLimit, kKilnworks, "ToolTimeLimit", 0)                                          \
  /* The most pixels an image may make after the power-of-two rule; larger ones are refused */ \
  /* before they are decoded. */                                                               \
  INT(kMaxImagePixels, kKilnworks, "MaxImagePixels", 8192 * 8192)                              \
  /* Section Hollowcast: the model decompile page. The output folder's default is the */       \
  /* person's documents folder, known only at run time: the settings table and the page ask */ \
  /* the system for it. */                                                                     \
  TEXT(kLastMdlFile, kHollowcast, "LastMDLFile", "")                                           \
  TEXT(kOutputDirectory, kHollowcast, "OutputDirectory", "")                                   \
  INT(kCheckBoxSettings, kHollowcast, "CheckBoxSettings", 1)

#define KW_DECLARE_TEXT_SETTING(name, section, key, value) \
  inline constexpr TextSetting name{section, key, value};
#define KW_DECLARE_INT_SETTING(name, section, key, value) \
  inline constexpr IntSetting name{section, key, value};
KW_SETTINGS(KW_DECLARE_TEXT_SETTING, KW_DECLARE_INT_SETTING)
#undef KW_DECLARE_TEXT_SETTING
#undef KW_DECLARE_INT_SETTING

// One row of the list of all settings.
struct SettingRow {
  std::string_view section;
  std::string_view key;
  SettingType type;
  std::string_view defaultText;  // Text settings
  int32_t defaultInt;            // Integer settings
};

#define KW_TEXT_SETTING_ROW(name, section, key, value) \
  SettingRow{section, key, SettingType::Text, value, 0},
#define KW_INT_SETTING_ROW(name, section, key, value) \
  SettingRow{section, key, SettingType::Integer, {}, value},
inline constexpr SettingRow kAll[] = {KW_SETTINGS(KW_TEXT_SETTING_ROW, KW_INT_SETTING_ROW)};
#undef KW_TEXT_SETTING_ROW
#undef KW_INT_SETTING_ROW

}  // namespace kw::settings
