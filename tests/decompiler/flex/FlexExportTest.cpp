// The flex export through a decompile job: the flexfile block and its VTA, eyeballs, eyelids,
// mouths, controllers and rules, over models built by the test model writer.
#include <gtest/gtest.h>

#include "decompiler/job/DecompileRun.h"

namespace kw::test {
namespace {

MdlFlexOp Controller(int i) {
  return {.op = kFlexOpFetchController, .index = i};
}
MdlFlexOp Constant(float v) {
  return {.op = kFlexOpConstant, .value = v};
}
MdlFlexOp Multiply() {
  return {.op = kFlexOpMultiply};
}

// The lids (descriptors 0 and 1) and the descriptors with mesh flexes (2 with its pair 3, and 4)
// get frames. Descriptors 5 and 6 have rules but no shape, so they are expected as localvar lines.
// Rules, mouths, flexes and lids refer to these tables by index, so inserting an entry in the
// middle changes what they mean.
ModelDescription FlexedFace() {
  ModelDescription d;
  Matrix3x4f poseToBone = kIdentity3x4;
  // The translation column undoes the bone position {1, 2, 3} given below, so the two have to
  // change together.
  poseToBone.m[0][3] = -1;
  poseToBone.m[1][3] = -2;
  poseToBone.m[2][3] = -3;
  d.bones = {MdlBone{.name = "root", .position = {1, 2, 3}, .poseToBone = poseToBone},
             MdlBone{.name = "child", .parent = 0}};
  d.textures = {{"skin"}, {"iris"}};
  // "blink" is named like a controller but has no flex of its own.
  d.flexDescs = {"eye_lower", "eye_upper", "smileL", "smileR", "open", "helper", "blink"};
  // Controller(0) is jaw and Controller(1) is blink. The range of -1 to 2 makes it visible that
  // both limits are written from the record rather than taken as 0 and 1.
  d.flexControllers = {{.type = "default", .name = "jaw", .min = 0, .max = 1},
                       {.type = "eyelid", .name = "blink", .min = -1, .max = 2}};
  // Operations are in postfix order: for flex 4, push jaw, push 0.5, multiply gives "( jaw *
  // 0.500)". The flexes run 5, 4, 3, 6, so the expected text also shows that rules keep their
  // table order.
  d.flexRules = {{.flex = 5, .ops = {Controller(1)}},
                 {.flex = 4, .ops = {Controller(0), Constant(0.5f), Multiply()}},
                 {.flex = 3, .ops = {Controller(0)}},
                 {.flex = 6, .ops = {Controller(1)}}};
  d.mouths = {{.bone = 0, .forward = {0, 1, 0}, .flexDesc = 4}};
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}), MakeVertex({1, 0, 0}), MakeVertex({0, 1, 0})};
  mesh.triangles = {{0, 1, 2}};
  mesh.materialType = kMeshMaterialEyeball;  // the mesh of eyeball 0: its material is the eye's
  // The pair of descriptors 2 and 3, smileL and smileR, is expected as one flexpair "smile" with a
  // single frame. Deltas are offsets from the rest vertex: vertex 1 at (1, 0, 0) plus (1, 0, 0)
  // becomes (2, 0, 0) in the VTA.
  mesh.flexes = {{.flexDesc = 2, .flexPair = 3, .vertAnims = {{.index = 1, .delta = {1, 0, 0}}}},
                 {.flexDesc = 4, .vertAnims = {{.index = 2, .delta = {0, 0, 0.5f}}}}};
  MdlEyeball eye;
  eye.bone = 0;
  // The origin is relative to the bone: 0.5 + 1, 0 + 2 and 60 + 3 give the 1.500 2.000 63.000
  // expected in the QC. The radius of 1 is written as a diameter of 2.000, and the iris scale of
  // 0.5 as its reciprocal, 2.000.
  eye.origin = {0.5f, 0, 60};
  eye.radius = 1;
  eye.irisTexture = 1;
  eye.irisScale = 0.5f;
  // The targets come out in this order as lowerer, neutral and raiser. Their values differ, and
  // the lower lid's are negative, so a swap would show in the text.
  eye.upperTarget[0] = 0.1f, eye.upperTarget[1] = 0.2f, eye.upperTarget[2] = 0.3f;
  eye.lowerTarget[0] = -0.1f, eye.lowerTarget[1] = -0.2f, eye.lowerTarget[2] = -0.3f;
  eye.lowerLidFlexDesc = 0;
  eye.upperLidFlexDesc = 1;
  MdlModel model{.name = "face", .meshes = {mesh}, .eyeballs = {eye}};
  d.bodyParts = {MdlBodyPart{.name = "head", .models = {model}}};
  return d;
}

// Comparing the block as one string checks the order of its parts as well. The upper lid's line
// comes first although the lower lid holds the earlier frame. A leading % marks a descriptor,
// which is how "%blink =  blink" can set the descriptor from the controller of the same name.
TEST(FlexExport, WritesTheModelsFlexBlockInsideItsBraces) {
  DecompileRun run(FlexedFace());
  EXPECT_TRUE(run.result.Succeeded()) << run.Log();
  EXPECT_NE(
      run.Qc().find(Crlf(
          "$model \"head\" \"face.smd\" {\n"
          "     flexfile \"hollowcast_expressions.vta\" {\n"
          "          flexpair \"smile\" 1.0 frame 3\n"
          "          flex \"open\" frame 4\n"
          "     }\n"
          "     eyeball righteye root 1.500 2.000 63.000 skin 2.000  0.000 iris 2.000\n"
          "      eyelid  eye_upper \"hollowcast_expressions.vta\" lowerer 2 0.100000 neutral 0 "
          "0.200000 raiser 2 0.300000 split 0.1 eyeball righteye\n"
          "      eyelid  eye_lower \"hollowcast_expressions.vta\" lowerer 1 -0.100000 neutral 0 "
          "-0.200000 raiser 1 -0.300000  split 0.1 eyeball righteye\n"
          "     mouth 0 \"open\"  root 0.000 1.000 0.000\n"
          "     flexcontroller default \"range\" 0.000 1.000 jaw\n"
          "     flexcontroller eyelid \"range\" -1.000 2.000 blink\n"
          "    localvar helper\n"
          "    %helper =  blink\n"
          "    %open = ( jaw *  0.500)\n"
          "    %smileR =  jaw\n"
          "    localvar blink\n"
          "    %blink =  blink\n"
          "}\n\n")),
      std::string::npos)
      << run.Qc();
  EXPECT_NE(run.Log().find("Creating hollowcast_expressions.vta\r\n"), std::string::npos);
}

// The skeleton repeats the pose for times 0 to 4, the rest frame plus four shapes, although no
// bone moves. The rest frame lists the three vertices; later frames list just the moved ones, at
// absolute positions, so "open" puts vertex 2 at (0, 1, 0) + (0, 0, 0.5). The lids have no deltas
// here, so their frames are a bare time line.
TEST(FlexExport, WritesOneVtaFramePerFlex) {
  DecompileRun run(FlexedFace());
  std::string pose =
      "  0 1.000000 2.000000 3.000000 0.000000 0.000000 0.000000\n"
      "  1 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n";
  std::string skeleton;
  for (int t = 0; t <= 4; ++t) skeleton += "time " + std::to_string(t) + "\n" + pose;
  EXPECT_EQ(run.File("hollowcast_expressions.vta"),
            Crlf("version 1\nnodes\n  0 \"root\" -1\n  1 \"child\" 0\nend\nskeleton\n" + skeleton +
                 "end\nvertexanimation\ntime 0\n"
                 "    0 0.000000 0.000000 0.000000 0.000000 0.000000 1.000000\n"
                 "    1 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000\n"
                 "    2 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000\n"
                 "time 1 // eye_lower\n"
                 "time 2 // eye_upper\n"
                 "time 3 // smileL\n"
                 "    1 2.000000 0.000000 0.000000 0.000000 0.000000 1.000000\n"
                 "time 4 // open\n"
                 "    2 0.000000 1.000000 0.500000 0.000000 0.000000 1.000000\n"
                 "end\n"));
}

TEST(FlexExport, EyeballsWithoutFlexesGiveAnEmptyBlockAndRestFrameOnly) {
  ModelDescription d = FlexedFace();
  d.flexDescs.clear();
  d.flexRules.clear();
  d.mouths.clear();
  d.bodyParts[0].models[0].meshes[0].flexes.clear();
  MdlEyeball& eye = d.bodyParts[0].models[0].eyeballs[0];
  eye.lowerLidFlexDesc = -1;  // outside the (empty) table: no frame
  eye.upperLidFlexDesc = 7;
  DecompileRun run(d);
  std::string qc = run.Qc();
  EXPECT_NE(qc.find(Crlf("     flexfile \"hollowcast_expressions.vta\" {\n     }\n")),
            std::string::npos);
  EXPECT_NE(qc.find("upper_right \"hollowcast_expressions.vta\" lowerer 0 "), std::string::npos);
  EXPECT_NE(qc.find("lower_right \"hollowcast_expressions.vta\" lowerer 0 "), std::string::npos);
  // No flexes anywhere: the controllers are written all the same, the compiler keeps them.
  EXPECT_NE(qc.find("flexcontroller"), std::string::npos);
  std::string vta = run.File("hollowcast_expressions.vta");
  EXPECT_EQ(Between(vta, "skeleton", "end").find("time 1"), std::string::npos);
  EXPECT_NE(vta.find(Crlf("vertexanimation\ntime 0\n")), std::string::npos);
  EXPECT_EQ(vta.find("time 1"), std::string::npos);
}

TEST(FlexExport, LidDescriptorsWithoutFlexRecordsStillGetFrames) {
  ModelDescription d = FlexedFace();
  // Smile and open lose their frames with the mesh flexes, while the lids keep 1 and 2. The text
  // looked for runs straight from the second time line to "end", which rules out vertex lines and
  // a third frame.
  d.bodyParts[0].models[0].meshes[0].flexes.clear();
  DecompileRun run(d);
  std::string vta = run.File("hollowcast_expressions.vta");
  EXPECT_NE(vta.find(Crlf("time 1 // eye_lower\ntime 2 // eye_upper\nend\n")), std::string::npos)
      << vta;
}

TEST(FlexExport, SecondAndThirdEyeballsAreLeftEyes) {
  ModelDescription d = FlexedFace();
  auto& eyes = d.bodyParts[0].models[0].eyeballs;
  // The standard requires push_back to copy an element of its own vector correctly even when it
  // reallocates. The three eyeballs then take frames 1 and 2, 3 and 4, 5 and 6, so the last upper
  // lid has frame 6.
  eyes.push_back(eyes[0]);
  eyes.push_back(eyes[0]);
  DecompileRun run(d);
  std::string qc = run.Qc();
  size_t right = 0, left = 0;
  for (size_t at = 0; (at = qc.find("eyeball righteye root", at)) != std::string::npos; ++at)
    ++right;
  for (size_t at = 0; (at = qc.find("eyeball lefteye root", at)) != std::string::npos; ++at) {
    ++left;
    // The first "eyeball_" from this line on must continue with "l". If there were none, find
    // would give npos and compare would throw, which also fails the test.
    EXPECT_EQ(qc.compare(qc.find("eyeball_", at), 9, "eyeball_l"), 0);
  }
  EXPECT_EQ(right, 1u);
  EXPECT_EQ(left, 2u);
  // Two eyeballs sharing lid descriptors use up two frames each: the lids keep the last.
  EXPECT_NE(qc.find("eye_upper \"hollowcast_expressions.vta\" lowerer 6 "), std::string::npos)
      << qc;
}

TEST(FlexExport, EachFlexedModelWritesAVtaOfItsOwn) {
  ModelDescription d = FlexedFace();
  // This is a value copy, so clearing the hat's eyeballs and flexes leaves the face's own in
  // place. d.mouths is not cleared, so the description still has a mouth while the hat has no
  // shape to put in its block.
  MdlModel plain = d.bodyParts[0].models[0];
  plain.name = "hat";
  plain.eyeballs.clear();
  plain.meshes[0].flexes.clear();
  d.bodyParts.push_back(MdlBodyPart{.name = "hat", .models = {plain}});
  DecompileRun run(d);
  // The face's frames stay in the first file; the hat's block names a file of its own.
  EXPECT_NE(run.File("hollowcast_expressions.vta").find("time 4 // open"), std::string::npos);
  EXPECT_TRUE(run.Exists("hollowcast_expressions_2.vta"));
  EXPECT_NE(run.Qc().find(Crlf("$model \"hat\" \"hat.smd\" {\n"
                               "     flexfile \"hollowcast_expressions_2.vta\" {\n     }\n")),
            std::string::npos)
      << run.Qc();
}

TEST(FlexExport, ALidDescriptorWithMeshFlexesIsWrittenOnceAsItsEyelid) {
  // The lower lid's descriptor also has mesh flexes: a "flex" line of it as well made the
  // compiler define the flex twice. Its deltas go under the lid's own frame.
  ModelDescription d = FlexedFace();
  // Descriptor 0 is the lower lid, which already has frame 1. The delta moves vertex 0 from the
  // origin to (0, 0, 1), the position looked for in that frame.
  d.bodyParts[0].models[0].meshes[0].flexes.push_back(
      {.flexDesc = 0, .vertAnims = {{.index = 0, .delta = {0, 0, 1}}}});
  DecompileRun run(d);
  const std::string qc = run.Qc();
  EXPECT_EQ(qc.find("flex \"eye_lower\""), std::string::npos) << qc;
  EXPECT_NE(qc.find("eyelid  eye_lower \"hollowcast_expressions.vta\" lowerer 1 "),
            std::string::npos)
      << qc;
  EXPECT_NE(run.File("hollowcast_expressions.vta")
                .find(Crlf("time 1 // eye_lower\n    0 0.000000 0.000000 1.000000 ")),
            std::string::npos);
}

TEST(FlexExport, RulesWithMinMaxAndNegationAreWrittenAsFunctions) {
  // A real face's "%lower_lip_active = max(...)" came out as "Bad stack".
  ModelDescription d = FlexedFace();
  // The stack goes: jaw, blink; max( jaw, blink); its negation; then 1.000 on top; and min joins
  // the two that are left. Each result becomes an operand of the next step, which gives the
  // nesting in the expected line.
  d.flexRules = {{.flex = 5,
                  .ops = {Controller(0),
                          Controller(1),
                          {.op = kFlexOpMax},
                          {.op = kFlexOpNegate},
                          Constant(1),
                          {.op = kFlexOpMin}}}};
  DecompileRun run(d);
  EXPECT_NE(run.Qc().find(Crlf("    %helper =  min( -( max( jaw, blink)), 1.000)\n")),
            std::string::npos)
      << run.Qc();
}

TEST(FlexExport, TheDefaultDescriptorGetsItsDefaultFlexLine) {
  // The compiler makes descriptor "default" from the flex file's rest frame only when told to.
  ModelDescription d = FlexedFace();
  // Descriptor 5 has no shape in the face, so renaming it disturbs no frame number: "open" stays
  // at 4, and the added line refers to frame 0 without using up a new one.
  d.flexDescs[5] = "default";
  d.flexRules.clear();
  DecompileRun run(d);
  EXPECT_NE(run.Qc().find(Crlf("          flex \"open\" frame 4\n"
                               "          defaultflex frame 0\n     }\n")),
            std::string::npos)
      << run.Qc();
}

TEST(FlexExport, FlexesWithoutEyesOrMouthsAreKept) {
  // A face with no eyeball and no mouth still has its flexes, controllers and rules.
  ModelDescription d = FlexedFace();
  d.mouths.clear();
  // With no eyeballs there are no lids to take frames 1 and 2, so the numbering starts with the
  // mesh flexes: smile gets 1 and open gets 2.
  d.bodyParts[0].models[0].eyeballs.clear();
  DecompileRun run(d);
  const std::string qc = run.Qc();
  EXPECT_NE(qc.find(Crlf("$model \"head\" \"face.smd\" {\n"
                         "     flexfile \"hollowcast_expressions.vta\" {\n"
                         "          flexpair \"smile\" 1.0 frame 1\n"
                         "          flex \"open\" frame 2\n     }\n")),
            std::string::npos)
      << qc;
  EXPECT_NE(qc.find("     flexcontroller default \"range\" 0.000 1.000 jaw\r\n"),
            std::string::npos);
  EXPECT_NE(qc.find("    %open = ( jaw *  0.500)\r\n"), std::string::npos);
  EXPECT_NE(run.File("hollowcast_expressions.vta").find("time 2 // open"), std::string::npos);
}

TEST(FlexExport, AFlexFileThatCannotBeCreatedLeavesOutControllers) {
  DecompileRun run;
  run.Write(FlexedFace());
  std::filesystem::create_directories(run.OutPath("hollowcast_expressions.vta"));
  run.Run();
  EXPECT_NE(run.Log().find("Unable to open hollowcast_expressions.vta\r\n"), std::string::npos);
  EXPECT_NE(run.Qc().find("eyeball righteye"), std::string::npos);
  EXPECT_EQ(run.Qc().find("flexcontroller"), std::string::npos);
  // The failure costs the flex data but does not stop the job: the eyeball is still written and
  // the job runs to its end.
  EXPECT_TRUE(run.result.completed);
}

TEST(FlexExport, LidsThatAreTheCompilersStandInGetNoLines) {
  // An eyeball compiled without eyelid lines has both lids on the compiler's "dummy_eyelid".
  struct Case {
    const char* what;
    int32_t upper, lower;  // descriptors: 0 "dummy_eyelid", 1 "eye_upper", 2 "eye_lower"
    bool upperLine, lowerLine;
  };
  const Case cases[] = {
      {"both lids the stand-in", 0, 0, false, false},
      {"lids of the model's own", 1, 2, true, true},
      {"an upper lid of its own", 1, 0, true, false},
  };
  for (const Case& c : cases) {
    ModelDescription d = FlexedFace();
    d.flexDescs = {"dummy_eyelid", "eye_upper", "eye_lower"};
    d.flexRules.clear();
    d.mouths.clear();
    d.bodyParts[0].models[0].meshes[0].flexes.clear();
    MdlEyeball& eye = d.bodyParts[0].models[0].eyeballs[0];
    eye.upperLidFlexDesc = c.upper;
    eye.lowerLidFlexDesc = c.lower;
    DecompileRun run(d);
    const std::string qc = run.Qc();
    EXPECT_NE(qc.find("     eyeball righteye root "), std::string::npos) << c.what;
    EXPECT_EQ(qc.find("dummy_eyelid"), std::string::npos) << c.what << "\n" << qc;
    EXPECT_EQ(qc.find("eyelid  eye_upper "), c.upperLine ? qc.find("eyelid  ") : std::string::npos)
        << c.what;
    EXPECT_EQ(qc.find("eyelid  eye_lower ") != std::string::npos, c.lowerLine) << c.what;
    // The stand-in gets no frame of the flex file either.
    EXPECT_EQ(run.File("hollowcast_expressions.vta").find("// dummy_eyelid"), std::string::npos)
        << c.what;
  }
}

TEST(FlexExport, ControllersOfAModelWithoutFlexesAreWrittenOnce) {
  // No eyes, mouths or flexes: the first "$model" gets a block of the controllers and their
  // rules alone, the second none; a rule of a name with no flex is declared.
  ModelDescription d = FlexedFace();
  d.mouths.clear();
  MdlModel& face = d.bodyParts[0].models[0];
  face.eyeballs.clear();
  face.meshes[0].flexes.clear();
  face.meshes[0].materialType = 0;
  MdlBodyPart other = d.bodyParts[0];
  other.name = "hat";
  other.models[0].name = "hat";
  d.bodyParts.push_back(other);
  d.flexRules = {{.flex = 6, .ops = {Controller(1)}}};
  DecompileRun run(d);
  const std::string qc = run.Qc();
  EXPECT_NE(qc.find(Crlf("$model \"head\" \"face.smd\" {\n"
                         "     flexcontroller default \"range\" 0.000 1.000 jaw\n"
                         "     flexcontroller eyelid \"range\" -1.000 2.000 blink\n"
                         "    localvar blink\n"
                         "    %blink =  blink\n"
                         "}\n\n$model \"hat\" \"hat.smd\"\n\n")),
            std::string::npos)
      << qc;
  EXPECT_EQ(qc.find("flexfile"), std::string::npos);
  EXPECT_FALSE(run.Exists("hollowcast_expressions.vta"));
}

}  // namespace
}  // namespace kw::test
