// The values of the Material Compile page and its environment map window, as the settings hold
// them (section Kilnworks). The page fills this record from its controls; the command line from
// the settings and its flags.
#pragma once

#include <string>
#include <vector>

namespace kw {

class SettingsStore;

// The environment map window's values.
struct EnvmapSettings {
  bool diffuseAlphaMask = false;    // "EnvMapBaseMask"
  bool normalAlphaMask = false;     // "EnvMapNormalMask"
  bool selfIllumAlphaMask = false;  // "EnvMapIllumMask"
  std::string contrast;             // "Envmap Contrast", as typed
  std::string saturation;           // "Envmap Saturation"
  std::string tint;                 // "Envmap Tint"
  std::string specularMap;          // "Envmap SpecularMap"
};

struct MaterialPageSettings {
  std::string materialsDir;                 // "Materials DIR": below the materials folder
  std::string shader = "VertexLitGeneric";  // "Shader"
  bool modelsPrefix = true;                 // "Model Path": materials\models (else materials)
  bool translucent = false;                 // "Transparency"
  bool hasGlowMap = false;                  // "SelfIllum"
  bool selfIllumTexture = false;            // "SelfIllumBaseAlpha": glow as its own texture
  bool hasNormalMap = false;                // "HasNormal"
  std::string normalMap;                    // "Normal Map"
  std::string glowMap;                      // "Glow Map"
  std::vector<std::string> materials;       // the list rows; the first four are "Material0".."3"
  bool envMap = false;                      // "EnvMap"
  bool replaceVmt = false;                  // "ReplaceVmt": "Replace existing .vmt"
  EnvmapSettings envmap;
};

inline constexpr int kStoredMaterialRows = 4;

MaterialPageSettings ReadMaterialSettings(const SettingsStore& settings);
// Writes every key; "Material0".."Material3" are emptied where the list has fewer rows.
void WriteMaterialSettings(SettingsStore& settings, const MaterialPageSettings& values);

}  // namespace kw
