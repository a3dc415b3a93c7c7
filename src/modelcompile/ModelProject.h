// The model project: the page fields of one model (ModelProject) and the six ordered item lists
// (ModelItemLists) that QC generation writes out and the project file saves and restores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kw {

class SettingsStore;

// The stored index is what counts; a value outside 0..4 (from a hand-edited project or settings)
// is kept as it is and simply means "neither prop_static nor prop_physics".
enum class ModelType : int32_t {
  PropStatic = 0,
  PropDynamic = 1,
  PropPhysics = 2,
  Weapon = 3,
  Character = 4,
};
inline constexpr int kModelTypeCount = 5;
// "prop_static", "prop_dynamic", "prop_physics", "weapon", "character"; empty outside 0..4.
std::string_view ModelTypeText(ModelType type);

struct ModelProject {
  std::string modelFile;  // relative to <gamedir>/models, used unchanged
  ModelType modelType = ModelType::PropStatic;
  std::string referenceSmd;
  bool useReferenceForSequences = false;
  std::string collisionFile;  // an SMD, or a QC/QCI to include
  bool useReferenceForCollision = false;
  std::string materialDirectory;  // mirrors the material page; not stored in the project file
  std::string configFile;         // the project file last loaded or saved
  bool operator==(const ModelProject&) const = default;
};

// The page fields as the settings remember them (the material directory is not among them).
ModelProject ReadModelProjectSettings(const SettingsStore& settings);

struct EventItem {
  std::string name;  // an event name or number
  std::string frame;
  std::string option;  // may be empty
  bool operator==(const EventItem&) const = default;
};

struct SequenceItem {
  std::string name;
  std::string smdFile;
  int32_t rotate = 0;  // 0 = "NONE", 1 = "RZ"
  double rotationAmount = 0.0;
  std::string activity;  // empty: no activity
  int32_t activityStrength = 0;
  double fps = 30.0;
  bool loop = false;
  // Both grow as needed: a sequence may carry any number of commands and events.
  std::vector<std::string> commands;
  std::vector<EventItem> events;
  bool operator==(const SequenceItem&) const = default;
};

struct AttachmentItem {
  std::string name;
  std::string bone;
  std::string translation = "0 0 0";
  std::string rotation = "0 0 0";
  bool operator==(const AttachmentItem&) const = default;
};

struct GibItem {
  std::string model;
  std::string health;
  std::string fadeTime;
  bool operator==(const GibItem&) const = default;
};

struct LodItem {
  std::string smdFile;
  std::string distance;
  bool operator==(const LodItem&) const = default;
};

// The text each kind of record is found by (its first text field).
inline const std::string& FirstTextField(const SequenceItem& item) {
  return item.name;
}
inline const std::string& FirstTextField(const AttachmentItem& item) {
  return item.name;
}
inline const std::string& FirstTextField(const GibItem& item) {
  return item.model;
}
inline const std::string& FirstTextField(const LodItem& item) {
  return item.smdFile;
}
inline const std::string& FirstTextField(const std::string& item) {
  return item;
}

// One ordered list that owns its records. Records live on the heap, so a reference to one stays
// valid while other records are appended or removed (an open edit dialog may hold one).
template <class T>
class ItemList {
 public:
  T& Append(T item) {
    items_.push_back(std::make_unique<T>(std::move(item)));
    return *items_.back();
  }
  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  // index must be below Count().
  T& At(size_t index) { return *items_[index]; }
  const T& At(size_t index) const { return *items_[index]; }
  // Index of the first record whose first text field equals text exactly (case-sensitive), or -1.
  int Find(std::string_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (FirstTextField(*items_[i]) == text) return static_cast<int>(i);
    return -1;
  }
  // Destroys the record; an index out of range removes nothing.
  void RemoveAt(int index) {
    if (index >= 0 && static_cast<size_t>(index) < items_.size())
      items_.erase(items_.begin() + index);
  }
  void Clear() { items_.clear(); }

  // Same records in the same order.
  bool operator==(const ItemList& other) const {
    if (items_.size() != other.items_.size()) return false;
    for (size_t i = 0; i < items_.size(); ++i)
      if (!(*items_[i] == *other.items_[i])) return false;
    return true;
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

// The six process-wide lists of a model project. Owned by the application, passed by reference.
class ModelItemLists {
 public:
  ItemList<SequenceItem> sequences;
  ItemList<AttachmentItem> attachments;
  ItemList<GibItem> gibs;
  ItemList<LodItem> lods;
  ItemList<std::string> skins;
  ItemList<std::string> extraCommands;  // extra QC command lines

  // The first sequence with that name (exact, case-sensitive), or nullptr.
  SequenceItem* FindSequence(std::string_view name) {
    int index = sequences.Find(name);
    return index < 0 ? nullptr : &sequences.At(static_cast<size_t>(index));
  }
  const SequenceItem* FindSequence(std::string_view name) const {
    int index = sequences.Find(name);
    return index < 0 ? nullptr : &sequences.At(static_cast<size_t>(index));
  }

  void ClearAll() {
    sequences.Clear();
    attachments.Clear();
    gibs.Clear();
    lods.Clear();
    skins.Clear();
    extraCommands.Clear();
  }

  bool operator==(const ModelItemLists&) const = default;
};

}  // namespace kw
