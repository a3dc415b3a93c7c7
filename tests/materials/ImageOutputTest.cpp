// Where the TGA goes: never over the source (under any spelling of its name), a missing
// materialsrc folder made inside the game folder, and a save that replaces a link at the name
// instead of writing through it.
#include <gtest/gtest.h>

#include <filesystem>

#include "materials/ImageConversion.h"
#include "materials/ImageFiles.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {
namespace {

namespace fs = std::filesystem;
using test::RecordingPrompts;
using test::TempDir;

// The person's own 100 x 60 TGA inside the game's materialsrc folder: rescaled in place, it
// would lose its original pixels for good.
struct GameWithOwnTga {
  TempDir dir;
  std::string game = dir.File("game");
  std::string folder = game + "/materialsrc/props";
  std::string tga = folder + "/crate.tga";
  GameWithOwnTga() {
    fs::create_directories(folder);
    test::WriteImage(tga, 100, 60, 24, [](unsigned, unsigned) { return test::Uniform(5, 6, 7); });
  }
};

TEST(ConvertToTga, NeverWritesOverTheSourceNamedAnotherWay) {
  GameWithOwnTga fixture;
  const std::string& root = fixture.dir.str();
  fs::create_directory_symlink(fixture.game, root + "/linked-game");
  fs::create_hard_link(fixture.tga, root + "/crate.tga");
  const std::string original = test::ReadFile(fixture.tga);
  struct Case {
    const char* what;
    std::string source;
    std::string folder;
  } cases[] = {
      {"symlinked game folder", root + "/linked-game/materialsrc/props/crate.tga", fixture.folder},
      {"source through the link, folder by its name", fixture.tga,
       root + "/linked-game/materialsrc/props"},
      {"./ in the folder", fixture.tga, fixture.game + "/./materialsrc/props"},
      {".. in the source", fixture.folder + "/../props/crate.tga", fixture.folder},
      {"a hard link of the source", root + "/crate.tga", fixture.folder},
  };
  for (const Case& c : cases) {
    RecordingPrompts prompts;
    std::string log;
    EXPECT_EQ(ConvertToTga(prompts, c.source, c.folder, log), c.source) << c.what;
    EXPECT_EQ(log, "WARNING, Source and destination files are the same, file is not checked\r\n")
        << c.what;
    EXPECT_TRUE(prompts.prompts.empty()) << c.what;
    EXPECT_EQ(test::ReadFile(fixture.tga), original) << c.what;
  }
  EXPECT_EQ(test::LoadedImage(fixture.tga).Facts().width, 100u);
}

// The alpha source is read before the TGA is written; were it the TGA itself, the person's mask
// would be replaced by the conversion's output.
TEST(ConvertToTgaWithAlpha, RefusesAnAlphaSourceThatIsTheTgaToBeWritten) {
  GameWithOwnTga fixture;
  std::string base = fixture.dir.File("crate.png");
  test::WriteImage(base, 8, 8, 24, [](unsigned, unsigned) { return test::Uniform(1, 1, 1); });
  const std::string original = test::ReadFile(fixture.tga);
  RecordingPrompts prompts;
  std::string log;

  EXPECT_EQ(ConvertToTgaWithAlpha(prompts, base, fixture.tga, fixture.folder, log), "");

  EXPECT_EQ(test::ReadFile(fixture.tga), original);
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_NE(prompts.prompts[0].text.find("is the TGA to be written"), std::string::npos);
  EXPECT_NE(log.find("ERROR: The alpha source " + fixture.tga + " is the TGA to be written"),
            std::string::npos);
}

TEST(ConvertToTga, MakesAMissingMaterialsrcFolderInsideTheGameFolder) {
  TempDir dir;
  std::string game = dir.File("game");
  fs::create_directories(game);  // a fresh game folder: no materialsrc yet
  std::string source = dir.File("wood.png");
  test::WriteImage(source, 8, 8, 24, [](unsigned, unsigned) { return test::Uniform(1, 2, 3); });
  std::string folder = game + "/materialsrc/models/props";
  RecordingPrompts prompts;
  std::string log;

  std::string tga = ConvertToTga(prompts, source, folder, log);

  EXPECT_EQ(tga, folder + "/wood.tga");
  EXPECT_TRUE(test::LoadedImage(tga).Facts().loaded);
  EXPECT_EQ(log, "Converting wood.png from PNG to TGA\r\nCreating folder " + folder + "\r\n");
  EXPECT_TRUE(prompts.prompts.empty());

  // The second map of the row finds the folder made.
  std::string again;
  ConvertToTga(prompts, source, folder, again);
  EXPECT_EQ(again, "Converting wood.png from PNG to TGA\r\n");
}

// A link planted at the TGA's name is replaced by the new file; its target stays as it was,
// and no temporary file is left beside the TGA.
TEST(ConvertToTga, ReplacesALinkAtTheNameInsteadOfWritingThroughIt) {
  TempDir dir;
  fs::create_directories(dir.path() / "out");
  std::string outside = dir.Write("outside.txt", "keep me");
  fs::create_symlink(outside, dir.File("out/wood.tga"));
  std::string source = dir.File("wood.png");
  test::WriteImage(source, 8, 8, 24, [](unsigned, unsigned) { return test::Uniform(1, 2, 3); });
  RecordingPrompts prompts;
  std::string log;

  std::string tga = ConvertToTga(prompts, source, dir.File("out"), log);

  EXPECT_EQ(tga, dir.File("out/wood.tga"));
  EXPECT_EQ(test::ReadFile(outside), "keep me");
  EXPECT_FALSE(fs::is_symlink(tga));
  EXPECT_TRUE(test::LoadedImage(tga).Facts().loaded);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "out"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kw
