// What a comparison of two models reports, as the side-by-side view points it out: the bones
// and the body-part models the diff names in its properties and their worst cases.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "modelview/SceneGeometry.h"

namespace kw {

struct DiffReport;
class ModelScene;

struct HighlightedModel {
  std::string bodyPart;
  int model = -1;  // 0-based; -1: whichever model of the body part is shown
  bool operator==(const HighlightedModel&) const = default;
};

struct ComparisonHighlights {
  std::vector<std::string> bones;        // names of bones that differ
  std::vector<HighlightedModel> models;  // body-part models whose meshes differ
};

// Every `bone "NAME"` and `body part "NAME"[ model N]` the text names, once each, in order.
void AddHighlightsOf(std::string_view text, ComparisonHighlights& highlights);
ComparisonHighlights HighlightsOf(const DiffReport& report);

// One flag per mesh of the scene's geometry: whether it belongs to a highlighted model.
std::vector<bool> HighlightedMeshes(const ModelScene& scene,
                                    const std::vector<HighlightedModel>& models);

}  // namespace kw
