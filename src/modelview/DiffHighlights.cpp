#include "modelview/DiffHighlights.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "modeldiff/DiffReport.h"
#include "modelview/ModelScene.h"

namespace kw {

namespace {

// The quoted name starting at `at` (just after the opening quote) and where it ends.
std::optional<std::string> QuotedAt(std::string_view text, size_t at, size_t* end) {
  const size_t close = text.find('"', at);
  if (close == std::string_view::npos) return std::nullopt;
  *end = close + 1;
  return std::string(text.substr(at, close - at));
}

template <class T>
void AddOnce(std::vector<T>& list, T value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
}

}  // namespace

void AddHighlightsOf(std::string_view text, ComparisonHighlights& highlights) {
  constexpr std::string_view kBone = "bone \"", kPart = "body part \"", kModel = " model ";
  for (size_t at = text.find(kBone); at != std::string_view::npos; at = text.find(kBone, at)) {
    // "procedural bone \"x\"" and "jigglebone \"y\"" name bones as well.
    size_t end = at + kBone.size();
    if (std::optional<std::string> name = QuotedAt(text, end, &end))
      AddOnce(highlights.bones, *name);
    at = end;
  }
  for (size_t at = text.find(kPart); at != std::string_view::npos; at = text.find(kPart, at)) {
    size_t end = at + kPart.size();
    std::optional<std::string> name = QuotedAt(text, end, &end);
    if (!name) break;
    HighlightedModel model{*name, -1};
    if (text.substr(end, kModel.size()) == kModel) {
      const std::string digits(text.substr(end + kModel.size(), 6));
      const long number = std::strtol(digits.c_str(), nullptr, 10);
      if (number > 0) model.model = static_cast<int>(number - 1);
    }
    AddOnce(highlights.models, model);
    at = end;
  }
}

ComparisonHighlights HighlightsOf(const DiffReport& report) {
  ComparisonHighlights highlights;
  for (const PropertyDiff& diff : report.properties) {
    if (diff.kind != DiffKind::Differs && !report.strict) continue;
    AddHighlightsOf(diff.property, highlights);
    AddHighlightsOf(diff.worst, highlights);
  }
  return highlights;
}

std::vector<bool> HighlightedMeshes(const ModelScene& scene,
                                    const std::vector<HighlightedModel>& models) {
  const SceneGeometry& geometry = scene.Geometry();
  std::vector<bool> flags(geometry.meshes.size(), false);
  const std::vector<BodyGroupInfo>& parts = scene.BodyGroups();
  for (size_t i = 0; i < geometry.meshes.size(); ++i) {
    const SceneMesh& mesh = geometry.meshes[i];
    if (mesh.bodyPart < 0 || static_cast<size_t>(mesh.bodyPart) >= parts.size()) continue;
    const std::string& part = parts[static_cast<size_t>(mesh.bodyPart)].name;
    for (const HighlightedModel& m : models)
      if (m.bodyPart == part && (m.model < 0 || m.model == mesh.model)) flags[i] = true;
  }
  return flags;
}

}  // namespace kw
