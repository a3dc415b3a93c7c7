// Reading and writing the material page's keys.
#include "materials/MaterialSettings.h"

#include <array>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"

namespace kw {
namespace {

using namespace settings;

constexpr std::array<TextSetting, kStoredMaterialRows> kMaterialKeys = {kMaterial0, kMaterial1,
                                                                        kMaterial2, kMaterial3};

bool ReadFlag(const SettingsStore& store, const IntSetting& setting) {
  return store.Get(setting) != 0;
}

std::string ReadText(const SettingsStore& store, const TextSetting& setting) {
  return store.Get(setting);
}

void WriteFlag(SettingsStore& store, const IntSetting& setting, bool value) {
  store.Set(setting, value ? 1 : 0);
}

void WriteText(SettingsStore& store, const TextSetting& setting, const std::string& value) {
  store.Set(setting, value);
}

}  // namespace

MaterialPageSettings ReadMaterialSettings(const SettingsStore& store) {
  MaterialPageSettings values;
  values.materialsDir = ReadText(store, kMaterialsDir);
  values.modelsPrefix = ReadFlag(store, kModelPath);
  values.translucent = ReadFlag(store, kTransparency);
  values.hasGlowMap = ReadFlag(store, kSelfIllum);
  values.selfIllumTexture = ReadFlag(store, kSelfIllumBaseAlpha);
  values.hasNormalMap = ReadFlag(store, kHasNormal);
  values.shader = store.Get(kShader);
  for (const TextSetting& key : kMaterialKeys) values.materials.push_back(ReadText(store, key));
  values.normalMap = ReadText(store, kNormalMap);
  values.glowMap = ReadText(store, kGlowMap);
  values.envMap = ReadFlag(store, kEnvMap);
  values.replaceVmt = ReadFlag(store, kReplaceVmt);
  values.envmap.normalAlphaMask = ReadFlag(store, kEnvMapNormalMask);
  values.envmap.selfIllumAlphaMask = ReadFlag(store, kEnvMapIllumMask);
  values.envmap.diffuseAlphaMask = ReadFlag(store, kEnvMapBaseMask);
  values.envmap.contrast = ReadText(store, kEnvmapContrast);
  values.envmap.tint = ReadText(store, kEnvmapTint);
  values.envmap.saturation = ReadText(store, kEnvmapSaturation);
  values.envmap.specularMap = ReadText(store, kEnvmapSpecularMap);
  return values;
}

void WriteMaterialSettings(SettingsStore& store, const MaterialPageSettings& values) {
  // This must stay a named object declared before the writes: it then lives until the function
  // returns and spans them all, where an unnamed temporary would be gone before the first one.
  SettingsSave save(store);
  WriteText(store, kMaterialsDir, values.materialsDir);
  WriteText(store, kShader, values.shader);
  WriteFlag(store, kModelPath, values.modelsPrefix);
  WriteFlag(store, kTransparency, values.translucent);
  WriteFlag(store, kSelfIllum, values.hasGlowMap);
  WriteFlag(store, kSelfIllumBaseAlpha, values.selfIllumTexture);
  WriteFlag(store, kHasNormal, values.hasNormalMap);
  WriteText(store, kNormalMap, values.normalMap);
  WriteText(store, kGlowMap, values.glowMap);
  // The loop runs over the keys, not the rows: with two rows the third and fourth keys are
  // overwritten with "", so rows of a longer earlier list do not come back. A fifth row is not
  // stored.
  for (size_t i = 0; i < kMaterialKeys.size(); ++i)
    WriteText(store, kMaterialKeys[i], i < values.materials.size() ? values.materials[i] : "");
  WriteFlag(store, kEnvMap, values.envMap);
  WriteFlag(store, kReplaceVmt, values.replaceVmt);
  WriteFlag(store, kEnvMapNormalMask, values.envmap.normalAlphaMask);
  WriteFlag(store, kEnvMapIllumMask, values.envmap.selfIllumAlphaMask);
  WriteFlag(store, kEnvMapBaseMask, values.envmap.diffuseAlphaMask);
  WriteText(store, kEnvmapContrast, values.envmap.contrast);
  WriteText(store, kEnvmapTint, values.envmap.tint);
  WriteText(store, kEnvmapSaturation, values.envmap.saturation);
  WriteText(store, kEnvmapSpecularMap, values.envmap.specularMap);
}

}  // namespace kw
