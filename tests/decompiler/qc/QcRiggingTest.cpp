// What the QC gives back beyond meshes and plain sequences: header flags and boxes, jiggle
// blocks and the procedural bones file, IK rules, IK locks, sequence layers and key values, each
// against its expected text; and damaged records of each kind refused with the rest written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "decompiler/anim/DecompileFixture.h"
#include "decompiler/qc/DecompiledQc.h"

namespace kw {
namespace {

using test::Crlf;
using test::DecompileFixture;
using test::MdlAnimation;
using test::MdlBone;
using test::MdlSequence;
using test::ModelDescription;
using test::WrittenQc;
using ::testing::HasSubstr;
using ::testing::Not;

// A model of a root and one child with one inline sequence "idle" of `frames` frames.
ModelDescription TwoBones(int frames = 11) {
  ModelDescription d;
  MdlBone root, child;
  root.name = "root";
  child.name = "tail";
  child.parent = 0;
  d.bones = {root, child};
  MdlAnimation idle;
  idle.name = "@idle";
  idle.frameCount = frames;
  d.animations = {idle};
  MdlSequence seq;
  d.sequences = {seq};
  return d;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t a = text.find(from);
  if (a == std::string::npos) return "";
  const size_t b = text.find(to, a);
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

TEST(QcModelFlags, EachFlagACommandOfItsOwnAndTheBoxesAsStored) {
  struct Case {
    int32_t flags;
    uint8_t dot;
    std::vector<float> boxes;  // 12 values or none
    std::string expected;      // the lines between "$illumposition" and "$sequence"
  } cases[] = {
      {0, 0, {}, ""},
      // Bits the compiler works out itself (generated hit boxes, shadow level) are no command.
      {0x1 | 0x40 | 0x4000, 0, {}, ""},
      {0x4 | 0x10, 0, {}, "$opaque\n$staticprop\n"},
      {0x8 | 0x1000 | 0x10000, 0, {}, "$mostlyopaque\n$forcephonemecrossfade\n$ambientboost\n"},
      {0x200 | 0x800 | 0x20000 | 0x40000,
       0,
       {},
       "$obsolete\n$noforcedfade\n$donotcastshadows\n$casttextureshadows\n"},
      // The dot comes back as the middle of its byte: 128.5 / 255.
      {0x2000, 128, {}, "$constantdirectionallight 0.503922\n"},
      {0,
       0,
       {-13, -13, 0, 13, 13, 72, 0, 0, 0, 0, 0, 0},
       "$bbox -13.000000 -13.000000 0.000000 13.000000 13.000000 72.000000\n"},
      {0,
       0,
       {0, 0, 0, 0, 0, 0, -1, -2, -3, 1.5f, 2, 3},
       "$cbox -1.000000 -2.000000 -3.000000 1.500000 2.000000 3.000000\n"},
  };
  for (const Case& c : cases) {
    ModelDescription d = TwoBones();
    d.flags = c.flags;
    d.constDirectionalLightDot = c.dot;
    for (size_t k = 0; k < c.boxes.size(); ++k) d.hullAndViewBounds[k] = c.boxes[k];
    DecompileFixture f(d);
    ASSERT_TRUE(f.ok());
    const std::string qc = WrittenQc(f);
    const size_t illum = qc.find("$illumposition");
    const size_t start = qc.find('\n', illum) + 1;
    EXPECT_EQ(qc.substr(start, qc.find("$sequence") - start), Crlf(c.expected))
        << "flags " << c.flags;
  }
}

JiggleBoneRecord Jiggle(int32_t flags) {
  JiggleBoneRecord j{};
  j.flags = flags;
  j.length = 12;
  j.tipMass = 2;
  j.yawStiffness = 50;
  j.yawDamping = 5;
  j.pitchStiffness = 60;
  j.pitchDamping = 6;
  j.alongStiffness = 70;
  j.alongDamping = 7;
  j.angleLimit = 0.5235988f;  // 30 degrees
  j.minYaw = -0.1745329f;     // -10
  j.maxYaw = 0.3490658f;      // 20
  j.yawFriction = 0.25f;
  j.yawBounce = 0.5f;
  j.minPitch = -0.7853982f;  // -45
  j.maxPitch = 0.7853982f;
  j.pitchFriction = 0.125f;
  j.pitchBounce = 0.75f;
  j.baseMass = 3;
  j.baseStiffness = 80;
  j.baseDamping = 8;
  j.baseMinLeft = -1;
  j.baseMaxLeft = 1;
  j.baseLeftFriction = 0.1f;
  j.baseMinUp = -2;
  j.baseMaxUp = 2;
  j.baseUpFriction = 0.2f;
  j.baseMinForward = -3;
  j.baseMaxForward = 3;
  j.baseForwardFriction = 0.3f;
  return j;
}

TEST(QcProceduralBones, JiggleBlocksCarryEveryValueOfTheRule) {
  // Flexible with its length free, constrained in yaw and pitch, on a base spring.
  ModelDescription d = TwoBones();
  d.bones[1].jiggle =
      Jiggle(kJiggleFlexible | kJiggleYawConstraint | kJigglePitchConstraint | kJiggleBaseSpring);
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(Between(WrittenQc(f), "$jigglebone", "\r\n}\r\n"),
            Crlf("$jigglebone \"tail\"\n{\n"
                 "\tis_flexible\n\t{\n"
                 "\t\tyaw_stiffness 50.000000\n\t\tyaw_damping 5.000000\n"
                 "\t\tpitch_stiffness 60.000000\n\t\tpitch_damping 6.000000\n"
                 "\t\talong_stiffness 70.000000\n\t\talong_damping 7.000000\n"
                 "\t\tallow_length_flex\n"
                 "\t\tlength 12.000000\n\t\ttip_mass 2.000000\n"
                 "\t\tyaw_constraint -9.999999 19.999998\n"
                 "\t\tyaw_friction 0.250000\n\t\tyaw_bounce 0.500000\n"
                 "\t\tpitch_constraint -45.000001 45.000001\n"
                 "\t\tpitch_friction 0.125000\n\t\tpitch_bounce 0.750000\n"
                 "\t}\n"
                 "\thas_base_spring\n\t{\n"
                 "\t\tstiffness 80.000000\n\t\tdamping 8.000000\n"
                 "\t\tleft_constraint -1.000000 1.000000\n\t\tleft_friction 0.100000\n"
                 "\t\tup_constraint -2.000000 2.000000\n\t\tup_friction 0.200000\n"
                 "\t\tforward_constraint -3.000000 3.000000\n\t\tforward_friction 0.300000\n"
                 "\t\tbase_mass 3.000000\n"
                 "\t}"));

  // Rigid with an angle limit and a kept length: no stiffness, no "allow_length_flex".
  ModelDescription r = TwoBones();
  r.bones[1].jiggle = Jiggle(kJiggleRigid | kJiggleAngleConstraint | kJiggleLengthConstraint);
  DecompileFixture g(r);
  ASSERT_TRUE(g.ok());
  const std::string rigid = WrittenQc(g);
  EXPECT_EQ(Between(rigid, "$jigglebone", "\r\n}\r\n"),
            Crlf("$jigglebone \"tail\"\n{\n\tis_rigid\n\t{\n"
                 "\t\tlength 12.000000\n\t\ttip_mass 2.000000\n"
                 "\t\tangle_constraint 30.000001\n"
                 "\t\tyaw_friction 0.250000\n\t\tyaw_bounce 0.500000\n"
                 "\t\tpitch_friction 0.125000\n\t\tpitch_bounce 0.750000\n\t}"));
  EXPECT_THAT(rigid, Not(HasSubstr("$proceduralbones")));
  EXPECT_FALSE(g.OutputExists("procedural_bones.vrd"));
}

TEST(QcProceduralBones, HelperRulesGoToTheRulesFileTheOthersToTheLog) {
  ModelDescription d = TwoBones();
  MdlBone helper, aim, axis;
  // The rules file names bones by what follows their first '.', as the compiler finds them.
  helper.name = "ValveBiped.elbow_helper";
  helper.parent = 0;
  QuatInterpTriggerRecord t{};
  t.inverseTolerance = 1.0f / 1.5707964f;      // 90 degrees
  t.trigger = {0, 0, 0.7071068f, 0.7071068f};  // 90 degrees about z
  t.position = {1, 2, 3};
  t.rotation = {0, 0, 0, 1};
  helper.quatInterp = MdlBone::QuatInterp{1, {t}};
  aim.name = "eye_aim";
  aim.parent = 0;
  aim.aimAt = AimAtBoneRecord{0, 1, {1, 0, 0}, {0, 0, 1}, {4, 5, 6}};
  axis.name = "axis_helper";
  axis.parent = 0;
  axis.procType = kProcAxisInterp;
  d.bones.push_back(helper);
  d.bones.push_back(aim);
  d.bones.push_back(axis);
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string qc = WrittenQc(f);
  EXPECT_THAT(qc, HasSubstr("\r\n$proceduralbones \"procedural_bones.vrd\"\r\n"));
  EXPECT_EQ(f.Output("procedural_bones.vrd"),
            Crlf("<helper> elbow_helper root root tail\n<basepos> 0 0 0\n"
                 "<trigger> 90.000004 0.000000 0.000000 90.000009 0.000000 0.000000 0.000000 "
                 "1.000000 2.000000 3.000000\n"));
  EXPECT_THAT(f.Log(), HasSubstr("bone \"eye_aim\": aim-at rules aimed at a bone are refused by "
                                 "the compiler"));
  // The compiler has no QC form for axis interpolation: the bone is named, nothing written.
  EXPECT_THAT(f.Log(), HasSubstr("bone \"axis_helper\": axis interpolation rules have no QC form"));
  EXPECT_EQ(f.Outcome().Failures(), 0);
}

// An aim-at rule aimed at an attachment becomes "<aimconstraint>" with the bone, its parent and
// the attachment; what the rules file cannot hold is a note, what the file cannot back a skipped
// record.
TEST(QcProceduralBones, AimAtAttachmentRulesBecomeAimConstraints) {
  struct Case {
    const char* what;
    int32_t parent, target;
    const char* attachment;
    const char* rules;  // the rules file, "" for none
    int notes, problems;
  } cases[] = {
      {"aimed at an attachment", 0, 0, "eye_target",
       "<aimconstraint> eye_aim root eye_target\n<aimvector> 1.000000 0.000000 0.000000\n"
       "<upvector> 0.000000 0.000000 1.000000\n<basepos> 4.000000 5.000000 6.000000\n",
       0, 0},
      {"an attachment name with a blank", 0, 0, "eye target", "", 1, 0},
      {"an attachment outside the table", 0, 5, "eye_target", "", 0, 1},
      {"a parent outside the skeleton", 9, 0, "eye_target", "", 0, 1},
  };
  for (const Case& c : cases) {
    ModelDescription d = TwoBones();
    MdlBone aim;
    aim.name = "eye_aim";
    aim.parent = 0;
    aim.aimAt = AimAtBoneRecord{c.parent, c.target, {1, 0, 0}, {0, 0, 1}, {4, 5, 6}};
    aim.aimAtAttachment = true;
    d.bones.push_back(aim);
    d.attachments = {{c.attachment, 0, 1, test::kIdentity3x4}};
    DecompileFixture f(d);
    ASSERT_TRUE(f.ok());
    const std::string qc = WrittenQc(f);
    EXPECT_EQ(f.OutputExists("procedural_bones.vrd"), *c.rules != 0) << c.what;
    if (*c.rules != 0) {
      EXPECT_EQ(f.Output("procedural_bones.vrd"), Crlf(c.rules)) << c.what;
      EXPECT_THAT(qc, HasSubstr("$proceduralbones \"procedural_bones.vrd\"")) << c.what;
    } else {
      EXPECT_THAT(qc, Not(HasSubstr("$proceduralbones"))) << c.what;
    }
    EXPECT_EQ(f.Outcome().notes, c.notes) << c.what << "\n" << f.Log();
    EXPECT_EQ(f.Outcome().Failures(), c.problems) << c.what << "\n" << f.Log();
  }
}

TEST(QcProceduralBones, ARuleTypeWithoutItsRuleIsReportedAndTheRestWritten) {
  ModelDescription d = TwoBones();
  MdlBone helper;
  helper.name = "helper";
  helper.parent = 0;
  helper.procType = kProcQuatInterp;  // the type, with no rule behind it (offset 0)
  d.bones.push_back(helper);
  d.bones[1].jiggle = Jiggle(kJiggleRigid);
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string qc = WrittenQc(f);
  EXPECT_THAT(f.Log(), HasSubstr("bone \"helper\": model file: the quaternion interpolation rule "
                                 "of a bone has no offset"));
  EXPECT_EQ(f.Outcome().Failures(), 1);
  EXPECT_THAT(qc, HasSubstr("$jigglebone \"tail\""));
  EXPECT_THAT(qc, HasSubstr("$sequence idle"));
  EXPECT_THAT(qc, Not(HasSubstr("$proceduralbones")));
}

IkRuleRecord Rule(int32_t type, float start, float peak, float tail, float end) {
  IkRuleRecord r{};
  r.type = type;
  r.chain = 0;
  r.slot = 0;
  r.start = start;
  r.peak = peak;
  r.tail = tail;
  r.end = end;
  return r;
}

ModelDescription WithChains(int frames) {
  ModelDescription d = TwoBones(frames);
  test::MdlIkChain leg{"lfoot", 0, {{0, {0, 0, 1}}, {0, {}}, {1, {}}}};
  test::MdlIkChain arm{"rhand", 0, {{0, {0, 0, 1}}, {0, {}}, {1, {}}}};
  d.ikChains = {leg, arm};
  d.attachments = {{"grip", 0, 1, test::kIdentity3x4}};
  return d;
}

TEST(QcIkRules, EachTypeWithItsRangeInFrames) {
  // 11 frames: a cycle of 0.5 is frame 5; without exact frames the file holds frame k at k + 1,
  // and a frame after 0 moves with its pose (the last, 10, to 11).
  IkRuleRecord footstep = Rule(kIkGround, 0, 0.2f, 0.8f, 1);
  footstep.contact = 0.5f;
  footstep.height = 2;
  footstep.radius = 3;
  footstep.floor = 0.5f;
  IkRuleRecord touch = Rule(kIkSelf, 0.1f, 0.2f, 0.3f, 0.4f);
  touch.chain = touch.slot = 1;
  touch.bone = 1;
  IkRuleRecord attach = Rule(kIkAttachment, 0, 0, 1, 1);
  attach.chain = 1;
  attach.slot = 3;  // another target than its chain
  struct Case {
    test::MdlAnimation::IkRule rule;
    std::string exact, shifted;  // with exact frames, without
  } cases[] = {
      {{footstep, ""},
       " ikrule \"lfoot\" footstep range 0 2 8 10 contact 5 height 2.000000 radius 3.000000 "
       "floor 0.500000",
       " ikrule \"lfoot\" footstep range 0 3 9 11 contact 6 height 2.000000 radius 3.000000 "
       "floor 0.500000"},
      {{touch, ""},
       " ikrule \"rhand\" touch \"tail\" range 1 2 3 4 height 0.000000 radius 0.000000 "
       "floor 0.000000",
       " ikrule \"rhand\" touch \"tail\" range 2 3 4 5 height 0.000000 radius 0.000000 "
       "floor 0.000000"},
      {{attach, "grip"},
       " ikrule \"rhand\" attachment \"grip\" range 0 0 10 10 height 0.000000 radius 0.000000 "
       "floor 0.000000 target 3",
       " ikrule \"rhand\" attachment \"grip\" range 0 0 11 11 height 0.000000 radius 0.000000 "
       "floor 0.000000 target 3"},
      {{Rule(kIkRelease, 0.5f, 0.6f, 1, 1), ""},
       " ikrule \"lfoot\" release range 5 6 10 10 height 0.000000 radius 0.000000 floor "
       "0.000000",
       " ikrule \"lfoot\" release range 6 7 11 11 height 0.000000 radius 0.000000 floor "
       "0.000000"},
      {{Rule(kIkUnlatch, 0, 0, 0.3f, 0.4f), ""},
       " ikrule \"lfoot\" unlatch range 0 0 3 4 height 0.000000 radius 0.000000 floor 0.000000",
       " ikrule \"lfoot\" unlatch range 0 0 4 5 height 0.000000 radius 0.000000 floor 0.000000"},
  };
  for (const Case& c : cases)
    for (const int options : {kDecompileExactFrames, 0}) {
      const std::string& expected = options != 0 ? c.exact : c.shifted;
      // Inline: the rule goes on the "$sequence" line.
      ModelDescription d = WithChains(11);
      d.animations[0].ikRules = {c.rule};
      DecompileFixture f(d, options);
      ASSERT_TRUE(f.ok());
      const std::string qc = WrittenQc(f);
      EXPECT_THAT(qc, HasSubstr("$sequence idle \"idle\" fps 30.00" + expected + "\r\n"));
      // The chains come first: the compiler looks them up when it reads the rule.
      EXPECT_LT(qc.find("$ikchain rhand"), qc.find("$sequence"));

      // A named animation: the rule goes on its "$animation" line.
      ModelDescription n = WithChains(11);
      n.animations[0].name = "walk_anim";
      n.animations[0].ikRules = {c.rule};
      DecompileFixture g(n, options);
      ASSERT_TRUE(g.ok());
      const std::string named = WrittenQc(g);
      EXPECT_THAT(
          named, HasSubstr("$animation walk_anim \"walk_anim\" fps 30.000000" + expected + "\r\n"));
      EXPECT_THAT(named, HasSubstr("$sequence idle \"walk_anim\" fps 30.00\r\n"));
    }
}

TEST(QcIkRules, RulesAndLocksOnAChainWithoutItsLineAreLeftOut) {
  // Chain 2 has two links: it gets no "$ikchain" line, and the compiler would refuse the model
  // over a rule or lock naming it.
  ModelDescription d = WithChains(11);
  d.ikChains.push_back({"arm", 0, {{0, {0, 0, 1}}, {1, {}}}});
  IkRuleRecord onArm = Rule(kIkRelease, 0, 0, 1, 1);
  onArm.chain = onArm.slot = 2;
  d.animations[0].ikRules = {{onArm, ""}, {Rule(kIkRelease, 0, 0, 1, 1), ""}};
  d.ikAutoPlayLocks = {IkLockRecord{2, 1, 1, 0, {}}};
  d.sequences[0].ikLocks = {IkLockRecord{2, 1, 0, 0, {}}, IkLockRecord{7, 1, 0, 0, {}}};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string qc = WrittenQc(f);
  EXPECT_THAT(qc, Not(HasSubstr("arm")));
  EXPECT_THAT(qc, Not(HasSubstr("iklock")));
  // Without exact frames the last frame, 10, is at 11 in the file.
  EXPECT_THAT(qc, HasSubstr("$sequence idle \"idle\" fps 30.00 ikrule \"lfoot\" release range "
                            "0 0 11 11"));
  EXPECT_THAT(f.Log(), HasSubstr("animation \"@idle\": an IK rule or lock on chain 2, which has "
                                 "no \"$ikchain\" line; not written"));
  EXPECT_THAT(f.Log(), HasSubstr("$ikautoplaylock: an IK rule or lock on chain 2"));
  EXPECT_THAT(f.Log(), HasSubstr("sequence \"idle\": an IK rule or lock on chain 7"));
}

TEST(QcIkRules, ABlendedSequenceNamesTheRulesOfItsInlineAnimationsInTheLog) {
  ModelDescription d = WithChains(11);
  MdlAnimation right = d.animations[0];
  right.name = "@idle_right";
  right.ikRules = {{Rule(kIkRelease, 0, 0, 1, 1), ""}};
  MdlAnimation named = right;
  named.name = "idle_named";  // has its own "$animation" line, which carries the rule
  d.animations = {d.animations[0], right, named};
  d.poseParameters = {{"aim_yaw", 0, -45, 45, 0}};
  MdlSequence& s = d.sequences[0];
  s.blendCount = 3;
  s.groupSize0 = 3;
  s.animations = {0, 1, 2};
  s.paramIndex0 = 0;
  s.paramStart0 = -45;
  s.paramEnd0 = 45;
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string qc = WrittenQc(f);
  EXPECT_THAT(f.Log(), HasSubstr("sequence \"idle\": the IK rules and motion of its blended "
                                 "inline animation \"@idle_right\" have no place in the QC"));
  EXPECT_THAT(f.Log(), Not(HasSubstr("\"@idle\" have")));
  EXPECT_THAT(f.Log(), Not(HasSubstr("idle_named\" have")));
  EXPECT_THAT(qc, HasSubstr("$animation idle_named \"idle_named\" fps 30.000000 ikrule \"lfoot\" "
                            "release range 0 0 11 11"));
}

TEST(QcIkRules, LocksLayersAndKeyValues) {
  ModelDescription d = WithChains(21);
  d.ikAutoPlayLocks = {IkLockRecord{1, 1.0f, 0.5f, 0, {}}, IkLockRecord{0, 0.25f, 0, 0, {}}};
  MdlAnimation layer;
  layer.name = "@aim";
  d.animations.push_back(layer);
  MdlSequence aim;
  aim.label = "aim";
  aim.animations = {1};
  d.sequences.push_back(aim);
  d.poseParameters = {{"aim_yaw", 0, -45, 45, 0}};
  MdlSequence& idle = d.sequences[0];
  idle.ikLocks = {IkLockRecord{0, 1.0f, 0.0f, 0, {}}};
  idle.layers = {AutoLayerRecord{1, 0, 0, 0, 0, 0, 0},
                 AutoLayerRecord{1, 0, kLayerCrossFade | kLayerSpline, 0.1f, 0.2f, 0.8f, 0.9f},
                 AutoLayerRecord{1, 0, kLayerPose | kLayerLocal, -45, 0, 0, 45}};
  idle.keyValues = "\"faceposer\"\n{\n\"tags\" \"1\"\n}\n";
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string qc = WrittenQc(f);
  EXPECT_THAT(qc, HasSubstr("$ikautoplaylock \"rhand\" 1.000000 0.500000\r\n"
                            "$ikautoplaylock \"lfoot\" 0.250000 0.000000\r\n"));
  // Layer ranges are frames of the sequence's 21 (0.1 -> 2, at 3 in the file without exact
  // frames), or pose values.
  EXPECT_THAT(qc, HasSubstr("$sequence idle \"idle\" fps 30.00 noautoik iklock \"lfoot\" 1.000000 "
                            "0.000000 addlayer \"aim\" blendlayer \"aim\" 3 5 17 19 xfade spline "
                            "blendlayer \"aim\" -45.000000 0.000000 0.000000 45.000000 local "
                            "poseparameter \"aim_yaw\" keyvalues { faceposer { \"tags\" "
                            "\"1\" } }\r\n"));
  EXPECT_EQ(f.Outcome().Failures(), 0);
}

// Positions of the first bone, animation and sequence records of an image.
int64_t FirstBone(const std::vector<uint8_t>& mdl) {
  return test::Peek<int32_t>(mdl, offsetof(StudioHeader, boneOffset));
}
int64_t FirstAnimation(const std::vector<uint8_t>& mdl) {
  return test::Peek<int32_t>(mdl, offsetof(StudioHeader, animationOffset));
}
int64_t FirstSequence(const std::vector<uint8_t>& mdl) {
  return test::Peek<int32_t>(mdl, offsetof(StudioHeader, sequenceOffset));
}

TEST(QcIkRules, DamagedTablesAreReportedAndTheRestWritten) {
  using Damage = void (*)(std::vector<uint8_t>&);
  struct Case {
    Damage damage;
    std::string logged;
    std::string stillWritten;
  } cases[] = {
      {[](std::vector<uint8_t>& m) {
         test::Patch<int32_t>(m, FirstBone(m) + 216 + offsetof(BoneRecord, procOffset), 0x7fff0000);
       },
       "bone \"tail\": model file: jiggle bone rule at offset", "$sequence idle"},
      {[](std::vector<uint8_t>& m) {
         test::Patch<int32_t>(m, FirstAnimation(m) + offsetof(AnimationRecord, ikRuleCount),
                              1000000);
       },
       "model file: IK rule table of an animation (1000000 x 152 bytes)", "$sequence idle"},
      {[](std::vector<uint8_t>& m) {
         test::Patch<int32_t>(m, FirstAnimation(m) + offsetof(AnimationRecord, ikRuleOffset), 0);
       },
       "model file: animation \"@idle\" states 1 IK rules but no place for them", "$sequence idle"},
      {[](std::vector<uint8_t>& m) {
         test::Patch<int32_t>(m, FirstSequence(m) + offsetof(SequenceRecord, ikLockCount), 1000000);
       },
       "model file: IK lock table of a sequence (1000000 x 32 bytes)", " addlayer \"idle\""},
      {[](std::vector<uint8_t>& m) {
         test::Patch<int32_t>(m, FirstSequence(m) + offsetof(SequenceRecord, autoLayerCount), -3);
       },
       "model file: layer table of a sequence has a negative count (-3)", " iklock \"lfoot\""},
      {[](std::vector<uint8_t>& m) {
         test::Patch<int32_t>(m, FirstSequence(m) + offsetof(SequenceRecord, keyValueSize),
                              1000000);
       },
       "model file: key values of a sequence (1000000 x 1 bytes)", " addlayer \"idle\""},
      {[](std::vector<uint8_t>& m) {
         test::Patch<int32_t>(m, FirstAnimation(m) + offsetof(AnimationRecord, movementCount),
                              1000000);
       },
       "model file: movement table of an animation (1000000 x 44 bytes)", "$sequence idle"},
      {[](std::vector<uint8_t>& m) {
         test::Patch<int32_t>(m, offsetof(StudioHeader, ikAutoPlayLockOffset), -8);
       },
       "model file: IK autoplay lock table at offset -8", "$sequence idle"},
  };
  for (const Case& c : cases) {
    ModelDescription d = WithChains(11);
    d.bones[1].jiggle = Jiggle(kJiggleRigid);
    d.animations[0].ikRules = {{Rule(kIkRelease, 0, 0, 1, 1), ""}};
    d.sequences[0].ikLocks = {IkLockRecord{0, 1, 0, 0, {}}};
    d.sequences[0].layers = {AutoLayerRecord{0, 0, 0, 0, 0, 0, 0}};
    d.sequences[0].keyValues = "\"a\" \"b\"";
    d.ikAutoPlayLocks = {IkLockRecord{1, 1, 1, 0, {}}};
    DecompileFixture f(d, c.damage);
    ASSERT_TRUE(f.ok());
    const std::string qc = WrittenQc(f);
    EXPECT_THAT(f.Log(), HasSubstr(c.logged));
    EXPECT_EQ(f.Outcome().Failures(), 1) << c.logged << "\n" << f.Log();
    EXPECT_THAT(qc, HasSubstr(c.stillWritten)) << c.logged;
    EXPECT_THAT(qc, HasSubstr("$ikchain rhand")) << c.logged;
  }
}

TEST(QcMotion, ExtractedMotionIsPutBackIntoTheRootAndNamedOnTheAnimation) {
  // 11 frames whose root moved 100 along x, 50 along y and turned 90 degrees: frame 5 is half
  // way. The child follows its parent and is written as stored.
  ModelDescription d = TwoBones(11);
  d.bones[1].position = {1, 0, 0};
  d.animations[0].name = "walk";
  MovementRecord move{};
  move.endFrame = 10;
  move.motionFlags = kMotionLX | kMotionLY | kMotionLZR;
  move.position = {100, 50, 0};
  move.angle = 90;
  d.animations[0].movements = {move};
  DecompileFixture f(d, kDecompileExactFrames | kDecompileKeepRotations);
  ASSERT_TRUE(f.ok());
  const std::string qc = WrittenQc(f);
  EXPECT_THAT(qc, HasSubstr("$animation walk \"walk\" fps 30.000000 walkframe 10 LX LY LZR\r\n"));
  const std::string smd = f.Output("walk.smd");
  EXPECT_EQ(Between(smd, "time 0\r\n", "time 1\r\n"),
            Crlf("time 0\n  0 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
                 "  1 1.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n"));
  EXPECT_EQ(Between(smd, "time 5\r\n", "time 6\r\n"),
            Crlf("time 5\n  0 50.000000 25.000000 0.000000 0.000000 0.000000 0.785398\n"
                 "  1 1.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n"));
  EXPECT_THAT(smd, HasSubstr(Crlf("time 10\n  0 100.000000 50.000000 0.000000 0.000000 "
                                  "0.000000 1.570796\n")));
  EXPECT_EQ(f.Outcome().Failures(), 0);

  // Without exact frames frame k is at time k + 1 and the piece ends there, with its motion
  // counted from a frame before frame 0 (10, 5 and 9 degrees back), where time 0 stands without
  // motion: the compiler takes the motion out from time 0 and every frame comes back in place.
  DecompileFixture shifted(d, kDecompileKeepRotations);
  ASSERT_TRUE(shifted.ok());
  EXPECT_THAT(WrittenQc(shifted),
              HasSubstr("$animation walk \"walk\" fps 30.000000 walkframe 11 LX LY "
                        "LZR\r\n"));
  const std::string file = shifted.Output("walk.smd");
  EXPECT_EQ(Between(file, "time 0\r\n", "time 1\r\n"),
            Crlf("time 0\n  0 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
                 "  1 1.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n"));
  // (10, 5) turned by 9 degrees.
  EXPECT_EQ(Between(file, "time 1\r\n", "time 2\r\n"),
            Crlf("time 1\n  0 9.094711 6.502787 0.000000 0.000000 0.000000 0.157080\n"
                 "  1 1.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n"));
  EXPECT_THAT(file, HasSubstr(Crlf("time 11\n  0 100.041824 71.530655 0.000000 0.000000 "
                                   "0.000000 1.727876\n")));
}

TEST(QcMotion, PiecesFollowEachOtherAndTheLastHolds) {
  // Two pieces: 0..4 to x 40, then 4..10 to x 100; an inline animation takes the options on
  // its sequence.
  ModelDescription d = TwoBones(13);
  MovementRecord first{}, second{};
  first.endFrame = 4;
  first.motionFlags = second.motionFlags = kMotionLX;
  first.position = {40, 0, 0};
  second.endFrame = 10;
  second.position = {100, 0, 0};
  d.animations[0].movements = {first, second};
  DecompileFixture f(d, kDecompileExactFrames | kDecompileKeepRotations);
  ASSERT_TRUE(f.ok());
  EXPECT_THAT(WrittenQc(f),
              HasSubstr("$sequence idle \"idle\" fps 30.00 walkframe 4 LX walkframe 10 LX\r\n"));
  // Without exact frames frame k is at k + 1 in the file: each piece ends on its own pose.
  DecompileFixture shifted(d, kDecompileKeepRotations);
  ASSERT_TRUE(shifted.ok());
  EXPECT_THAT(WrittenQc(shifted),
              HasSubstr("$sequence idle \"idle\" fps 30.00 walkframe 5 LX walkframe 11 LX\r\n"));
  const std::string smd = f.Output("idle.smd");
  for (auto [frame, x] : {std::pair{2, "20.000000"}, std::pair{4, "40.000000"},
                          std::pair{7, "70.000000"}, std::pair{12, "100.000000"}}) {
    EXPECT_THAT(Between(smd, "time " + std::to_string(frame) + "\r\n", "  1 "),
                HasSubstr(std::string("  0 ") + x + " 0.000000 0.000000"))
        << frame;
  }
}

}  // namespace
}  // namespace kw
