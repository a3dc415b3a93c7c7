// The collision model of a compiled model as read from its .phy file: the convex hulls of each
// solid in the model's units and axes, and every value of the file's text section, sorted into
// the blocks the model compiler writes (solids, ragdoll constraints, collision rules, edit
// parameters) with whatever else the text holds kept as it stands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decompiler/math/Math3d.h"

namespace kw {

// One convex piece. Points are in inches on the model's axes, in the space the solid is stored
// in: the space of its bone for a jointed model, the compiler's prop space otherwise.
struct CollisionHull {
  std::vector<Vector3> points;
  std::vector<std::array<int32_t, 3>> triangles;  // into points, counter-clockwise from outside
  int32_t clientData = 0;  // bone number + 1 for a jointed solid, 0 for a prop
};

struct CollisionSolid {
  std::vector<CollisionHull> hulls;
  bool hasSolidHeader = true;  // false for a solid of the first file layout (no "VPHY" record)
};

// One entry of the text: a "key" "value" pair, or a named block of entries.
struct KeyValueNode {
  std::string key;
  std::string value;
  bool isBlock = false;
  std::vector<KeyValueNode> children;
};

struct KeyValue {
  std::string key;
  std::string value;
};

// A "solid" block. Numbers the block leaves out stay empty.
struct SolidProperties {
  int index = -1;
  std::string name;
  std::string parent;
  std::string surfaceProp;
  std::optional<float> mass, damping, rotDamping, inertia, volume, massBias, drag;
  std::vector<KeyValue> otherValues;  // keys this program does not know, in file order
};

// The rotation limits of one axis of a ragdoll joint, in degrees, with the friction as stored.
struct AxisLimit {
  bool present = false;
  float min = 0.0f, max = 0.0f, friction = 0.0f;
};

struct RagdollConstraint {
  int parent = -1;  // solid numbers
  int child = -1;
  std::array<AxisLimit, 3> axes;  // x, y, z
  std::vector<KeyValue> otherValues;
};

struct CollisionRules {
  bool present = false;
  bool selfCollisionsOff = false;                  // "selfcollisions" "0"
  std::vector<std::array<int, 2>> collisionPairs;  // solid numbers
  std::vector<KeyValue> otherValues;
};

struct EditParams {
  std::string rootName;
  std::optional<float> totalMass;
  bool concave = false;
  std::vector<std::array<std::string, 2>> jointMerges;
  std::vector<KeyValue> otherValues;
};

struct CollisionText {
  std::vector<SolidProperties> solids;  // in file order
  // Entry i: the place in `solids` of the first block whose "index" is i, or -1.
  std::vector<int> solidByIndex;
  std::vector<RagdollConstraint> constraints;
  CollisionRules rules;
  EditParams editParams;
  // Blocks of other names (break pieces, custom text): given back to the compiler as they are.
  std::vector<KeyValueNode> otherBlocks;
};

struct CollisionModel {
  int32_t checksum = 0;
  std::vector<CollisionSolid> solids;
  CollisionText text;

  // A jointed model (a ragdoll, or a prop whose one solid follows a bone) is rebuilt with one
  // solid per bone, its points in the bone's space; a prop with one solid in the compiler's prop
  // space. The compiler marks every hull of a jointed solid with its bone (client data).
  bool IsJointed() const {
    if (solids.size() > 1 || !text.constraints.empty() || !text.editParams.rootName.empty())
      return true;
    for (const CollisionSolid& s : solids)
      for (const CollisionHull& h : s.hulls)
        if (h.clientData != 0) return true;
    return false;
  }
  // The properties of solid i, found by its "index"; nullptr when the text names none.
  const SolidProperties* SolidInfo(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= text.solidByIndex.size()) return nullptr;
    int at = text.solidByIndex[static_cast<size_t>(i)];
    return at < 0 ? nullptr : &text.solids[static_cast<size_t>(at)];
  }
};

}  // namespace kw
