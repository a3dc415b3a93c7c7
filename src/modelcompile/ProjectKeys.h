// The key path components of a model project file. Every key path starts with kRoot; numbered
// groups are formed with "%d" from a 0-based index (Animation0, Animation1, ... Animation10).
#pragma once

#include <limits>
#include <string_view>

namespace kw::projectkeys {

inline constexpr std::string_view kRoot = "Model Compiler";

inline constexpr std::string_view kModelFile = "Model File";
inline constexpr std::string_view kReferenceSmd = "Reference SMD";
inline constexpr std::string_view kCollisionSmd = "Collision SMD";
inline constexpr std::string_view kAnimSmdCheck = "Anim SMD Check";
inline constexpr std::string_view kPhySmdCheck = "Phy SMD Check";

inline constexpr std::string_view kModelOptions = "Model Options";
inline constexpr std::string_view kScale = "Scale";
inline constexpr std::string_view kMass = "Mass";
inline constexpr std::string_view kPropType = "Prop Type";
inline constexpr std::string_view kSurfaceProp = "SurfaceProp";
inline constexpr std::string_view kPropPhysicsType = "PropPhysics Type";
inline constexpr std::string_view kAdditionalQc = "Additional QC";
inline constexpr std::string_view kStudioMdlOptions = "StudioMDLOptions";

inline constexpr const char* kAnimation = "Animation%d";
inline constexpr std::string_view kName = "Name";
inline constexpr std::string_view kSmdName = "SMD Name";
inline constexpr std::string_view kFps = "FPS";
inline constexpr std::string_view kLoop = "Loop";
inline constexpr std::string_view kActivity = "Activity";
inline constexpr std::string_view kActivityStrength = "Activity Strength";
inline constexpr std::string_view kRotation = "Rotation";
inline constexpr std::string_view kRotationAmount = "Rotation Amount";
inline constexpr const char* kCommandN = "Command%d";
inline constexpr const char* kEvent = "Event%d";
inline constexpr std::string_view kEventName = "name";
inline constexpr std::string_view kEventFrame = "frame";
inline constexpr std::string_view kEventOption = "option";

inline constexpr const char* kAttachment = "Attachment%d";
inline constexpr std::string_view kBoneName = "Bone Name";
inline constexpr std::string_view kTranslation = "Translation";

inline constexpr const char* kGib = "Gib%d";
inline constexpr std::string_view kModelName = "Model Name";
inline constexpr std::string_view kFadeInTime = "Fade In Time";    // holds the gib's health
inline constexpr std::string_view kFadeOutTime = "Fade Out Time";  // holds the gib's fade time

inline constexpr const char* kQcCommand = "QC Command%d";
inline constexpr std::string_view kCommand = "Command";

inline constexpr const char* kLod = "LOD%d";
inline constexpr std::string_view kDistance = "Distance";

inline constexpr const char* kSkin = "Skin%d";
inline constexpr std::string_view kSkinName = "Skin Name";

// Defaults passed to the text lookups.
inline constexpr std::string_view kDefaultFps = "30.0";
inline constexpr std::string_view kDefaultRotationAmount = "0";

// A numbered group is read up to its first missing key, not its first empty value: an event
// with no name or an empty command is still an entry, and stopping there would drop every
// entry after it. The format's first readers also stopped after 100 entries, so a project with
// more came back short and the next save lost the rest; every entry is read here. The loop
// cannot outrun the file: each step needs a key the file holds.
inline constexpr int kMaxNumberedEntries = std::numeric_limits<int>::max();

}  // namespace kw::projectkeys
