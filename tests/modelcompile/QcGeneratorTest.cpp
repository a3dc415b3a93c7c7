// QC generation: the script byte for byte, the sequence, gib and collision rules, path rules,
// the order of the refusals and the moments of the warnings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ModelCompileFixture.h"
#include "common/Paths.h"
#include "common/SettingsKeys.h"
#include "hardening/FileSizeLimit.h"

namespace kw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Fills a fixture's project, options and lists, generates a QC script from them and compares the
// text left on disk. Each test gets a fresh fixture; a call to Generate sets qcPath and writes the
// file, and messages collect in prompts for later checks. UseWorkedExample gives a project that
// generates without a message, so a test changes just the fields it is about. Tests that loop over
// a table keep one fixture for many calls, so they reset the lists or prompts they go on to check.
// The path rules are checked without a file, and one test calls GenerateQc with its own Prompts to
// see the file while messages appear.
class QcGeneratorTest : public ModelCompileFixture {};

TEST_F(QcGeneratorTest, WorkedExampleByteForByte) {
  UseWorkedExample();
  ASSERT_TRUE(Generate());
  EXPECT_EQ(qcPath, "C:/m/crate.qc");
  // The comparison covers white space too: lines end in CR LF, the collision block is indented
  // with tabs, and a blank stands after "loop" because each part of a sequence line is followed by
  // one. The body names just the file, while the sequence and the collision model keep the full
  // path with its backslashes.
  EXPECT_EQ(QcText(),
            "$modelname \"props/crate.mdl\"\r\n"
            "$scale 1.00\r\n"
            "$cdmaterials \"models/props\"\r\n"
            "\r\n"
            "$body \"Body\" \"crate.smd\"\r\n"
            "\r\n"
            "$sequence \"idle\" \"C:\\m\\idle.smd\" fps 30.000 loop \r\n"
            "\r\n"
            "$surfaceprop \"wood\"\r\n"
            "\r\n"
            "$collisionmodel \"C:\\m\\crate.smd\" {\r\n"
            "\t$concave\r\n"
            "\t$mass 100.000\r\n"
            "}\r\n");
  EXPECT_TRUE(prompts.prompts.empty());
}

// Fills every list at once, so that the order of the blocks is fixed as well as their text.
// PropPhysics is needed for the $keyvalues block, which carries propPhysicsType.
TEST_F(QcGeneratorTest, EveryListInItsBlockAndOrder) {
  UseWorkedExample();
  project.modelType = ModelType::PropPhysics;
  // An empty directory does not stop the generation: "models" is written in its place and one
  // warning is shown.
  project.materialDirectory.clear();
  // Scale is written with two decimals and mass with three, rounded: 0.5 becomes 0.50 and 12.3456
  // becomes 12.346.
  options.scale = 0.5;
  options.mass = 12.3456;
  options.propPhysicsType = "glass.medium";
  // The second field is the number after $lod. Inside the block, the mesh to replace must be named
  // as $body names it, so "crate.smd" stands without its folder while the replacement keeps its
  // full path.
  lists.lods.Append({"C:\\m\\crate_lod1.smd", "20"});
  lists.lods.Append({"C:\\m\\crate_lod2.smd", "50"});
  lists.extraCommands.Append("$origin 0 0 10");
  // Each skin becomes a row of its own in one $texturegroup. The first row starts with a blank and
  // the later ones do not, and the expected text holds to that.
  lists.skins.Append("crate_red");
  lists.skins.Append("crate_blue");
  lists.attachments.Append({"lid", "Bone01", "1 2 3", "0 90 0"});
  lists.gibs.Append({"props/gib1.mdl", "50", "3"});
  // A gib without health and fade time drops both keys with their values, rather than writing
  // empty ones.
  lists.gibs.Append({"props/gib2.mdl", "", ""});
  ASSERT_TRUE(Generate());
  EXPECT_EQ(QcText(),
            "$modelname \"props/crate.mdl\"\r\n"
            "$scale 0.50\r\n"
            "$cdmaterials \"models\"\r\n"
            "\r\n"
            "$body \"Body\" \"crate.smd\"\r\n"
            "\r\n"
            "$lod 20 {\r\n"
            "   replacemodel \"crate.smd\" \"C:\\m\\crate_lod1.smd\"\r\n"
            "}\r\n"
            "\r\n"
            "$lod 50 {\r\n"
            "   replacemodel \"crate.smd\" \"C:\\m\\crate_lod2.smd\"\r\n"
            "}\r\n"
            "\r\n"
            "$origin 0 0 10\r\n"
            "\r\n"
            "$texturegroup skin {\r\n"
            " { \"crate_red\" }\r\n"
            "{ \"crate_blue\" }\r\n"
            "}\r\n"
            "\r\n"
            "$sequence \"idle\" \"C:\\m\\idle.smd\" fps 30.000 loop \r\n"
            "\r\n"
            "$attachment \"lid\" \"Bone01\" 1 2 3 rotate 0 90 0\r\n"
            "\r\n"
            "$collisiontext {\r\n"
            "break { \"model\" \"props/gib1.mdl\" \"health\" \"50\" \"fadetime\" \"3\" }\r\n"
            "break { \"model\" \"props/gib2.mdl\" }\r\n"
            "}\r\n"
            "\r\n"
            "$surfaceprop \"wood\"\r\n"
            "\r\n"
            "$keyvalues { \"prop_data\" {\"base\" \"glass.medium\"} }\r\n"
            "\r\n"
            "$collisionmodel \"C:\\m\\crate.smd\" {\r\n"
            "\t$concave\r\n"
            "\t$mass 12.346\r\n"
            "}\r\n");
  // Stops the test unless there is exactly one message, since reading element 0 of an empty vector
  // is undefined.
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text,
            "No Materials Directory Specified\r\n,Using material/models directory");
  EXPECT_EQ(prompts.prompts[0].title, "Materials Directory Warning");
  EXPECT_EQ(prompts.prompts[0].icon, PromptIcon::Warning);
}

// One sequence and the text it must give. The expected text runs up to the next block, so it
// includes the blank line that ends the sequence.
struct SequenceCase {
  const char* what;
  SequenceItem sequence;
  const char* expected;
};

// Sets the name and the file and leaves the rest at the defaults of SequenceItem. The "plain" case
// shows what those give: 30 fps, no activity, no rotation, no loop and no braces.
SequenceItem Sequence(const char* name, const char* smd) {
  SequenceItem s;
  s.name = name;
  s.smdFile = smd;
  return s;
}

std::vector<SequenceCase> SequenceCases() {
  std::vector<SequenceCase> cases;
  cases.push_back({"plain", Sequence("idle", "C:\\m\\idle.smd"),
                   "$sequence \"idle\" \"C:\\m\\idle.smd\" fps 30.000 \r\n\r\n"});
  {
    SequenceItem s = Sequence("run", "C:\\m\\run.smd");
    s.activity = "ACT_RUN";
    // Strength is written as a whole number after the activity. Where a case sets an activity
    // without a strength, as "turn" does, a 0 is written and not left out.
    s.activityStrength = 1;
    s.rotate = 1;
    s.rotationAmount = 90.0;
    s.loop = true;
    cases.push_back(
        {"activity, rotation, loop", s,
         "$sequence \"run\" \"C:\\m\\run.smd\" fps 30.000 ACT_RUN 1 rotate 90.000 loop \r\n\r\n"});
  }
  {
    SequenceItem s = Sequence("turn", "turn.smd");
    // 23.976 passes unchanged, and the negative -45.5 below is filled up to -45.500, sign kept.
    s.fps = 23.976;
    s.activity = "ACT_WALK";
    s.rotate = 1;
    s.rotationAmount = -45.5;
    cases.push_back(
        {"fps and rotation keep three decimals", s,
         "$sequence \"turn\" \"turn.smd\" fps 23.976 ACT_WALK 0 rotate -45.500 \r\n\r\n"});
  }
  {
    SequenceItem s = Sequence("still", "still.smd");
    s.rotationAmount = 90.0;  // ignored while the direction is NONE
    s.activityStrength = 5;   // ignored without an activity
    cases.push_back({"rotation amount and strength alone write nothing", s,
                     "$sequence \"still\" \"still.smd\" fps 30.000 \r\n\r\n"});
  }
  {
    SequenceItem s = Sequence("fire", "fire.smd");
    s.events.push_back({"AE_CL_PLAYSOUND", "5", ""});
    // Added after the event but expected before it: the generator writes all commands and then all
    // events, whatever order a caller filled them in. One command or event is enough to open the
    // braces.
    s.commands.push_back("fadein 0.2");
    cases.push_back({"commands before events, event without option", s,
                     "$sequence \"fire\" \"fire.smd\" fps 30.000 {\r\n"
                     "     fadein 0.2\r\n"
                     "     { event \"AE_CL_PLAYSOUND\" \"5\" }\r\n"
                     "}\r\n\r\n"});
  }
  {
    SequenceItem s = Sequence("shoot", "shoot.smd");
    s.loop = true;
    s.events.push_back({"1001", "3", "muzzle"});
    s.events.push_back({"5004", "0", ""});
    cases.push_back({"events with and without option", s,
                     "$sequence \"shoot\" \"shoot.smd\" fps 30.000 loop {\r\n"
                     "     { event \"1001\" \"3\" \"muzzle\" }\r\n"
                     "     { event \"5004\" \"0\" }\r\n"
                     "}\r\n\r\n"});
  }
  return cases;
}

// The project holds just enough to pass the refusals: a model file, a reference and a collision
// source. PropDynamic is used because prop_static would ignore the list under test.
TEST_F(QcGeneratorTest, SequenceLines) {
  // The generator does not create folders, so the folder must be there first. Outside Windows
  // "C:/m" is an ordinary relative path whose first folder is called "C:".
  MakeFolder("C:/m");
  project.modelFile = "a.mdl";
  project.modelType = ModelType::PropDynamic;
  project.referenceSmd = "C:\\m\\a.smd";
  project.materialDirectory = "a";
  project.useReferenceForCollision = true;
  for (const SequenceCase& c : SequenceCases()) {
    SCOPED_TRACE(c.what);
    // Without this, the slice from the first $sequence to $surfaceprop would hold the earlier
    // cases as well.
    lists.sequences.Clear();
    lists.sequences.Append(c.sequence);
    ASSERT_TRUE(Generate());
    // Between keeps its first marker and leaves out the second, so the expected text starts with
    // $sequence and ends before $surfaceprop.
    EXPECT_EQ(Between(QcText(), "$sequence", "$surfaceprop"), c.expected);
  }
}

TEST_F(QcGeneratorTest, SequencesInListOrderWithEveryCommandAndEvent) {
  UseWorkedExample();
  SequenceItem walk = Sequence("walk", "walk.smd");
  // Runs from cmd0 to cmd24, and the events below from ev0 to ev21: long lists show that the
  // generator does not cut them at a small fixed size.
  for (int i = 0; i < 25; ++i) walk.commands.push_back("cmd" + std::to_string(i));
  for (int i = 0; i < 22; ++i) walk.events.push_back({"ev" + std::to_string(i), "1", ""});
  lists.sequences.Append(walk);
  ASSERT_TRUE(Generate());
  std::string text = QcText();
  EXPECT_LT(text.find("\"idle\""), text.find("\"walk\""));
  // Checks the joint between the two lists: the last command is followed directly by the first
  // event.
  EXPECT_THAT(text, HasSubstr("     cmd24\r\n     { event \"ev0\" \"1\" }\r\n"));
  EXPECT_THAT(text, HasSubstr("     { event \"ev21\" \"1\" }\r\n}\r\n\r\n$surfaceprop"));
}

// A collision file, whether the reference is used in its place, and the end of the script that
// must follow from them.
struct CollisionCase {
  const char* collisionFile;
  bool fromReference;
  const char* expectedTail;
};

TEST_F(QcGeneratorTest, CollisionSource) {
  // A name ending in lower-case .qc or .qci is included, between $pushd and $popd; anything else
  // goes into $collisionmodel. "ragdoll.QCI" counts as a mesh because the test for the ending is
  // case-sensitive, ".qc" because nothing stands before the ending, and "C:\m.qc\phys" because its
  // full stop is in the folder. In the last row the reference box wins over a file that would have
  // been included. $pushd gets forward slashes, while $include keeps the path as entered.
  const CollisionCase cases[] = {
      {"C:\\m\\phys.qc", false,
       "$pushd \"C:/m/phys.qc\"\r\n$include \"C:\\m\\phys.qc\"\r\n$popd\r\n"},
      {"C:\\m\\phys.qci", false,
       "$pushd \"C:/m/phys.qci\"\r\n$include \"C:\\m\\phys.qci\"\r\n$popd\r\n"},
      {"C:\\m\\ragdoll.QCI", false,
       "$collisionmodel \"C:\\m\\ragdoll.QCI\" {\r\n\t$concave\r\n\t$mass 100.000\r\n}\r\n"},
      {".qc", false, "$collisionmodel \".qc\" {\r\n\t$concave\r\n\t$mass 100.000\r\n}\r\n"},
      {"C:\\m.qc\\phys", false,
       "$collisionmodel \"C:\\m.qc\\phys\" {\r\n\t$concave\r\n\t$mass 100.000\r\n}\r\n"},
      {"C:\\m\\phys.qc", true,
       "$collisionmodel \"C:\\m\\crate.smd\" {\r\n\t$concave\r\n\t$mass 100.000\r\n}\r\n"},
  };
  UseWorkedExample();
  for (const CollisionCase& c : cases) {
    SCOPED_TRACE(c.collisionFile);
    project.collisionFile = c.collisionFile;
    project.useReferenceForCollision = c.fromReference;
    ASSERT_TRUE(Generate());
    // The slice runs to the end of the file, so text left by an earlier case would show up here:
    // each generation must replace the whole file.
    EXPECT_EQ(Between(QcText(), "$surfaceprop \"wood\"\r\n\r\n", ""),
              std::string("$surfaceprop \"wood\"\r\n\r\n") + c.expectedTail);
  }
}

TEST_F(QcGeneratorTest, PropStaticWithTheSequenceBoxWritesTheIdleSequenceSilently) {
  UseWorkedExample();
  project.modelType = ModelType::PropStatic;
  // With the box ticked the user has asked for the reference as the sequence, so nothing is being
  // ignored and no warning is due, even though the worked example has a sequence in its list.
  project.useReferenceForSequences = true;
  ASSERT_TRUE(Generate());
  std::string text = QcText();
  EXPECT_THAT(text, HasSubstr("$scale 1.00\r\n$staticprop\r\n$cdmaterials"));
  // This line has a form of its own: "fps 30" without decimals, a fixed name "Idle" and no blank
  // before the line end. A change to the format of listed sequences must not alter it.
  EXPECT_EQ(Between(text, "$sequence", "$surfaceprop"),
            "$sequence \"Idle\" \"C:\\m\\crate.smd\" fps 30 ACT_IDLE 1\r\n\r\n");
  EXPECT_THAT(text, HasSubstr("$collisionmodel"));
  EXPECT_THAT(text, Not(HasSubstr("$keyvalues")));
  EXPECT_TRUE(prompts.prompts.empty());
}

// The script gets the same sequence as with the box ticked; the one difference is the warning that
// the list was passed over.
TEST_F(QcGeneratorTest, PropStaticWithoutTheBoxWarnsAndIgnoresTheList) {
  UseWorkedExample();
  project.modelType = ModelType::PropStatic;
  ASSERT_TRUE(Generate());
  EXPECT_EQ(Between(QcText(), "$sequence", "$surfaceprop"),
            "$sequence \"Idle\" \"C:\\m\\crate.smd\" fps 30 ACT_IDLE 1\r\n\r\n");
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text, "Animation on prop_static IGNORED");
  EXPECT_EQ(prompts.prompts[0].title, "Warning");
  EXPECT_EQ(prompts.prompts[0].icon, PromptIcon::Warning);
}

TEST_F(QcGeneratorTest, GibsOnPropStaticAreIgnoredWithAWarning) {
  UseWorkedExample();
  project.modelType = ModelType::PropStatic;
  // Keeps the animation warning away, so that the gib warning is the only message and ElementsAre
  // can match it alone.
  project.useReferenceForSequences = true;
  lists.gibs.Append({"props/gib1.mdl", "50", "3"});
  ASSERT_TRUE(Generate());
  EXPECT_THAT(QcText(), Not(HasSubstr("$collisiontext")));
  EXPECT_THAT(prompts.Texts(), ElementsAre("Gibs specified on prop_static IGNORED"));
  EXPECT_EQ(prompts.prompts[0].title, "Warning");
}

TEST_F(QcGeneratorTest, ModelTypeOutsideTheTableIsNeitherStaticNorPhysics) {
  UseWorkedExample();
  // The number 7 gets no special treatment: the listed sequences and the gibs are written as for a
  // dynamic prop, and neither $staticprop nor $keyvalues appears.
  project.modelType = static_cast<ModelType>(7);
  lists.gibs.Append({"props/gib1.mdl", "", ""});
  ASSERT_TRUE(Generate());
  std::string text = QcText();
  EXPECT_THAT(text, Not(HasSubstr("$staticprop")));
  EXPECT_THAT(text, Not(HasSubstr("$keyvalues")));
  EXPECT_THAT(text, HasSubstr("$sequence \"idle\""));
  EXPECT_THAT(text, HasSubstr("$collisiontext"));
}

TEST_F(QcGeneratorTest, PathRules) {
  struct Case {
    const char* reference;
    const char* qcPath;
    const char* bodyFile;
  };
  const Case cases[] = {
      {"C:\\work\\crate.smd", "C:/work/crate.qc", "crate.smd"},
      // A full stop in a folder is not the file's extension.
      {"D:\\art\\old.set\\rock", "D:/art/old.set/rock.qc", "rock"},
      {"/m/project.v2/crate", "/m/project.v2/crate.qc", "crate"},
      {"/m/.hidden", "/m/.hidden.qc", ".hidden"},
      {"/m/crate.", "/m/crate.qc", "crate."},
      {"rock.smd", "rock.qc", "rock.smd"},
      {"rock", "rock.qc", "rock"},             // no full stop at all: ".qc" is appended
      {"/rock.smd", "/rock.qc", "/rock.smd"},  // a slash at position 0 does not count
      {"a/b\\c.v2.smd", "a/b/c_v2.qc", "c.v2.smd"},
      // studiomdl would take "x.dmx.qc" for the DMX model "x.dmx".
      {"/m/pipe_corner_model.dmx.smd", "/m/pipe_corner_model_dmx.qc", "pipe_corner_model.dmx.smd"},
      {"/m/.hidden.smd", "/m/.hidden.qc", ".hidden.smd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(QcPathFor(c.reference), c.qcPath);
    EXPECT_EQ(BodyFileNameFor(c.reference), c.bodyFile);
  }
}

// The reference without an extension in a folder with a full stop: the QC goes beside it, and
// the unrelated file that the folder's name points at stays as it was.
TEST_F(QcGeneratorTest, AFullStopInAFolderNameLeavesTheFileItPointsAt) {
  UseWorkedExample();
  MakeFolder("work/project.v2");
  // Cutting the whole path at its last full stop would turn "work/project.v2/crate" into
  // "work/project.qc", this very file, and overwrite it.
  temp.Write("work/project.qc", "someone else's QC\r\n");
  project.referenceSmd = temp.File("work/project.v2/crate");
  ASSERT_TRUE(Generate());
  EXPECT_EQ(qcPath, temp.File("work/project.v2/crate.qc"));
  EXPECT_THAT(ReadFile(qcPath), HasSubstr("$body \"Body\" \"crate\"\r\n"));
  EXPECT_EQ(ReadFile(temp.File("work/project.qc")), "someone else's QC\r\n");
}

TEST_F(QcGeneratorTest, BareReferenceWritesBesideTheWorkingDirectory) {
  UseWorkedExample();
  project.referenceSmd = "rock";
  ASSERT_TRUE(Generate());
  // No folder is added to a bare name, so the path is relative and the file lands wherever the
  // process is running.
  EXPECT_EQ(qcPath, "rock.qc");
  EXPECT_THAT(ReadFile("rock.qc"), HasSubstr("$body \"Body\" \"rock\"\r\n"));
}

TEST_F(QcGeneratorTest, RefusalsInOrderAndNothingWritten) {
  struct Case {
    const char* modelFile;
    const char* reference;
    bool collisionFromReference;
    const char* collision;
    ModelType type;
    const char* text;
    const char* title;
  };
  const ModelType physics = ModelType::PropPhysics;
  const Case cases[] = {
      {"", "", false, "", physics, "No Model file specified", "Model Error"},
      {"", "C:\\m\\crate.smd", true, "", physics, "No Model file specified", "Model Error"},
      {"a.mdl", "", false, "", physics, "No Reference SMD file specified", "Reference SMD Error"},
      {"a.mdl", "C:\\m\\crate.smd", false, "", physics, "No Collision SMD file specified",
       "PHY SMD Error"},
  };
  MakeFolder("C:/m");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    prompts.prompts.clear();
    project.modelFile = c.modelFile;
    project.referenceSmd = c.reference;
    project.useReferenceForCollision = c.collisionFromReference;
    project.collisionFile = c.collision;
    project.modelType = c.type;
    qcPath = "unchanged";
    EXPECT_FALSE(Generate());
    EXPECT_EQ(qcPath, "unchanged");
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].text, c.text);
    EXPECT_EQ(prompts.prompts[0].title, c.title);
    EXPECT_EQ(prompts.prompts[0].icon, PromptIcon::Error);
    EXPECT_FALSE(std::filesystem::exists("C:/m/crate.qc"));
    // The project was stored before the refusal.
    EXPECT_EQ(settings.GetProfileString(settings::kKilnworks, settings::kModelFile), c.modelFile);
  }
}

// Only a prop_physics cannot do without a collision model; the others compile without one.
TEST_F(QcGeneratorTest, OnlyPropPhysicsDemandsACollisionModel) {
  const struct {
    ModelType type;
    bool generated;
  } cases[] = {{ModelType::PropStatic, true},
               {ModelType::PropDynamic, true},
               {ModelType::Weapon, true},
               {ModelType::Character, true},
               {ModelType::PropPhysics, false}};
  UseWorkedExample();
  project.useReferenceForCollision = false;
  project.useReferenceForSequences = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ModelTypeText(c.type)));
    std::filesystem::remove("C:/m/crate.qc");
    prompts.prompts.clear();
    project.modelType = c.type;
    EXPECT_EQ(Generate(), c.generated);
    if (c.generated) {
      EXPECT_THAT(QcText(), Not(HasSubstr("$collisionmodel")));
      EXPECT_THAT(QcText(), HasSubstr("$surfaceprop \"wood\"\r\n\r\n"));
      EXPECT_TRUE(prompts.prompts.empty());
    } else {
      EXPECT_THAT(prompts.Texts(), ElementsAre("No Collision SMD file specified"));
      EXPECT_FALSE(std::filesystem::exists("C:/m/crate.qc"));
    }
  }
}

// A QC that was there stays as it was whenever the new one is not made whole: a refusal found
// part-way, a write that fails (a full disk, here a file size limit below the script's size).
TEST_F(QcGeneratorTest, AFailedGenerationLeavesTheEarlierQcAsItWas) {
  const std::string earlier =
      "$modelname \"props/crate.mdl\"\r\n" + std::string(6000, '/') + "\r\n";
  UseWorkedExample();
  struct Case {
    const char* what;
    std::function<bool()> generate;
    const char* message;
  };
  const Case cases[] = {
      {"no sequences",
       [&] {
         lists.sequences.Clear();
         return Generate();
       },
       "No Sequences Specified"},
      {"full disk",
       [&] {
         // About 50 bytes a sequence: the script is far longer than the limit.
         for (int i = 0; i < 200; ++i) lists.sequences.Append(Sequence("s", "C:\\m\\long.smd"));
         FileSizeLimit limit(4096);
         return Generate();
       },
       "Unable to write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    temp.Write("C:/m/crate.qc", earlier);
    prompts.prompts.clear();
    EXPECT_FALSE(c.generate());
    ASSERT_FALSE(prompts.prompts.empty());
    EXPECT_THAT(prompts.prompts.back().text, HasSubstr(c.message));
    EXPECT_EQ(QcText(), earlier);
    EXPECT_EQ(FolderFiles(temp.path() / "C:/m").size(), 1u);  // no temporary left behind
  }
}

TEST_F(QcGeneratorTest, UnwritableQcFileIsRefusedWithItsPathAndReason) {
  UseWorkedExample();
  project.referenceSmd = "no-such-folder/crate.smd";
  EXPECT_FALSE(Generate());
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_THAT(prompts.prompts[0].text, HasSubstr("Unable to open temp file for .qc"));
  EXPECT_THAT(prompts.prompts[0].text, HasSubstr("no-such-folder/crate.qc"));
  EXPECT_THAT(prompts.prompts[0].text, HasSubstr("No such file or directory"));
  EXPECT_EQ(prompts.prompts[0].title, "QC Error");
}

// A Prompts that also notes what the QC file held when each message appeared.
class FileWatchingPrompts : public RecordingPrompts {
 public:
  explicit FileWatchingPrompts(std::string path) : path_(std::move(path)) {}
  PromptAnswer Show(std::string_view text, std::string_view title, PromptIcon icon,
                    PromptButtons buttons) override {
    // Reads the file by its path while the generator is still at work, so it sees just what has
    // reached the file. Lines held in a stream buffer would be missing: the generator has to flush
    // or close before it shows a message.
    fileAtPrompt.push_back(ReadFile(path_));
    return RecordingPrompts::Show(text, title, icon, buttons);
  }
  // Runs parallel to the recorded prompts: entry i is the file as it was when message i appeared.
  std::vector<std::string> fileAtPrompt;

 private:
  std::string path_;
};

// The warnings come in the order of their blocks, while the earlier QC is still whole.
TEST_F(QcGeneratorTest, WarningsAppearInBlockOrderWhileTheEarlierQcIsWhole) {
  UseWorkedExample();
  project.modelType = ModelType::PropStatic;
  project.materialDirectory.clear();
  lists.gibs.Append({"g.mdl", "", ""});
  temp.Write("C:/m/crate.qc", "earlier\r\n");
  FileWatchingPrompts watching("C:/m/crate.qc");
  ModelCompileContext context{project, options, lists, settings, document, watching};
  ASSERT_TRUE(GenerateQc(context, qcPath));
  ASSERT_THAT(
      watching.Texts(),
      ElementsAre("No Materials Directory Specified\r\n,Using material/models directory",
                  "Animation on prop_static IGNORED", "Gibs specified on prop_static IGNORED"));
  EXPECT_THAT(watching.fileAtPrompt, ElementsAre("earlier\r\n", "earlier\r\n", "earlier\r\n"));
  EXPECT_THAT(ReadFile("C:/m/crate.qc"), HasSubstr("$collisionmodel"));
}

// The reference SMD of a saved project decides where the QC goes only while it lies inside the
// project's folder; elsewhere the QC goes into the project's folder, and a device never gets one.
TEST_F(QcGeneratorTest, TheQcIsWrittenOnlyInsideTheProjectsFolder) {
  struct Case {
    const char* reference;
    const char* qcPath;    // relative to the scratch folder; empty: refused
    bool referenceByPath;  // $body names the reference by its whole path
  };
  const Case cases[] = {
      {"crate.smd", "proj/crate.qc", false},
      {"parts/crate.smd", "proj/parts/crate.qc", false},
      {"../../x.smd", "proj/x.qc", true},
      {"../outside/crate.smd", "proj/crate.qc", true},
      {"link/crate.smd", "proj/crate.qc", true},  // a folder link that leads out
      {"/dev/zero", "", false},
  };
  UseWorkedExample();
  MakeFolder("proj/parts");
  MakeFolder("outside");
  std::filesystem::create_directory_symlink(temp.path() / "outside", temp.path() / "proj/link");
  project.configFile = temp.File("proj/crate.sc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    std::filesystem::remove(temp.File("proj/crate.qc"));
    prompts.prompts.clear();
    project.referenceSmd = c.reference;
    const bool refused = std::string(c.qcPath).empty();
    EXPECT_EQ(Generate(), !refused);
    EXPECT_TRUE(FolderFiles(temp.path() / "outside").empty());
    EXPECT_FALSE(std::filesystem::exists("/dev/zero.qc"));
    if (refused) {
      ASSERT_EQ(prompts.prompts.size(), 1u);
      EXPECT_THAT(prompts.prompts[0].text, HasSubstr("/dev/zero is not a regular file"));
      continue;
    }
    EXPECT_EQ(qcPath, temp.File(c.qcPath));
    const std::string reference = (temp.path() / "proj" / c.reference).lexically_normal().string();
    const std::string body = c.referenceByPath ? reference : std::string(FileNamePart(reference));
    EXPECT_THAT(ReadFile(qcPath), HasSubstr("$body \"Body\" \"" + body + "\"\r\n"));
    // Where the QC is not beside the reference, the person is told where it went.
    EXPECT_EQ(prompts.prompts.size(), c.referenceByPath ? 1u : 0u);
    if (c.referenceByPath) {
      EXPECT_THAT(prompts.prompts[0].text, HasSubstr("the QC was written to " + qcPath));
    }
  }
}

}  // namespace
}  // namespace kw::test
