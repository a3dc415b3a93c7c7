// Entry patterns: `*` within a folder, `**` across folders, `?`, any letter case, a plain name
// taking its folder's contents.
#include <gtest/gtest.h>

#include "archives/EntryGlob.h"

namespace kw {
namespace {

struct GlobCase {
  const char* pattern;
  const char* path;
  bool matches;
};

TEST(EntryGlob, MatchesByFolderParts) {
  const GlobCase cases[] = {
      {"models/props_c17/*", "models/props_c17/oildrum001.mdl", true},
      {"models/props_c17/*", "models/props_c17/sub/oildrum001.mdl", false},
      {"models/props_c17/*", "models/props_c17x/a.mdl", false},
      {"models/*/*.mdl", "models/props_c17/a.mdl", true},
      {"models/*.mdl", "models/props_c17/a.mdl", false},
      {"models/**/*.mdl", "models/a.mdl", true},
      {"models/**/*.mdl", "models/props_c17/deep/er/a.mdl", true},
      {"models/**/*.mdl", "models/props_c17/a.vvd", false},
      {"**/*.vmt", "materials/models/crate.vmt", true},
      {"**", "anything/at/all", true},
      {"MODELS/Props_C17/*.MDL", "models/props_c17/oildrum001.mdl", true},
      {"models/props_c17/oildrum00?.mdl", "models/props_c17/oildrum001.mdl", true},
      {"models/props_c17/oildrum00?.mdl", "models/props_c17/oildrum0010.mdl", false},
      {"models/*drum*", "models/oildrum001.mdl", true},
      {"models/*d*m*1.mdl", "models/oildrum001.mdl", true},
      {"models/*d*m*2.mdl", "models/oildrum001.mdl", false},
      {"*", "readme", true},
      {"*", "models/a.mdl", false},
      // A plain name: the file itself, or everything below the folder.
      {"models/props_c17", "models/props_c17/a.mdl", true},
      {"models/props_c17", "models/props_c17/sub/a.mdl", true},
      {"models/props_c17", "models/props_c17.mdl", false},
      {"models/a.mdl", "models/a.mdl", true},
      {"models/", "models/a.mdl", true},
      {"/models/a.mdl", "models/a.mdl", true},
      {"models\\a.mdl", "models/a.mdl", true},
      {"", "models/a.mdl", false},
  };
  for (const GlobCase& c : cases)
    EXPECT_EQ(GlobMatches(c.pattern, c.path), c.matches) << c.pattern << " / " << c.path;
}

TEST(EntryGlob, SelectsInArchiveOrderAndNamesPatternsThatTookNothing) {
  std::vector<ArchiveEntry> entries(4);
  entries[0].path = "models/b.mdl";
  entries[1].path = "materials/a.vmt";
  entries[2].path = "models/a.mdl";
  entries[3].path = "sound/a.wav";
  const EntrySelection some = SelectEntries(entries, {"models/*", "**/*.vmt", "maps/*"});
  EXPECT_EQ(some.entries, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(some.unmatched, (std::vector<std::string>{"maps/*"}));
  const EntrySelection all = SelectEntries(entries, {});
  EXPECT_EQ(all.entries.size(), 4u);
  EXPECT_TRUE(all.unmatched.empty());
}

}  // namespace
}  // namespace kw
