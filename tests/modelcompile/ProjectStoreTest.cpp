// Project files: every key path and encoding, round trips, the numbered groups and what the
// store writes to the settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "modelcompile/ProjectStore.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Holds one set of everything that saving and loading take. The document and the prompts are
// shared by both directions, so a load runs against a document that still holds the entries of the
// save before it, and the tests show that those do not leak into the result.
class ProjectStoreTest : public ::testing::Test {
 protected:
  void FillSmallProject() {
    project.modelFile = "props/crate.mdl";
    project.referenceSmd = "C:\\m\\crate.smd";
    project.collisionFile = "C:\\m\\phys.smd";
    project.useReferenceForCollision = true;
    project.modelType = ModelType::PropPhysics;
    project.configFile = "old.sc";
    options.surfaceProp = "wood";
    options.propPhysicsType = "wood.small";
    // The file holds this number in decimal: 0x101 is 256 + 1, written as "257".
    options.studiomdlFlags = 0x101;
    SequenceItem idle;
    idle.name = "idle";
    idle.smdFile = "C:\\m\\idle.smd";
    idle.fps = 29.97;
    idle.loop = true;
    idle.activity = "ACT_IDLE";
    idle.activityStrength = 1;
    idle.rotate = 1;
    idle.rotationAmount = 90.0;
    // The inner quotes are there on purpose, because a raw quote would cut the value when the line
    // is read back.
    idle.commands.push_back("fadein \"0.2\"");
    idle.events.push_back({"AE_X", "5", "opt"});
    lists.sequences.Append(idle);
    lists.attachments.Append({"lid", "Bone01", "1 2 3", "0 0 0"});
    lists.gibs.Append({"g.mdl", "50", "3"});
    lists.lods.Append({"lod1.smd", "20"});
    lists.skins.Append("red");
    lists.extraCommands.Append("$keyvalues \"x\"");
  }

  // A successful save also sets project.configFile to the path and rebuilds the document, so
  // calling this changes more than the disk.
  bool Save(const std::string& path) {
    return SaveProjectFile(path, project, options, lists, settings, document, prompts);
  }
  // Loads into a fresh project, as a person would after a restart.
  bool LoadInto(const std::string& path, ModelProject& p, ModelOptions& o, ModelItemLists& l) {
    // The targets are parameters so that a test can load into fresh objects and compare them with
    // the fixture's own. Passing the fixture's objects instead tests that old contents are
    // replaced.
    return LoadProjectFile(path, p, o, l, document, prompts);
  }

  TempDir temp;
  ModelProject project;
  ModelOptions options;
  ModelItemLists lists;
  MemorySettingsStore settings;
  IniDocument document;
  RecordingPrompts prompts;
};

// Pins the exact bytes, since renaming a key or changing an encoding would make existing project
// files unreadable. Flags are written as 0 or 1 and doubles with two decimals. Quotes become '@'
// in sequence commands but '~' in extra QC commands.
TEST_F(ProjectStoreTest, EveryKeyPathAndEncoding) {
  FillSmallProject();
  ASSERT_TRUE(Save(temp.File("p.sc")));
  EXPECT_EQ(ReadFile(temp.File("p.sc")),
            "\"Model Compiler/Anim SMD Check\" \"0\"\r\n"
            "\"Model Compiler/Animation0/Activity\" \"ACT_IDLE\"\r\n"
            "\"Model Compiler/Animation0/Activity Strength\" \"1\"\r\n"
            "\"Model Compiler/Animation0/Command0\" \"fadein @0.2@\"\r\n"
            "\"Model Compiler/Animation0/Event0/frame\" \"5\"\r\n"
            "\"Model Compiler/Animation0/Event0/name\" \"AE_X\"\r\n"
            "\"Model Compiler/Animation0/Event0/option\" \"opt\"\r\n"
            "\"Model Compiler/Animation0/FPS\" \"29.97\"\r\n"
            "\"Model Compiler/Animation0/Loop\" \"1\"\r\n"
            "\"Model Compiler/Animation0/Name\" \"idle\"\r\n"
            "\"Model Compiler/Animation0/Rotation\" \"1\"\r\n"
            "\"Model Compiler/Animation0/Rotation Amount\" \"90.00\"\r\n"
            "\"Model Compiler/Animation0/SMD Name\" \"C:\\m\\idle.smd\"\r\n"
            "\"Model Compiler/Attachment0/Bone Name\" \"Bone01\"\r\n"
            "\"Model Compiler/Attachment0/Name\" \"lid\"\r\n"
            "\"Model Compiler/Attachment0/Rotation\" \"0 0 0\"\r\n"
            "\"Model Compiler/Attachment0/Translation\" \"1 2 3\"\r\n"
            "\"Model Compiler/Collision SMD\" \"C:\\m\\phys.smd\"\r\n"
            "\"Model Compiler/Gib0/Fade In Time\" \"50\"\r\n"
            "\"Model Compiler/Gib0/Fade Out Time\" \"3\"\r\n"
            "\"Model Compiler/Gib0/Model Name\" \"g.mdl\"\r\n"
            "\"Model Compiler/LOD0/Distance\" \"20\"\r\n"
            "\"Model Compiler/LOD0/SMD Name\" \"lod1.smd\"\r\n"
            "\"Model Compiler/Model File\" \"props/crate.mdl\"\r\n"
            "\"Model Compiler/Model Options/Additional QC\" \"\"\r\n"
            "\"Model Compiler/Model Options/Mass\" \"100.00\"\r\n"
            "\"Model Compiler/Model Options/Prop Type\" \"2\"\r\n"
            "\"Model Compiler/Model Options/PropPhysics Type\" \"wood.small\"\r\n"
            "\"Model Compiler/Model Options/Scale\" \"1.00\"\r\n"
            "\"Model Compiler/Model Options/StudioMDLOptions\" \"257\"\r\n"
            "\"Model Compiler/Model Options/SurfaceProp\" \"wood\"\r\n"
            "\"Model Compiler/Phy SMD Check\" \"1\"\r\n"
            "\"Model Compiler/QC Command0/Command\" \"$keyvalues ~x~\"\r\n"
            "\"Model Compiler/Reference SMD\" \"C:\\m\\crate.smd\"\r\n"
            "\"Model Compiler/Skin0/Skin Name\" \"red\"\r\n");
  // The path is taken over from the save and replaces "old.sc"; it is not itself an entry in the
  // file.
  EXPECT_EQ(project.configFile, temp.File("p.sc"));
}

TEST_F(ProjectStoreTest, RoundTripRestoresTheWholeProject) {
  FillSmallProject();
  SequenceItem many;
  many.name = "many";
  many.smdFile = "many.smd";
  for (int i = 0; i < 25; ++i) many.commands.push_back(std::string("c").append(std::to_string(i)));
  for (int i = 0; i < 23; ++i)
    many.events.push_back({std::string("e").append(std::to_string(i)), "1", ""});
  lists.sequences.Append(many);
  project.materialDirectory = "props";
  ASSERT_TRUE(Save(temp.File("p.sc")));

  ModelProject loaded;
  loaded.materialDirectory = "from the material page";
  ModelOptions loadedOptions;
  ModelItemLists loadedLists;
  ASSERT_TRUE(LoadInto(temp.File("p.sc"), loaded, loadedOptions, loadedLists));
  // The material directory is not part of the file.
  EXPECT_EQ(loaded.materialDirectory, "from the material page");
  loaded.materialDirectory = project.materialDirectory;
  EXPECT_EQ(loaded, project);
  EXPECT_EQ(loadedOptions, options);
  EXPECT_TRUE(loadedLists == lists);
  EXPECT_EQ(loadedLists.sequences.At(1).commands.size(), 25u);
  EXPECT_EQ(loadedLists.sequences.At(1).events.size(), 23u);
}

TEST_F(ProjectStoreTest, SaveAgainAfterRemovingASequenceWritesOnlyTheRest) {
  for (const char* name : {"a", "b", "c"}) {
    SequenceItem s;
    s.name = name;
    s.smdFile = std::string(name) + ".smd";
    lists.sequences.Append(s);
  }
  ASSERT_TRUE(Save(temp.File("p.sc")));
  // Removing "b" renumbers "c" from Animation2 to Animation1. The second save must drop the old
  // Animation2 entries, or "c" would be loaded twice and the count would be 3.
  lists.sequences.RemoveAt(1);
  ASSERT_TRUE(Save(temp.File("p.sc")));
  ModelItemLists loaded;
  ModelProject p;
  ModelOptions o;
  ASSERT_TRUE(LoadInto(temp.File("p.sc"), p, o, loaded));
  ASSERT_EQ(loaded.sequences.Count(), 2u);
  EXPECT_EQ(loaded.sequences.At(0).name, "a");
  EXPECT_EQ(loaded.sequences.At(1).name, "c");
}

TEST_F(ProjectStoreTest, ListsLongerThanAHundredEntriesComeBackWhole) {
  // Both levels go past two-digit numbers, 150 sequences with 120 commands each, so a fixed limit
  // of 100 on either the outer or the nested list would show up here.
  for (int i = 0; i < 150; ++i) {
    lists.skins.Append("skin" + std::to_string(i));
    SequenceItem s;
    s.name = "seq" + std::to_string(i);
    s.smdFile = s.name + ".smd";
    for (int c = 0; c < 120; ++c) s.commands.push_back("cmd" + std::to_string(c));
    lists.sequences.Append(s);
  }
  ASSERT_TRUE(Save(temp.File("many.sc")));
  ModelItemLists loaded;
  ModelProject p;
  ModelOptions o;
  ASSERT_TRUE(LoadInto(temp.File("many.sc"), p, o, loaded));
  ASSERT_EQ(loaded.skins.Count(), 150u);
  EXPECT_EQ(loaded.skins.At(149), "skin149");
  ASSERT_EQ(loaded.sequences.Count(), 150u);
  // Checks the nested list of the last sequence, the place where a limit at either level would be
  // seen.
  ASSERT_EQ(loaded.sequences.At(149).commands.size(), 120u);
  EXPECT_EQ(loaded.sequences.At(149).commands.back(), "cmd119");
}

TEST_F(ProjectStoreTest, CommandEncodings) {
  SequenceItem s;
  s.name = "s";
  // The first command survives because its quotes turn into '@' and back. The second does not: its
  // own '@' is stored unchanged and cannot be told from a replaced quote, so it loads as a quote.
  s.commands = {"node \"a\"", "at@sign"};
  lists.sequences.Append(s);
  lists.extraCommands.Append("$bodygroup \"lid\" { studio \"lid.smd\" }");
  lists.extraCommands.Append("~tilde");
  ASSERT_TRUE(Save(temp.File("p.sc")));
  ModelItemLists loaded;
  ModelProject p;
  ModelOptions o;
  ASSERT_TRUE(LoadInto(temp.File("p.sc"), p, o, loaded));
  EXPECT_THAT(loaded.sequences.At(0).commands, ElementsAre("node \"a\"", "at\"sign"));
  // Extra QC commands use '~' in the same way, so quotes survive here and a leading tilde in the
  // next command comes back as a quote.
  EXPECT_EQ(loaded.extraCommands.At(0), "$bodygroup \"lid\" { studio \"lid.smd\" }");
  EXPECT_EQ(loaded.extraCommands.At(1), "\"tilde");
}

TEST_F(ProjectStoreTest, DoublesKeepTwoDecimals) {
  // Rounding happens on saving, so the loaded values differ from those in memory: 0.127 is written
  // as "0.13" and 23.976 as "23.98". Saving the loaded values again changes nothing more.
  options.scale = 0.127;
  options.mass = 12.345;
  SequenceItem s;
  s.name = "s";
  s.fps = 23.976;
  s.rotationAmount = 33.333;
  lists.sequences.Append(s);
  ASSERT_TRUE(Save(temp.File("p.sc")));
  ModelItemLists loaded;
  ModelProject p;
  ModelOptions o;
  ASSERT_TRUE(LoadInto(temp.File("p.sc"), p, o, loaded));
  EXPECT_DOUBLE_EQ(o.scale, 0.13);
  EXPECT_DOUBLE_EQ(o.mass, 12.35);  // printf rounds the binary value 12.3450000000000006
  EXPECT_DOUBLE_EQ(loaded.sequences.At(0).fps, 23.98);
  EXPECT_DOUBLE_EQ(loaded.sequences.At(0).rotationAmount, 33.33);
}

TEST_F(ProjectStoreTest, GibHealthIsStoredUnderFadeInTime) {
  // The second field of a gib is its health, yet its key is named for a fade time. The key must
  // stay as it is for existing files to load.
  lists.gibs.Append({"g.mdl", "50", "3"});
  StoreProject(project, options, lists, settings, document);
  EXPECT_EQ(document.Entries().at("Model Compiler/Gib0/Fade In Time"), "50");
  EXPECT_EQ(document.Entries().at("Model Compiler/Gib0/Fade Out Time"), "3");
}

TEST_F(ProjectStoreTest, AMissingNumberEndsTheGroupButAnEmptyValueDoesNot) {
  // Groups are read by counting up from 0 until a number is absent. Animation0 is present with an
  // empty name, so reading goes on to Animation1; Skin1 is absent, so Skin2 is never reached.
  temp.Write("gap.sc",
             "\"Model Compiler/Animation0/Name\" \"\"\r\n"
             "\"Model Compiler/Animation1/Name\" \"walk\"\r\n"
             "\"Model Compiler/Skin0/Skin Name\" \"a\"\r\n"
             "\"Model Compiler/Skin2/Skin Name\" \"c\"\r\n");
  ASSERT_TRUE(LoadInto(temp.File("gap.sc"), project, options, lists));
  ASSERT_EQ(lists.sequences.Count(), 2u);
  EXPECT_EQ(lists.sequences.At(0).name, "");
  EXPECT_EQ(lists.sequences.At(1).name, "walk");
  EXPECT_THAT(std::vector<std::string>{lists.skins.At(0)}, ElementsAre("a"));
  EXPECT_EQ(lists.skins.Count(), 1u);
}

// Whatever an entry holds, the entries after it come back: an empty value must not end its list.
TEST_F(ProjectStoreTest, AnEmptyEntryKeepsEveryEntryAfterIt) {
  auto sequence = [](const std::string& name) {
    SequenceItem s;
    s.name = name;
    // A sequence with an empty name still gets the file ".smd", so only the name is blank in that
    // case.
    s.smdFile = name + ".smd";
    return s;
  };
  struct Case {
    const char* label;
    std::function<void(ModelItemLists&)> fill;
  };
  const Case cases[] = {
      {"extra QC command",
       [](ModelItemLists& l) {
         for (const char* c : {"$a", "", "$b"}) l.extraCommands.Append(c);
       }},
      {"gib model",
       [](ModelItemLists& l) {
         for (const char* m : {"g1.mdl", "", "g3.mdl"}) l.gibs.Append({m, "5", "1"});
       }},
      {"event name",
       [&](ModelItemLists& l) {
         // Append returns a reference to the stored record, so the events are filled in place
         // after it was added.
         SequenceItem& s = l.sequences.Append(sequence("walk"));
         s.events = {{"AE_A", "1", ""}, {"", "2", "x"}, {"AE_B", "3", ""}};
       }},
      {"sequence command",
       [&](ModelItemLists& l) {
         l.sequences.Append(sequence("walk")).commands = {"a", "", "b"};
       }},
      {"sequence name",
       [&](ModelItemLists& l) {
         for (const char* n : {"idle", "", "run"}) l.sequences.Append(sequence(n));
       }},
      {"attachment name",
       [](ModelItemLists& l) {
         for (const char* n : {"a", "", "c"}) l.attachments.Append({n, "bone", "0 0 0", "0 0 0"});
       }},
      {"LOD file",
       [](ModelItemLists& l) {
         for (const char* f : {"l1.smd", "", "l3.smd"}) l.lods.Append({f, "10"});
       }},
      {"skin",
       [](ModelItemLists& l) {
         for (const char* n : {"red", "", "blue"}) l.skins.Append(n);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from empty lists, so a failure points to the one list named by the label.
    lists.ClearAll();
    c.fill(lists);
    // All cases reuse one path and one document, so each save must also replace what the case
    // before it left in both.
    ASSERT_TRUE(Save(temp.File("p.sc")));
    ModelItemLists loaded;
    ModelProject p;
    ModelOptions o;
    ASSERT_TRUE(LoadInto(temp.File("p.sc"), p, o, loaded));
    // Compares every list, so it catches a lost tail, a dropped empty entry and anything that
    // strays into another list.
    EXPECT_TRUE(loaded == lists);
  }
}

TEST_F(ProjectStoreTest, LoadingReplacesEveryList) {
  for (int i = 0; i < 5; ++i)
    lists.attachments.Append({"a" + std::to_string(i), "b", "0 0 0", "0 0 0"});
  ASSERT_TRUE(Save(temp.File("five.sc")));
  lists.ClearAll();
  lists.attachments.Append({"x", "b", "0 0 0", "0 0 0"});
  lists.attachments.Append({"y", "b", "0 0 0", "0 0 0"});
  ASSERT_TRUE(Save(temp.File("two.sc")));
  // These two exist only in memory and in neither file, so the load has to empty lists for which
  // it finds no entries.
  lists.skins.Append("only in memory");
  lists.sequences.Append({});

  ASSERT_TRUE(LoadInto(temp.File("five.sc"), project, options, lists));
  EXPECT_EQ(lists.attachments.Count(), 5u);
  // Going from five entries to two shows that the document is replaced as well. IniDocument::Load
  // merges, so entries a2 to a4 of the first file would otherwise still be found and the count
  // would stay at 5.
  ASSERT_TRUE(LoadInto(temp.File("two.sc"), project, options, lists));
  EXPECT_EQ(lists.attachments.Count(), 2u);
  EXPECT_EQ(lists.attachments.At(1).name, "y");
  EXPECT_EQ(lists.skins.Count(), 0u);
  EXPECT_EQ(lists.sequences.Count(), 0u);
}

TEST_F(ProjectStoreTest, AbsentEntriesReadAsTheirDefaults) {
  temp.Write("bare.sc", "\"Model Compiler/Model Options/Scale\" \"\"\r\n");
  // Both options start away from their defaults, so the checks below prove that an absent entry
  // resets the option rather than leaving it alone.
  options.surfaceProp = "changed";
  options.studiomdlFlags = 5;
  ASSERT_TRUE(LoadInto(temp.File("bare.sc"), project, options, lists));
  EXPECT_EQ(options.scale, 0.0);  // present but empty
  // Mass is absent and gets its default of 100, whereas the scale above is present with empty text
  // and converts to 0.
  EXPECT_EQ(options.mass, 100.0);
  EXPECT_EQ(options.surfaceProp, "metal");
  EXPECT_EQ(options.propPhysicsType, "metal.small");
  EXPECT_EQ(options.studiomdlFlags, 0);
  EXPECT_EQ(project.modelType, ModelType::PropStatic);
  // Every lookup added its key path to the document; a list's end is found without one, since
  // an added empty entry would be taken for a list entry by the next read.
  EXPECT_TRUE(document.Has("Model Compiler/Model Options/Mass"));
  EXPECT_FALSE(document.Has("Model Compiler/Animation0/Name"));
}

// The items of the lists are read without adding their absent fields: a project of many
// sequences would otherwise grow by an entry for each missing field of each one.
TEST_F(ProjectStoreTest, ListItemsAddNoEntriesToTheDocument) {
  temp.Write("names.sc",
             "\"Model Compiler/Animation0/Name\" \"idle\"\r\n"
             "\"Model Compiler/Animation1/Name\" \"run\"\r\n"
             "\"Model Compiler/Attachment0/Name\" \"lid\"\r\n"
             "\"Model Compiler/LOD0/SMD Name\" \"lod1.smd\"\r\n");
  ASSERT_TRUE(LoadInto(temp.File("names.sc"), project, options, lists));
  ASSERT_EQ(lists.sequences.Count(), 2u);
  EXPECT_EQ(lists.sequences.At(1).name, "run");
  EXPECT_EQ(lists.sequences.At(1).fps, 30.0);
  EXPECT_EQ(lists.lods.Count(), 1u);
  for (const auto& [key, value] : document.Entries()) {
    SCOPED_TRACE(key);
    const bool listKey = key.find("/Animation") != std::string::npos ||
                         key.find("/Attachment") != std::string::npos ||
                         key.find("/LOD") != std::string::npos;
    if (listKey) {
      EXPECT_FALSE(value.empty());
    }
  }
}

TEST_F(ProjectStoreTest, StoreWritesTheSettingsButNotScaleOrMass) {
  FillSmallProject();
  project.useReferenceForSequences = true;
  options.additionalQc = "kept";
  // No file is written here: StoreProject alone fills both the document and the settings. That is
  // why the config file is still "old.sc" in the settings.
  StoreProject(project, options, lists, settings, document);
  namespace k = kw::settings;
  const std::pair<std::string_view, const char*> texts[] = {{k::kConfigFile, "old.sc"},
                                                            {k::kModelFile, "props/crate.mdl"},
                                                            {k::kReferenceSmd, "C:\\m\\crate.smd"},
                                                            {k::kCollisionSmd, "C:\\m\\phys.smd"},
                                                            {k::kAdditionalQc, "kept"},
                                                            {k::kSurfaceProp, "wood"},
                                                            {k::kPropPhysicsType, "wood.small"}};
  for (const auto& [key, value] : texts) {
    SCOPED_TRACE(key);
    // Checked apart from the value, because reading a key that was never written could return a
    // default that hides the omission.
    EXPECT_TRUE(settings.HasText(k::kKilnworks, key));
    EXPECT_EQ(settings.GetProfileString(k::kKilnworks, key), value);
  }
  const std::pair<std::string_view, int> ints[] = {
      {k::kAnimSmdCheck, 1}, {k::kPhySmdCheck, 1}, {k::kPropType, 2}, {k::kStudioMdlOptions, 257}};
  for (const auto& [key, value] : ints) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(settings.HasInt(k::kKilnworks, key));
    // The fallback of -1 differs from each expected number, so a missing key cannot pass as a
    // stored one.
    EXPECT_EQ(settings.GetProfileInt(k::kKilnworks, key, -1), value);
  }
  // Scale and mass live only in the project file, so a restart without loading a project does not
  // bring them back.
  EXPECT_FALSE(settings.HasText(k::kKilnworks, k::kScale));
  EXPECT_FALSE(settings.HasText(k::kKilnworks, k::kMass));

  // What the next start reads back.
  ModelProject next = ReadModelProjectSettings(settings);
  // The material directory is not restored by this call, so it is copied over to leave the
  // comparison to the other fields.
  next.materialDirectory = project.materialDirectory;
  EXPECT_EQ(next, project);
}

TEST_F(ProjectStoreTest, StoreEmptiesTheDocumentFirst) {
  // A leftover like this would be saved along with the project, and once numbers 0 to 6 were in
  // use a load would take it for an eighth sequence.
  document.SetString("Model Compiler", "Animation7", "Name", "left over");
  StoreProject(project, options, lists, settings, document);
  EXPECT_FALSE(document.Has("Model Compiler/Animation7/Name"));
}

TEST_F(ProjectStoreTest, UnreadableFileIsReportedAndTheProjectKept) {
  FillSmallProject();
  // Fills the document first, so the comparison at the end is against real entries and not between
  // two empty documents.
  StoreProject(project, options, lists, settings, document);
  const ModelProject before = project;
  const IniDocument documentBefore = document;
  // The fixture's own objects are the targets: the file has to prove readable before the project,
  // the lists or the document are cleared.
  EXPECT_FALSE(LoadInto(temp.File("missing.sc"), project, options, lists));
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text, "Unable to read project file " + temp.File("missing.sc"));
  EXPECT_EQ(prompts.prompts[0].title, "Error");
  EXPECT_EQ(prompts.prompts[0].icon, PromptIcon::Error);
  EXPECT_EQ(project, before);
  EXPECT_EQ(lists.sequences.Count(), 1u);
  // The document must survive as well as the project, which rules out emptying it ahead of the
  // read.
  EXPECT_EQ(document.Entries(), documentBefore.Entries());
}

TEST_F(ProjectStoreTest, UnwritableFileIsReportedAndConfigFileKept) {
  project.configFile = "old.sc";
  EXPECT_FALSE(Save(temp.File("no-folder/p.sc")));
  // Matching the whole list also checks that the failure is reported exactly once.
  EXPECT_THAT(prompts.Texts(),
              ElementsAre("Unable to write project file " + temp.File("no-folder/p.sc")));
  // The path is taken over only after the write succeeds, so the project still points at the last
  // file that really holds it.
  EXPECT_EQ(project.configFile, "old.sc");
}

TEST_F(ProjectStoreTest, SavedProjectTypeComesBack) {
  project.modelType = ModelType::PropPhysics;
  ASSERT_TRUE(Save(temp.File("p.sc")));
  // A file without the entry loads as PropStatic, so PropPhysics can only come from the stored
  // number, which is 2.
  ModelProject loaded;
  ModelOptions o;
  ModelItemLists l;
  ASSERT_TRUE(LoadInto(temp.File("p.sc"), loaded, o, l));
  EXPECT_EQ(loaded.modelType, ModelType::PropPhysics);
}

}  // namespace
}  // namespace kw::test
