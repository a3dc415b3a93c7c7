// The names an extraction refuses, and the clashes between entries.
#include <gtest/gtest.h>

#include "archives/EntryNames.h"

namespace kw {
namespace {

struct NameCase {
  const char* path;
  bool safe;
};

TEST(EntryNames, RefusesWhatWouldLeaveTheFolderOrNameADevice) {
  const NameCase cases[] = {
      {"models/props_c17/oildrum001.mdl", true},
      {"readme", true},
      {"models/..hidden/a.mdl", true},
      {"models/a..b.mdl", true},
      {"models/console.mdl", true},
      {"models/com10.mdl", true},
      {"../outside.mdl", false},
      {"models/../../outside.mdl", false},
      {"models/..", false},
      {"./a.mdl", false},
      {"/etc/passwd", false},
      {"C:/Windows/system.ini", false},
      {"c:relative.mdl", false},
      {"models\\..\\..\\x.mdl", false},
      {"models//a.mdl", false},
      {"models/", false},
      {"", false},
      {"models/nul", false},
      {"models/NUL.mdl", false},
      {"aux/a.mdl", false},
      {"models/com1.vvd", false},
      {"models/LPT9", false},
      {"models/con .txt", false},
      {"models/conin$", false},
      {"models/com\xc2\xb9.txt", false},
      {"models/a.mdl.", false},
      {"models/a.mdl ", false},
      {"models/a:stream", false},
      {"models/a\x01.mdl", false},
      {"models/what?.mdl", false},
      {"models/a|b.mdl", false},
  };
  for (const NameCase& c : cases) {
    const std::string reason = UnsafeEntryReason(c.path);
    EXPECT_EQ(reason.empty(), c.safe) << c.path << ": " << reason;
  }
  EXPECT_FALSE(UnsafeEntryReason(std::string(256, 'a')).empty());
  EXPECT_TRUE(UnsafeEntryReason(std::string(255, 'a')).empty());
}

std::vector<ArchiveEntry> Entries(std::initializer_list<const char*> paths) {
  std::vector<ArchiveEntry> entries;
  for (const char* path : paths) entries.push_back(ArchiveEntry{path});
  return entries;
}

std::vector<size_t> ConflictingEntries(const std::vector<ArchiveEntry>& entries) {
  std::vector<size_t> all(entries.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  std::vector<size_t> found;
  for (const NameConflict& c : FindNameConflicts(entries, all)) found.push_back(c.entry);
  std::sort(found.begin(), found.end());
  return found;
}

TEST(EntryNames, ClashesNameEveryEntryInvolved) {
  struct ClashCase {
    std::vector<ArchiveEntry> entries;
    std::vector<size_t> clashing;
  };
  const ClashCase cases[] = {
      {Entries({"models/a.mdl", "models/b.mdl"}), {}},
      {Entries({"models/A.mdl", "models/a.mdl", "models/b.mdl"}), {0, 1}},
      {Entries({"Models/a.mdl", "models/a.mdl", "MODELS/A.MDL"}), {0, 1, 2}},
      {Entries({"models/a.mdl", "models/a.mdl"}), {0, 1}},
      {Entries({"models/a", "models/a/b.mdl"}), {0}},
      {Entries({"models/A/b.mdl", "models/a"}), {1}},
      {Entries({"models/a/b.mdl", "models/a/c.mdl"}), {}},
  };
  for (const ClashCase& c : cases) EXPECT_EQ(ConflictingEntries(c.entries), c.clashing);
}

}  // namespace
}  // namespace kw
