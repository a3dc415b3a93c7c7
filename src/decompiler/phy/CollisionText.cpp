#include "decompiler/phy/CollisionText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "common/Paths.h"

namespace kw {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

Result<float> ReadFloat(const KeyValue& kv, const std::string& block) {
  std::string_view s = Trimmed(kv.value);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0.0f;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
    return Fail(ErrorKind::Damaged,
                block + ": \"" + kv.key + "\" is not a number (\"" + kv.value + "\")");
  return v;
}

Result<int> ReadInt(std::string_view text, const std::string& what, const std::string& block) {
  std::string_view s = Trimmed(text);
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    return Fail(ErrorKind::Damaged,
                block + ": " + what + " is not a whole number (\"" + std::string(text) + "\")");
  return v;
}

Result<int> ReadSolidNumber(std::string_view text, const std::string& what,
                            const std::string& block, int solidCount) {
  Result<int> n = ReadInt(text, what, block);
  if (!n) return n;
  if (*n < 0 || *n >= solidCount)
    return Fail(ErrorKind::Damaged, block + ": " + what + " " + std::to_string(*n) +
                                        " names no solid (the file has " +
                                        std::to_string(solidCount) + ")");
  return n;
}

// Two solid numbers written "a,b".
Result<std::array<int, 2>> ReadPair(const KeyValue& kv, const std::string& block, int solidCount) {
  size_t comma = kv.value.find(',');
  if (comma == std::string::npos)
    return Fail(ErrorKind::Damaged,
                block + ": \"" + kv.key + "\" is not a pair of solids (\"" + kv.value + "\")");
  std::string_view all = kv.value;
  Result<int> a = ReadSolidNumber(all.substr(0, comma), "solid", block, solidCount);
  if (!a) return a.failure();
  Result<int> b = ReadSolidNumber(all.substr(comma + 1), "solid", block, solidCount);
  if (!b) return b.failure();
  return std::array<int, 2>{*a, *b};
}

bool Is(const KeyValue& kv, std::string_view key) {
  return EqualsIgnoringCase(kv.key, key);
}

// The pairs of one of the compiler's own blocks. A block nested inside one is refused: no QC
// command gives it back, so keeping quiet about it would lose it unseen.
Result<std::vector<KeyValue>> PairsOf(const KeyValueNode& block, const std::string& name) {
  std::vector<KeyValue> pairs;
  for (const KeyValueNode& child : block.children) {
    if (child.isBlock)
      return Fail(ErrorKind::Damaged,
                  name + ": holds a block \"" + child.key + "\" where only values belong");
    pairs.push_back({child.key, child.value});
  }
  return pairs;
}

Status ReadSolid(const std::vector<KeyValue>& pairs, const std::string& name, int solidCount,
                 SolidProperties& s) {
  struct NumberKey {
    std::string_view key;
    std::optional<float> SolidProperties::*field;
  };
  static constexpr NumberKey kNumbers[] = {{"mass", &SolidProperties::mass},
                                           {"damping", &SolidProperties::damping},
                                           {"rotdamping", &SolidProperties::rotDamping},
                                           {"inertia", &SolidProperties::inertia},
                                           {"volume", &SolidProperties::volume},
                                           {"massbias", &SolidProperties::massBias},
                                           {"drag", &SolidProperties::drag}};
  for (const KeyValue& kv : pairs) {
    bool known = false;
    for (const NumberKey& n : kNumbers) {
      if (!Is(kv, n.key)) continue;
      Result<float> v = ReadFloat(kv, name);
      if (!v) return v.failure();
      s.*n.field = *v;
      known = true;
    }
    if (known) continue;
    if (Is(kv, "index")) {
      Result<int> i = ReadSolidNumber(kv.value, "index", name, solidCount);
      if (!i) return i.failure();
      s.index = *i;
    } else if (Is(kv, "name")) {
      s.name = kv.value;
    } else if (Is(kv, "parent")) {
      s.parent = kv.value;
    } else if (Is(kv, "surfaceprop")) {
      s.surfaceProp = kv.value;
    } else {
      s.otherValues.push_back(kv);
    }
  }
  return Ok();
}

// "xmin", "xmax", "xfriction" and the same for y and z.
bool ReadAxisKey(const KeyValue& kv, RagdollConstraint& c, float value) {
  static constexpr std::string_view kParts[] = {"min", "max", "friction"};
  std::string_view key = kv.key;
  if (key.size() < 2) return false;
  // The letters x, y and z are adjacent, so they give 0, 1 and 2: "YMax" sets max on axes[1].
  // Other first characters fall outside and are turned away.
  int axis = std::tolower(static_cast<unsigned char>(key[0])) - 'x';
  if (axis < 0 || axis > 2) return false;
  for (size_t part = 0; part < 3; ++part) {
    if (!EqualsIgnoringCase(key.substr(1), kParts[part])) continue;
    AxisLimit& limit = c.axes[static_cast<size_t>(axis)];
    // Set only once the rest of the key has matched, so an unknown key such as "xfoo" leaves the
    // axis untouched.
    limit.present = true;
    float& field = part == 0 ? limit.min : part == 1 ? limit.max : limit.friction;
    field = value;
    return true;
  }
  return false;
}

Status ReadConstraint(const std::vector<KeyValue>& pairs, const std::string& name, int solidCount,
                      RagdollConstraint& c) {
  for (const KeyValue& kv : pairs) {
    if (Is(kv, "parent") || Is(kv, "child")) {
      Result<int> n = ReadSolidNumber(kv.value, "\"" + kv.key + "\"", name, solidCount);
      if (!n) return n.failure();
      (Is(kv, "parent") ? c.parent : c.child) = *n;
      continue;
    }
    Result<float> v = ReadFloat(kv, name);
    if (!v || !ReadAxisKey(kv, c, *v)) c.otherValues.push_back(kv);
  }
  if (c.parent < 0 || c.child < 0)
    return Fail(ErrorKind::Damaged, name + ": names no parent or no child solid");
  return Ok();
}

Status ReadRules(const std::vector<KeyValue>& pairs, const std::string& name, int solidCount,
                 CollisionRules& r) {
  r.present = true;
  for (const KeyValue& kv : pairs) {
    if (Is(kv, "selfcollisions")) {
      r.selfCollisionsOff = Trimmed(kv.value) == "0";
    } else if (Is(kv, "collisionpair")) {
      Result<std::array<int, 2>> pair = ReadPair(kv, name, solidCount);
      if (!pair) return pair.failure();
      r.collisionPairs.push_back(*pair);
    } else {
      r.otherValues.push_back(kv);
    }
  }
  return Ok();
}

Status ReadEditParams(const std::vector<KeyValue>& pairs, const std::string& name, EditParams& e) {
  for (const KeyValue& kv : pairs) {
    if (Is(kv, "rootname")) {
      // A blank name is no name: some compiler builds write " " for a prop without a root.
      e.rootName = Trimmed(kv.value).empty() ? std::string() : kv.value;
    } else if (Is(kv, "totalmass")) {
      Result<float> v = ReadFloat(kv, name);
      if (!v) return v.failure();
      e.totalMass = *v;
    } else if (Is(kv, "concave")) {
      e.concave = Trimmed(kv.value) != "0";
    } else if (Is(kv, "jointmerge") && kv.value.find(',') != std::string::npos) {
      size_t comma = kv.value.find(',');
      e.jointMerges.push_back({kv.value.substr(0, comma), kv.value.substr(comma + 1)});
    } else {
      e.otherValues.push_back(kv);
    }
  }
  return Ok();
}

}  // namespace

Result<CollisionText> ReadCollisionText(const std::vector<KeyValueNode>& nodes, int solidCount) {
  CollisionText text;
  int solidBlocks = 0, constraintBlocks = 0;
  bool editRead = false;
  for (const KeyValueNode& node : nodes) {
    bool solid = EqualsIgnoringCase(node.key, "solid");
    bool constraint = EqualsIgnoringCase(node.key, "ragdollconstraint");
    bool rules = EqualsIgnoringCase(node.key, "collisionrules");
    // The compiler writes its own edit parameters before the text of "$collisiontext", which
    // may hold another such block: the first is the model's, a later one is text given back
    // as it stands.
    bool edit = node.isBlock && EqualsIgnoringCase(node.key, "editparams") && !editRead;
    editRead = editRead || edit;
    if (!node.isBlock || !(solid || constraint || rules || edit)) {
      text.otherBlocks.push_back(node);
      continue;
    }
    std::string name = node.key;
    if (solid) name += " block " + std::to_string(solidBlocks++);
    if (constraint) name += " block " + std::to_string(constraintBlocks++);
    Result<std::vector<KeyValue>> pairs = PairsOf(node, name);
    if (!pairs) return pairs.failure();
    Status read = Ok();
    if (solid) {
      SolidProperties& s = text.solids.emplace_back();
      read = ReadSolid(*pairs, name, solidCount, s);
    } else if (constraint) {
      RagdollConstraint& c = text.constraints.emplace_back();
      read = ReadConstraint(*pairs, name, solidCount, c);
    } else if (rules) {
      read = ReadRules(*pairs, name, solidCount, text.rules);
    } else {
      read = ReadEditParams(*pairs, name, text.editParams);
    }
    if (!read) return read.failure();
  }
  text.solidByIndex.assign(static_cast<size_t>(std::max(solidCount, 0)), -1);
  for (size_t i = text.solids.size(); i-- > 0;)
    if (int index = text.solids[i].index; index >= 0)
      text.solidByIndex[static_cast<size_t>(index)] = static_cast<int>(i);
  return text;
}

}  // namespace kw
