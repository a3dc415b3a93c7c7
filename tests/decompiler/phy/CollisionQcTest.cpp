// The QC block of a collision model: "$collisionjoints" for a ragdoll and "$collisionmodel" for
// a prop, in the syntax the model compiler accepts (checked against it by the opt-in test),
// with every value of the text section given back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhyFixtures.h"
#include "decompiler/phy/CollisionQc.h"
#include "decompiler/phy/CollisionSmd.h"
#include "decompiler/phy/PhyReader.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

CollisionModel Load(const PhyDescription& d) {
  Result<CollisionModel> m = LoadCollisionModel(BuildPhyImage(d));
  EXPECT_TRUE(m) << m.error();
  return m ? *m : CollisionModel{};
}

std::string Block(const PhyDescription& d, const std::string& surfaceProp = "flesh") {
  return CollisionQcBlock(Load(d), CollisionQcOptions{.modelSurfaceProp = surfaceProp});
}

TEST(CollisionQc, ARagdollGivesItsJointsBlock) {
  EXPECT_EQ(Block(TwoSolidRagdoll()),
            "$jointsurfaceprop \"spine\" \"metal\"\n"
            "$collisionjoints \"hollowcast_physics.smd\" {\n"
            "\t$mass 30.000000\n"
            "\t$inertia 3.000000\n"
            "\t$damping 0.100000\n"
            "\t$rotdamping 0.500000\n"
            "\t$rootbone \"pelvis\"\n"
            "\t$jointrotdamping \"spine\" 0.750000\n"
            "\t$jointmassbias \"spine\" 2.000000\n"
            "\t$jointconstrain \"spine\" x limit -10.000000 20.000000 0.500000\n"
            "\t$jointconstrain \"spine\" y free\n"
            "\t$jointconstrain \"spine\" z fixed\n"
            "\t$noselfcollisions\n"
            "}\n");
}

TEST(CollisionQc, APropGivesItsModelBlock) {
  EXPECT_EQ(Block(OneSolidProp(2), "metal"),
            "$collisionmodel \"hollowcast_physics.smd\" {\n"
            "\t$mass 37.500000\n"
            "\t$inertia 1.000000\n"
            "\t$damping 0.000000\n"
            "\t$rotdamping 0.000000\n"
            "\t$concave\n"
            "\t$maxconvexpieces 2\n"
            "}\n");
}

// The compiler stores a fifth of the friction, -360..360 for a free axis and zeros for a fixed
// one; an axis the file leaves out gets no line.
TEST(CollisionQc, EachAxisLimitIsGivenBackInTheFormThatStoresIt) {
  struct Case {
    const char* stored;  // the x axis lines of the constraint
    const char* line;    // the "$jointconstrain" line expected, or "" for none
  };
  const Case cases[] = {
      {"\"xmin\" \"-10\" \"xmax\" \"20\" \"xfriction\" \"0.1\"",
       " x limit -10.000000 20.000000 0.500000"},
      {"\"xmin\" \"-360\" \"xmax\" \"360\" \"xfriction\" \"0.2\"", " x free"},
      {"\"xmin\" \"0\" \"xmax\" \"0\" \"xfriction\" \"0\"", " x fixed"},
      {"\"xmin\" \"0\" \"xmax\" \"0\" \"xfriction\" \"0.2\"",
       " x limit 0.000000 0.000000 1.000000"},
      {"\"xmin\" \"-360\" \"xmax\" \"360\" \"xfriction\" \"0\"",
       " x limit -360.000000 360.000000 0.000000"},
      {"", ""},
  };
  for (const Case& c : cases) {
    PhyDescription d = TwoSolidRagdoll();
    d.text =
        "solid { \"index\" \"0\" \"name\" \"pelvis\" }\nsolid { \"index\" \"1\" \"name\" "
        "\"spine\" }\nragdollconstraint { \"parent\" \"0\" \"child\" \"1\" " +
        std::string(c.stored) + " }\n";
    std::string block = Block(d);
    if (*c.line) {
      EXPECT_THAT(block, HasSubstr("\t$jointconstrain \"spine\"" + std::string(c.line) + "\n"))
          << c.stored;
    } else {
      EXPECT_THAT(block, Not(HasSubstr("$jointconstrain"))) << block;
    }
  }
}

TEST(CollisionQc, CollisionPairsMergesAndOtherTextAreGivenBack) {
  PhyDescription d = TwoSolidRagdoll();
  std::string text = kTwoSolidText;
  text.insert(text.rfind('}'), "\"jointmerge\" \"pelvis,spine\"\n\"concave\" \"1\"\n");
  d.text = text +
           "collisionrules {\n\"collisionpair\" \"1,0\"\n\"newrule\" \"3\"\n}\n"
           "break {\n\"model\" \"gibs/a\"\n}\n";
  std::string block = Block(d);
  EXPECT_THAT(block, HasSubstr("\t$jointcollide \"spine\" \"pelvis\"\n"));
  EXPECT_THAT(block, HasSubstr("\t$jointmerge \"pelvis\" \"spine\"\n"));
  EXPECT_THAT(block, HasSubstr("\t$concave\n\t$maxconvexpieces 1\n"));
  EXPECT_THAT(block, HasSubstr("\t// collisionrules: \"newrule\" \"3\"\n"));
  EXPECT_THAT(block,
              HasSubstr("}\n$collisiontext {\n\tbreak {\n\t\t\"model\" \"gibs/a\"\n\t}\n}\n"));
}

// Values shared by every solid are given once; a joint's own value only where it differs.
TEST(CollisionQc, JointValuesOnlyWhereTheyDiffer) {
  PhyDescription d = TwoSolidRagdoll();
  d.text =
      "solid { \"index\" \"0\" \"name\" \"pelvis\" \"inertia\" \"2\" \"damping\" \"0.1\" }\n"
      "solid { \"index\" \"1\" \"name\" \"spine\" \"inertia\" \"4.5\" \"damping\" \"0.1\" }\n";
  std::string block = Block(d);
  EXPECT_THAT(block, HasSubstr("\t$inertia 2.000000\n\t$damping 0.100000\n"));
  EXPECT_THAT(block, HasSubstr("\t$jointinertia \"spine\" 4.500000\n"));
  EXPECT_THAT(block, Not(HasSubstr("$jointdamping")));
  EXPECT_THAT(block, Not(HasSubstr("$jointmassbias")));
  EXPECT_THAT(block, Not(HasSubstr("$mass")));  // no mass at all: the compiler's own is kept
}

}  // namespace
}  // namespace kw::test

namespace kw::test {
namespace {

// What a prop's text can hold that changes how it is given back: the block, where its one solid
// is written from, and the SMD's file (which names the solid when the compiler builds it).
TEST(CollisionQc, APropsRootNameEditBlocksAndSolidNameAreReadAsTheCompilerWrote) {
  const std::string solid =
      "solid {\n\"index\" \"0\"\n\"name\" \"physics\"\n\"mass\" \"15.000000\"\n}\n";
  struct Case {
    const char* what;
    std::string text;
    const char* command;   // "$collisionmodel" or "$collisionjoints"
    const char* mass;      // the "$mass" line
    const char* smd;       // CollisionSmdFileFor
    const char* passedOn;  // in "$collisiontext", or "" for none
  };
  const Case cases[] = {
      {"a blank root name", solid + "editparams {\n\"rootname\" \" \"\n\"totalmass\" \"15\"\n}\n",
       "$collisionmodel", "\t$mass 15.000000\n", "physics.smd", ""},
      {"an empty root name", solid + "editparams {\n\"rootname\" \"\"\n\"totalmass\" \"15\"\n}\n",
       "$collisionmodel", "\t$mass 15.000000\n", "physics.smd", ""},
      {"a root bone", solid + "editparams {\n\"rootname\" \"body\"\n\"totalmass\" \"15\"\n}\n",
       "$collisionjoints", "\t$mass 15.000000\n", kCollisionSmdName, ""},
      {"a second edit block from the text",
       solid + "editparams {\n\"rootname\" \"\"\n\"totalmass\" \"15\"\n}\n"
               "editparams {\"totalmass\" \"90\" }\n",
       "$collisionmodel", "\t$mass 15.000000\n", "physics.smd",
       "$collisiontext {\n\teditparams {\n\t\t\"totalmass\" \"90\"\n\t}\n}\n"},
      {"a solid name that is no file name",
       "solid {\n\"index\" \"0\"\n\"name\" \"a/../b\"\n\"mass\" \"15\"\n}\n", "$collisionmodel",
       "\t$mass 15.000000\n", kCollisionSmdName, ""},
      {"a solid name of words",
       "solid {\n\"index\" \"0\"\n\"name\" \"copy of box\"\n\"mass\" \"15\"\n}\n",
       "$collisionmodel", "\t$mass 15.000000\n", "copy of box.smd", ""},
      {"a solid name ending in a blank",
       "solid {\n\"index\" \"0\"\n\"name\" \"box \"\n\"mass\" \"15\"\n}\n", "$collisionmodel",
       "\t$mass 15.000000\n", kCollisionSmdName, ""},
      {"a solid without a name", "solid {\n\"index\" \"0\"\n\"mass\" \"15\"\n}\n",
       "$collisionmodel", "\t$mass 15.000000\n", kCollisionSmdName, ""},
  };
  for (const Case& c : cases) {
    PhyDescription d = OneSolidProp(1);
    d.text = c.text;
    const CollisionModel model = Load(d);
    const std::string block = Block(d);
    EXPECT_THAT(block, HasSubstr(std::string(c.command) + " \"hollowcast_physics.smd\" {\n"))
        << c.what << "\n"
        << block;
    EXPECT_THAT(block, HasSubstr(c.mass)) << c.what << "\n" << block;
    EXPECT_EQ(block.find("$rootbone \" \""), std::string::npos) << c.what;
    EXPECT_EQ(CollisionSmdFileFor(model), c.smd) << c.what;
    if (*c.passedOn) {
      EXPECT_THAT(block, HasSubstr(c.passedOn)) << c.what << "\n" << block;
    } else {
      EXPECT_THAT(block, Not(HasSubstr("$collisiontext"))) << c.what;
    }
  }
}

TEST(CollisionSmd, APropWithABlankRootIsWrittenTurnedBackFromPropSpace) {
  PhyDescription d = OneSolidProp(1);  // a box from (0, 0, 0) to (4, 2, 3)
  d.text =
      "solid {\n\"index\" \"0\"\n\"name\" \"physics\"\n}\neditparams {\n\"rootname\" \" \"\n}\n";
  const CollisionSmd smd = BuildCollisionSmd(Load(d), {CollisionBone{"static_prop", -1, {}, {}}});
  EXPECT_TRUE(smd.notes.empty());
  // Turned back, x = y and y = -x: the box reaches y = -4, which the stored box never does.
  EXPECT_THAT(smd.text, HasSubstr("0 2.000000 -4.000000 3.000000"));
}

}  // namespace
}  // namespace kw::test
