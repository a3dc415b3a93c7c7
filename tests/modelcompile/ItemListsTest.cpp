// ModelItemLists: order, exact find by the first text field, removal by index, stable records.
#include <gtest/gtest.h>

#include "modelcompile/ModelProject.h"

namespace kw::test {
namespace {

// Find compares the whole string with its case and returns the index of the lowest match, or -1.
// "li" fails as a mere prefix, and "lid" gives 1 although index 2 matches too.
TEST(ItemListsTest, FindIsExactAndReturnsTheFirstMatch) {
  ModelItemLists lists;
  lists.attachments.Append({"Lid", "b1", "0 0 0", "0 0 0"});
  lists.attachments.Append({"lid", "b2", "0 0 0", "0 0 0"});
  lists.attachments.Append({"lid", "b3", "0 0 0", "0 0 0"});
  EXPECT_EQ(lists.attachments.Find("lid"), 1);
  EXPECT_EQ(lists.attachments.Find("Lid"), 0);
  EXPECT_EQ(lists.attachments.Find("LID"), -1);
  EXPECT_EQ(lists.attachments.Find("li"), -1);

  lists.gibs.Append({"g.mdl", "1", "2"});
  lists.lods.Append({"lod1.smd", "10"});
  lists.skins.Append("red");
  lists.extraCommands.Append("$origin 0 0 0");
  EXPECT_EQ(lists.gibs.Find("g.mdl"), 0);
  EXPECT_EQ(lists.lods.Find("10"), -1);  // the distance is not the first field
  EXPECT_EQ(lists.lods.Find("lod1.smd"), 0);
  EXPECT_EQ(lists.skins.Find("red"), 0);
  EXPECT_EQ(lists.extraCommands.Find("$origin 0 0 0"), 0);
}

TEST(ItemListsTest, SequencesAreFoundAsRecords) {
  ModelItemLists lists;
  SequenceItem first;
  first.name = "idle";
  first.smdFile = "a.smd";
  SequenceItem second = first;
  // The two records share a name and differ only in the file, so the file shows which of them the
  // lookup returned.
  second.smdFile = "b.smd";
  lists.sequences.Append(first);
  lists.sequences.Append(second);
  SequenceItem* found = lists.FindSequence("idle");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->smdFile, "a.smd");
  EXPECT_EQ(lists.FindSequence("Idle"), nullptr);
}

TEST(ItemListsTest, RemoveByIndexKeepsOrderAndOtherRecords) {
  ItemList<std::string> skins;
  skins.Append("a");
  // The reference is held across a later Append and the removal of the record before it. Storage
  // that moves its elements, such as a plain vector of strings, would leave it dangling.
  std::string& b = skins.Append("b");
  skins.Append("c");
  skins.RemoveAt(0);
  skins.RemoveAt(5);   // out of range: nothing
  // Indexes are signed, so the -1 that Find gives for no match can be passed on without effect.
  skins.RemoveAt(-1);  // nothing either
  ASSERT_EQ(skins.Count(), 2u);
  EXPECT_EQ(skins.At(0), "b");
  EXPECT_EQ(skins.At(1), "c");
  EXPECT_EQ(&b, &skins.At(0));  // a record held by an open dialog stays valid
  skins.Clear();
  EXPECT_TRUE(skins.Empty());
}

TEST(ItemListsTest, NewRecordsHaveTheirDefaults) {
  SequenceItem sequence;
  // Exact comparison works here because 30.0 has an exact binary form.
  EXPECT_EQ(sequence.fps, 30.0);
  EXPECT_TRUE(sequence.smdFile.empty());
  AttachmentItem attachment;
  EXPECT_EQ(attachment.translation, "0 0 0");
  EXPECT_EQ(attachment.rotation, "0 0 0");
}

TEST(ItemListsTest, ClearAllEmptiesEveryList) {
  ModelItemLists lists;
  lists.sequences.Append({});
  lists.attachments.Append({});
  lists.gibs.Append({});
  lists.lods.Append({});
  lists.skins.Append("s");
  lists.extraCommands.Append("c");
  lists.ClearAll();
  // The counts are unsigned, so the sum is zero only when each list is empty; one forgotten in
  // ClearAll would leave it at 1.
  EXPECT_EQ(lists.sequences.Count() + lists.attachments.Count() + lists.gibs.Count() +
                lists.lods.Count() + lists.skins.Count() + lists.extraCommands.Count(),
            0u);
}

}  // namespace
}  // namespace kw::test
