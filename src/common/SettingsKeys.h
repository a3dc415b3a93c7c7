// Every settings section and key of the program, with its default, declared once. Pages and jobs
// read and write them through SettingsStore using these names.
#pragma once

#include <cstdint>
#include <string_view>

namespace kw::settings {

inline constexpr std::string_view kKilnworks = "Kilnworks";
inline constexpr std::string_view kHollowcast = "Hollowcast";

// Section Kilnworks: directories and the main window.
inline constexpr std::string_view kSdkDirectory = "SDKDirectory";
inline constexpr std::string_view kGameDirectory = "GameDirectory";
inline constexpr std::string_view kTabSelect = "TabSelect";       // int, 0
inline constexpr std::string_view kCompileMode = "Compile Mode";  // int, 0

// Model options (main window start) and the model compile page.
inline constexpr std::string_view kScale = "Scale";                        // text, "1.0"
inline constexpr std::string_view kMass = "Mass";                          // text, "100.0"
inline constexpr std::string_view kSurfaceProp = "SurfaceProp";            // text, "metal"
inline constexpr std::string_view kPropPhysicsType = "PropPhysics Type";   // text, "metal.small"
inline constexpr std::string_view kAdditionalQc = "Additional QC";         // text, empty
inline constexpr std::string_view kStudioMdlOptions = "StudioMDLOptions";  // int, 0
inline constexpr std::string_view kModelPath = "Model Path";               // int, 1
inline constexpr std::string_view kModelFile = "Model File";
inline constexpr std::string_view kReferenceSmd = "Reference SMD";
inline constexpr std::string_view kCollisionSmd = "Collision SMD";
inline constexpr std::string_view kConfigFile = "Config File";
inline constexpr std::string_view kAnimSmdCheck = "Anim SMD Check";  // int, 0
inline constexpr std::string_view kPhySmdCheck = "Phy SMD Check";    // int, 0
inline constexpr std::string_view kPropType = "Prop Type";           // int, 0

// QC compile page.
inline constexpr std::string_view kQcFile = "QC File";

// Material compile page and the environment map window.
inline constexpr std::string_view kMaterialsDir = "Materials DIR";
inline constexpr std::string_view kShader = "Shader";              // text, "VertexLitGeneric"
inline constexpr std::string_view kTransparency = "Transparency";  // int, 0
inline constexpr std::string_view kSelfIllum = "SelfIllum";
inline constexpr std::string_view kSelfIllumBaseAlpha = "SelfIllumBaseAlpha";
inline constexpr std::string_view kHasNormal = "HasNormal";
inline constexpr std::string_view kNormalMap = "Normal Map";
inline constexpr std::string_view kGlowMap = "Glow Map";
inline constexpr std::string_view kMaterial0 = "Material0";
inline constexpr std::string_view kMaterial1 = "Material1";
inline constexpr std::string_view kMaterial2 = "Material2";
inline constexpr std::string_view kMaterial3 = "Material3";
inline constexpr std::string_view kEnvMap = "EnvMap";  // int, 0
inline constexpr std::string_view kEnvMapNormalMask = "EnvMapNormalMask";
inline constexpr std::string_view kEnvMapIllumMask = "EnvMapIllumMask";
inline constexpr std::string_view kEnvMapBaseMask = "EnvMapBaseMask";
inline constexpr std::string_view kReplaceVmt = "ReplaceVmt";  // int, 0: keep an existing .vmt
inline constexpr std::string_view kEnvmapContrast = "Envmap Contrast";
inline constexpr std::string_view kEnvmapTint = "Envmap Tint";
inline constexpr std::string_view kEnvmapSaturation = "Envmap Saturation";
inline constexpr std::string_view kEnvmapSpecularMap = "Envmap SpecularMap";

// VTF export page.
inline constexpr std::string_view kVtfExportFile = "VTFExportFile";
inline constexpr std::string_view kTgaExportFile = "TGAExportFile";

// Section Hollowcast: the model decompile page.
inline constexpr std::string_view kLastMdlFile = "LastMDLFile";
inline constexpr std::string_view kOutputDirectory = "OutputDirectory";    // default: documents
inline constexpr std::string_view kCheckBoxSettings = "CheckBoxSettings";  // int, 1

// Launcher for Windows executables (an addition of the Linux port; empty means "wine").
inline constexpr std::string_view kWindowsLauncher = "WindowsLauncher";
// The longest an SDK tool may run, in seconds, before it is stopped (int; 0: no limit).
inline constexpr std::string_view kToolTimeLimit = "ToolTimeLimit";

// The most pixels an image may make after the power-of-two rule; larger images are refused
// before they are decoded (an addition of the Linux port, like the launcher).
inline constexpr std::string_view kMaxImagePixels = "MaxImagePixels";  // int, 8192 x 8192

// Defaults that are not empty or 0.
inline constexpr std::string_view kDefaultScale = "1.0";
inline constexpr std::string_view kDefaultMass = "100.0";
inline constexpr std::string_view kDefaultSurfaceProp = "metal";
inline constexpr std::string_view kDefaultPropPhysicsType = "metal.small";
inline constexpr std::string_view kDefaultShader = "VertexLitGeneric";
inline constexpr int32_t kDefaultModelPath = 1;
inline constexpr int32_t kDefaultCheckBoxSettings = 1;
inline constexpr int32_t kDefaultMaxImagePixels = 8192 * 8192;

}  // namespace kw::settings
