// StoreProject / ApplyProject: the project's fields and lists to and from the settings and the
// IniDocument, and the project file load and save around them.
#include "modelcompile/ProjectStore.h"

#include <cstdlib>

#include "common/Format.h"
#include "common/Prompts.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ProjectKeys.h"

namespace kw {
namespace {

namespace pk = projectkeys;

// Both the storing and the applying side build their numbered names here from the same pk
// patterns, so a list entry is found again under the name it was written with. The format must
// take exactly one int; indexes start at 0.
std::string Numbered(const char* format, int index) {
  return StrPrintf(format, index);
}

// Rounds to two decimals, so a finer value does not survive a store and load: an fps of 23.976 is
// written as 23.98 and comes back as 23.98.
std::string TwoDecimals(double value) {
  std::string text;
  AppendFixed(text, value, 2);  // "%2.2f"
  return text;
}

// atof reports no error: text that does not start with a number gives 0.0, and trailing text is
// ignored, so "30fps" gives 30. Sequences read fps and rotation amount this way, while scale and
// mass go through ParseDouble.
double AtoF(const std::string& text) {
  return std::atof(text.c_str());
}

// The project file has no escape for a double quote, so command lines, which often hold quotes,
// store them as another character.
std::string Replace(std::string text, char from, char to) {
  // The text parameter is a copy, so the caller's command keeps its quotes. Storing and loading
  // must use the same pair of characters in opposite directions: '@' for sequence commands, '~'
  // for the extra commands.
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

void StoreSettings(const ModelProject& project, const ModelOptions& options,
                   SettingsStore& settings) {
  namespace k = kw::settings;
  SettingsSave save(settings);
  settings.Set(k::kConfigFile, project.configFile);
  settings.Set(k::kModelFile, project.modelFile);
  settings.Set(k::kReferenceSmd, project.referenceSmd);
  settings.Set(k::kCollisionSmd, project.collisionFile);
  settings.Set(k::kAdditionalQc, options.additionalQc);
  settings.Set(k::kSurfaceProp, options.surfaceProp);
  settings.Set(k::kPropPhysicsType, options.propPhysicsType);
  settings.Set(k::kAnimSmdCheck, project.useReferenceForSequences);
  settings.Set(k::kPhySmdCheck, project.useReferenceForCollision);
  settings.Set(k::kPropType, static_cast<int32_t>(project.modelType));
  settings.Set(k::kStudioMdlOptions, options.studiomdlFlags);
}

// The paths and the two check boxes sit directly under the root, the rest one level deeper in the
// kModelOptions group. ApplyFields reads the same key paths, so a field added or moved here needs
// the same change there.
void StoreFields(const ModelProject& project, const ModelOptions& options, IniDocument& doc) {
  doc.SetString(pk::kRoot, pk::kModelFile, project.modelFile);
  doc.SetString(pk::kRoot, pk::kReferenceSmd, project.referenceSmd);
  doc.SetString(pk::kRoot, pk::kCollisionSmd, project.collisionFile);
  doc.SetInt(pk::kRoot, pk::kAnimSmdCheck, project.useReferenceForSequences);
  doc.SetInt(pk::kRoot, pk::kPhySmdCheck, project.useReferenceForCollision);
  // Scale and mass are stored as text with two decimals, not through SetInt, which would have no
  // room for the fraction.
  doc.SetString(pk::kRoot, pk::kModelOptions, pk::kScale, TwoDecimals(options.scale));
  doc.SetString(pk::kRoot, pk::kModelOptions, pk::kMass, TwoDecimals(options.mass));
  doc.SetInt(pk::kRoot, pk::kModelOptions, pk::kPropType, static_cast<int32_t>(project.modelType));
  doc.SetString(pk::kRoot, pk::kModelOptions, pk::kSurfaceProp, options.surfaceProp);
  doc.SetString(pk::kRoot, pk::kModelOptions, pk::kPropPhysicsType, options.propPhysicsType);
  doc.SetString(pk::kRoot, pk::kModelOptions, pk::kAdditionalQc, options.additionalQc);
  doc.SetInt(pk::kRoot, pk::kModelOptions, pk::kStudioMdlOptions, options.studiomdlFlags);
}

// n is the sequence's position in the list, which makes the group names run from 0 without gaps.
// ApplySequences depends on that, because it stops at the first missing number.
void StoreSequence(const SequenceItem& sequence, int n, IniDocument& doc) {
  const std::string group = Numbered(pk::kAnimation, n);
  doc.SetString(pk::kRoot, group, pk::kName, sequence.name);
  doc.SetString(pk::kRoot, group, pk::kSmdName, sequence.smdFile);
  doc.SetString(pk::kRoot, group, pk::kFps, TwoDecimals(sequence.fps));
  doc.SetInt(pk::kRoot, group, pk::kLoop, sequence.loop);
  doc.SetString(pk::kRoot, group, pk::kActivity, sequence.activity);
  doc.SetInt(pk::kRoot, group, pk::kActivityStrength, sequence.activityStrength);
  doc.SetInt(pk::kRoot, group, pk::kRotation, sequence.rotate);
  doc.SetString(pk::kRoot, group, pk::kRotationAmount, TwoDecimals(sequence.rotationAmount));
  for (size_t j = 0; j < sequence.commands.size(); ++j)
    doc.SetString(pk::kRoot, group, Numbered(pk::kCommandN, static_cast<int>(j)),
                  Replace(sequence.commands[j], '"', '@'));
  // Each event gets its own numbered subgroup with three keys, one level deeper than a command,
  // which is a single numbered key in the sequence's group.
  for (size_t j = 0; j < sequence.events.size(); ++j) {
    const EventItem& event = sequence.events[j];
    const std::string eventKey = Numbered(pk::kEvent, static_cast<int>(j));
    doc.SetString(pk::kRoot, group, eventKey, pk::kEventName, event.name);
    doc.SetString(pk::kRoot, group, eventKey, pk::kEventFrame, event.frame);
    doc.SetString(pk::kRoot, group, eventKey, pk::kEventOption, event.option);
  }
}

// Only adds keys and removes none, so the document has to be emptied first. Otherwise a list that
// shrank from five entries to three would leave groups 3 and 4 behind, and the next load would
// bring them back.
void StoreLists(const ModelItemLists& lists, IniDocument& doc) {
  for (size_t n = 0; n < lists.sequences.Count(); ++n)
    StoreSequence(lists.sequences.At(n), static_cast<int>(n), doc);
  for (size_t n = 0; n < lists.attachments.Count(); ++n) {
    const AttachmentItem& item = lists.attachments.At(n);
    const std::string group = Numbered(pk::kAttachment, static_cast<int>(n));
    doc.SetString(pk::kRoot, group, pk::kName, item.name);
    doc.SetString(pk::kRoot, group, pk::kBoneName, item.bone);
    doc.SetString(pk::kRoot, group, pk::kTranslation, item.translation);
    // The same key name holds an integer in a sequence group and text here; the differing group
    // names keep the two apart.
    doc.SetString(pk::kRoot, group, pk::kRotation, item.rotation);
  }
  for (size_t n = 0; n < lists.gibs.Count(); ++n) {
    const GibItem& item = lists.gibs.At(n);
    const std::string group = Numbered(pk::kGib, static_cast<int>(n));
    doc.SetString(pk::kRoot, group, pk::kModelName, item.model);
    // A gib's health is kept under the fade-in key. ApplyOtherLists reads it back from there, so
    // changing the key on one side alone would lose the value, as would changing both for files
    // already saved.
    doc.SetString(pk::kRoot, group, pk::kFadeInTime, item.health);
    doc.SetString(pk::kRoot, group, pk::kFadeOutTime, item.fadeTime);
  }
  // Each extra command has a numbered group of its own holding one key. Quotes become '~' here, so
  // $cmd "a" is stored as $cmd ~a~.
  for (size_t n = 0; n < lists.extraCommands.Count(); ++n)
    doc.SetString(pk::kRoot, Numbered(pk::kQcCommand, static_cast<int>(n)), pk::kCommand,
                  Replace(lists.extraCommands.At(n), '"', '~'));
  for (size_t n = 0; n < lists.lods.Count(); ++n) {
    const LodItem& item = lists.lods.At(n);
    const std::string group = Numbered(pk::kLod, static_cast<int>(n));
    doc.SetString(pk::kRoot, group, pk::kSmdName, item.smdFile);
    doc.SetString(pk::kRoot, group, pk::kDistance, item.distance);
  }
  for (size_t n = 0; n < lists.skins.Count(); ++n)
    doc.SetString(pk::kRoot, Numbered(pk::kSkin, static_cast<int>(n)), pk::kSkinName,
                  lists.skins.At(n));
}

void ApplyFields(IniDocument& doc, ModelProject& project, ModelOptions& options) {
  namespace k = kw::settings;
  project.modelFile = doc.GetString(pk::kRoot, pk::kModelFile, "");
  project.referenceSmd = doc.GetString(pk::kRoot, pk::kReferenceSmd, "");
  project.collisionFile = doc.GetString(pk::kRoot, pk::kCollisionSmd, "");
  project.useReferenceForSequences = doc.GetInt(pk::kRoot, pk::kAnimSmdCheck) != 0;
  project.useReferenceForCollision = doc.GetInt(pk::kRoot, pk::kPhySmdCheck) != 0;
  project.modelType =
      static_cast<ModelType>(doc.GetInt(pk::kRoot, pk::kModelOptions, pk::kPropType));
  options.scale =
      ParseDouble(doc.GetString(pk::kRoot, pk::kModelOptions, pk::kScale, k::kScale.defaultValue));
  options.mass =
      ParseDouble(doc.GetString(pk::kRoot, pk::kModelOptions, pk::kMass, k::kMass.defaultValue));
  options.surfaceProp =
      doc.GetString(pk::kRoot, pk::kModelOptions, pk::kSurfaceProp, k::kSurfaceProp.defaultValue);
  options.propPhysicsType = doc.GetString(pk::kRoot, pk::kModelOptions, pk::kPropPhysicsType,
                                          k::kPropPhysicsType.defaultValue);
  options.additionalQc = doc.GetString(pk::kRoot, pk::kModelOptions, pk::kAdditionalQc, "");
  options.studiomdlFlags = doc.GetInt(pk::kRoot, pk::kModelOptions, pk::kStudioMdlOptions);
}

// The lists are read without adding absent key paths to the document (IniDocument::Peek): each
// item's missing fields would otherwise become entries, 9 M of them for a million sequences.
void ApplySequenceBody(const IniDocument& doc, const std::string& group, SequenceItem& sequence) {
  sequence.smdFile = doc.Peek(pk::kRoot, group, pk::kSmdName, "");
  sequence.fps = AtoF(doc.Peek(pk::kRoot, group, pk::kFps, pk::kDefaultFps));
  sequence.loop = doc.PeekInt(pk::kRoot, group, pk::kLoop) != 0;
  sequence.activity = doc.Peek(pk::kRoot, group, pk::kActivity, "");
  sequence.activityStrength = doc.PeekInt(pk::kRoot, group, pk::kActivityStrength);
  sequence.rotate = doc.PeekInt(pk::kRoot, group, pk::kRotation);
  sequence.rotationAmount =
      AtoF(doc.Peek(pk::kRoot, group, pk::kRotationAmount, pk::kDefaultRotationAmount));
  for (int j = 0; j < pk::kMaxNumberedEntries; ++j) {
    const std::string commandKey = Numbered(pk::kCommandN, j);
    if (!doc.Has(pk::kRoot, group, commandKey)) break;
    std::string command = doc.Peek(pk::kRoot, group, commandKey, "");
    sequence.commands.push_back(Replace(std::move(command), '@', '"'));
  }
  for (int j = 0; j < pk::kMaxNumberedEntries; ++j) {
    const std::string eventKey = Numbered(pk::kEvent, j);
    if (!doc.Has(pk::kRoot, group, eventKey, pk::kEventName)) break;
    EventItem event;
    event.name = doc.Peek(pk::kRoot, group, eventKey, pk::kEventName, "");
    event.frame = doc.Peek(pk::kRoot, group, eventKey, pk::kEventFrame, "");
    event.option = doc.Peek(pk::kRoot, group, eventKey, pk::kEventOption, "");
    sequence.events.push_back(std::move(event));
  }
}

void ApplySequences(const IniDocument& doc, ModelItemLists& lists) {
  lists.sequences.Clear();
  for (int n = 0; n < pk::kMaxNumberedEntries; ++n) {
    const std::string group = Numbered(pk::kAnimation, n);
    if (!doc.Has(pk::kRoot, group, pk::kName)) break;
    SequenceItem sequence;
    sequence.name = doc.Peek(pk::kRoot, group, pk::kName, "");
    ApplySequenceBody(doc, group, sequence);
    lists.sequences.Append(std::move(sequence));
  }
}

void ApplyOtherLists(const IniDocument& doc, ModelItemLists& lists) {
  lists.attachments.Clear();
  for (int n = 0; n < pk::kMaxNumberedEntries; ++n) {
    const std::string group = Numbered(pk::kAttachment, n);
    if (!doc.Has(pk::kRoot, group, pk::kName)) break;
    AttachmentItem item;
    item.name = doc.Peek(pk::kRoot, group, pk::kName, "");
    item.bone = doc.Peek(pk::kRoot, group, pk::kBoneName, "");
    item.translation = doc.Peek(pk::kRoot, group, pk::kTranslation, "");
    item.rotation = doc.Peek(pk::kRoot, group, pk::kRotation, "");
    lists.attachments.Append(std::move(item));
  }
  lists.gibs.Clear();
  for (int n = 0; n < pk::kMaxNumberedEntries; ++n) {
    const std::string group = Numbered(pk::kGib, n);
    if (!doc.Has(pk::kRoot, group, pk::kModelName)) break;
    GibItem item;
    item.model = doc.Peek(pk::kRoot, group, pk::kModelName, "");
    item.health = doc.Peek(pk::kRoot, group, pk::kFadeInTime, "");
    item.fadeTime = doc.Peek(pk::kRoot, group, pk::kFadeOutTime, "");
    lists.gibs.Append(std::move(item));
  }
  lists.extraCommands.Clear();
  for (int n = 0; n < pk::kMaxNumberedEntries; ++n) {
    const std::string group = Numbered(pk::kQcCommand, n);
    if (!doc.Has(pk::kRoot, group, pk::kCommand)) break;
    std::string command = doc.Peek(pk::kRoot, group, pk::kCommand, "");
    lists.extraCommands.Append(Replace(std::move(command), '~', '"'));
  }
  lists.lods.Clear();
  for (int n = 0; n < pk::kMaxNumberedEntries; ++n) {
    const std::string group = Numbered(pk::kLod, n);
    if (!doc.Has(pk::kRoot, group, pk::kSmdName)) break;
    LodItem item;
    item.smdFile = doc.Peek(pk::kRoot, group, pk::kSmdName, "");
    item.distance = doc.Peek(pk::kRoot, group, pk::kDistance, "");
    lists.lods.Append(std::move(item));
  }
  lists.skins.Clear();
  for (int n = 0; n < pk::kMaxNumberedEntries; ++n) {
    const std::string group = Numbered(pk::kSkin, n);
    if (!doc.Has(pk::kRoot, group, pk::kSkinName)) break;
    std::string skin = doc.Peek(pk::kRoot, group, pk::kSkinName, "");
    lists.skins.Append(std::move(skin));
  }
}

}  // namespace

void StoreProject(const ModelProject& project, const ModelOptions& options,
                  const ModelItemLists& lists, SettingsStore& settings, IniDocument& document) {
  // Must come before the two document steps, since they only set keys and would leave entries of
  // an earlier, longer project in place.
  document.Clear();
  StoreSettings(project, options, settings);
  StoreFields(project, options, document);
  StoreLists(lists, document);
}

void ApplyProject(IniDocument& document, ModelProject& project, ModelOptions& options,
                  ModelItemLists& lists) {
  ApplyFields(document, project, options);
  ApplySequences(document, lists);
  ApplyOtherLists(document, lists);
}

bool SaveProjectFile(const std::string& path, ModelProject& project, const ModelOptions& options,
                     const ModelItemLists& lists, SettingsStore& settings, IniDocument& document,
                     Prompts& prompts) {
  // Runs before the file is written, so the settings and the document already hold the current
  // project even when the save then fails.
  StoreProject(project, options, lists, settings, document);
  Status saved = document.Save(path);
  if (!saved) {
    prompts.Tell(StrPrintf("Unable to write project file %s", path.c_str()), "Error",
                 PromptIcon::Error);
    return false;
  }
  // Set only after a successful write. The QC generator resolves relative paths against this
  // file's folder, so after a failed save they still follow the previous project file.
  project.configFile = path;
  return true;
}

namespace {

// True when some key path of the document is one of a project's ("Model Compiler/...").
bool HoldsProjectKeys(const IniDocument& document) {
  // The trailing slash keeps a longer first name that merely begins with the root's text from
  // counting as a match.
  const std::string prefix = std::string(projectkeys::kRoot) + "/";
  // The entries are sorted by key path, so those starting with the prefix stand together, and
  // lower_bound lands on the first of them if there is one. Checking that single entry therefore
  // answers for the whole document.
  auto it = document.Entries().lower_bound(prefix);
  return it != document.Entries().end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool LoadProjectFile(const std::string& path, ModelProject& project, ModelOptions& options,
                     ModelItemLists& lists, IniDocument& document, Prompts& prompts) {
  // Read into a fresh document first, so that a file that cannot be read leaves everything as
  // it was.
  IniDocument loaded;
  if (Status read = loaded.Load(path); !read) {
    std::string text = StrPrintf("Unable to read project file %s", path.c_str());
    // A file that was read but refused says why; one that cannot be read needs no more words.
    if (read.kind() != ErrorKind::NotFound && read.kind() != ErrorKind::Unreadable)
      text += "\n" + read.error();
    prompts.Tell(text, "Error", PromptIcon::Error);
    return false;
  }
  // Any file loads (no line is rejected), so a file that is not a project at all would pass
  // for an empty one without a word: say so, then go on with the defaults as before.
  if (!HoldsProjectKeys(loaded) && !loaded.Entries().empty())
    prompts.Tell(StrPrintf("The file %s holds no model project; the project starts from the "
                           "defaults",
                           path.c_str()),
                 "Warning", PromptIcon::Warning);
  document = std::move(loaded);
  project.configFile = path;
  ApplyProject(document, project, options, lists);
  return true;
}

}  // namespace kw
