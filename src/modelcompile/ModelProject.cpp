// Reading the model project's page fields and the model options from the settings.
#include "modelcompile/ModelProject.h"

#include <cstdlib>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/ModelOptions.h"

namespace kw {

// Fills the page fields and the model options from the settings store, each with one lookup per
// stored field. Numbers kept as text go through ParseDouble, flags are integers compared with
// zero, and ModelTypeText names the stored type index.
std::string_view ModelTypeText(ModelType type) {
  switch (type) {
    case ModelType::PropStatic:
      return "prop_static";
    case ModelType::PropDynamic:
      return "prop_dynamic";
    case ModelType::PropPhysics:
      return "prop_physics";
    case ModelType::Weapon:
      return "weapon";
    case ModelType::Character:
      return "character";
  }
  // Reached by an index with no enumerator, such as 7.
  return {};
}

ModelProject ReadModelProjectSettings(const SettingsStore& store) {
  namespace k = kw::settings;
  ModelProject project;
  project.modelFile = store.GetProfileString(k::kKilnworks, k::kModelFile);
  // The index is cast without a range check, which is well defined because the enum has a fixed
  // underlying type: a stored 7 stays 7.
  project.modelType = static_cast<ModelType>(store.GetProfileInt(k::kKilnworks, k::kPropType, 0));
  project.referenceSmd = store.GetProfileString(k::kKilnworks, k::kReferenceSmd);
  project.useReferenceForSequences = store.GetProfileInt(k::kKilnworks, k::kAnimSmdCheck, 0) != 0;
  project.collisionFile = store.GetProfileString(k::kKilnworks, k::kCollisionSmd);
  project.useReferenceForCollision = store.GetProfileInt(k::kKilnworks, k::kPhySmdCheck, 0) != 0;
  project.configFile = store.GetProfileString(k::kKilnworks, k::kConfigFile);
  return project;
}

// Trailing text is ignored, so "2.5x" gives 2.5, and the decimal separator follows the C locale.
double ParseDouble(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

ModelOptions ReadModelOptionsSettings(const SettingsStore& store) {
  namespace k = kw::settings;
  ModelOptions options;
  // A stored text with no leading number, such as "abc", gives 0.0 and not the default scale.
  options.scale = ParseDouble(store.GetProfileString(k::kKilnworks, k::kScale, k::kDefaultScale));
  options.propPhysicsType =
      store.GetProfileString(k::kKilnworks, k::kPropPhysicsType, k::kDefaultPropPhysicsType);
  options.mass = ParseDouble(store.GetProfileString(k::kKilnworks, k::kMass, k::kDefaultMass));
  options.studiomdlFlags = store.GetProfileInt(k::kKilnworks, k::kStudioMdlOptions, 0);
  options.surfaceProp =
      store.GetProfileString(k::kKilnworks, k::kSurfaceProp, k::kDefaultSurfaceProp);
  options.additionalQc = store.GetProfileString(k::kKilnworks, k::kAdditionalQc);
  // Any nonzero value turns the prefix on, -1 included.
  options.materialsModelsPrefix =
      store.GetProfileInt(k::kKilnworks, k::kModelPath, k::kDefaultModelPath) != 0;
  return options;
}

}  // namespace kw
