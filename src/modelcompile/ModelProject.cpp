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
  project.modelFile = store.Get(k::kModelFile);
  project.modelType = static_cast<ModelType>(store.Get(k::kPropType));
  project.referenceSmd = store.Get(k::kReferenceSmd);
  project.useReferenceForSequences = store.Get(k::kAnimSmdCheck) != 0;
  project.collisionFile = store.Get(k::kCollisionSmd);
  project.useReferenceForCollision = store.Get(k::kPhySmdCheck) != 0;
  project.configFile = store.Get(k::kConfigFile);
  return project;
}

// Trailing text is ignored, so "2.5x" gives 2.5, and the decimal separator follows the C locale.
double ParseDouble(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

ModelOptions ReadModelOptionsSettings(const SettingsStore& store) {
  namespace k = kw::settings;
  ModelOptions options;
  options.scale = ParseDouble(store.Get(k::kScale));
  options.propPhysicsType = store.Get(k::kPropPhysicsType);
  options.mass = ParseDouble(store.Get(k::kMass));
  options.studiomdlFlags = store.Get(k::kStudioMdlOptions);
  options.surfaceProp = store.Get(k::kSurfaceProp);
  options.additionalQc = store.Get(k::kAdditionalQc);
  return options;
}

}  // namespace kw
