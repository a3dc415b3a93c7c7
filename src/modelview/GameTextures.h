// Base textures from a game folder, as the game finds them: a material is
// materials/<folder><name>.vmt for each of the model's material folders, loose in the game folder
// first and then in its VPK archives (every `*_dir.vpk` there, in name order); its $basetexture
// names the .vtf, found the same way. The top mip of the first frame is decoded to 8 bits (wider
// formats tone-mapped). Pictures are kept by the file they came from and its modification time,
// shared by every provider of the process, so that a second view of a model reads nothing and a
// texture changed on disk is read again. Safe to call from several threads: the view asks from
// a worker, never from the GUI thread.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modelview/TextureProvider.h"

namespace kw {

class Archive;

class GameTextures : public TextureProvider {
 public:
  explicit GameTextures(std::string gameFolder);
  ~GameTextures() override;
  GameTextures(const GameTextures&) = delete;
  GameTextures& operator=(const GameTextures&) = delete;

  std::optional<TextureImage> BaseTexture(const std::string& material,
                                          const std::vector<std::string>& materialFolders) override;

 private:
  struct Place;
  struct GameArchive;
  std::optional<Place> Find(const std::string& relative);
  void OpenArchivesOnce();

  std::string game_;
  std::mutex mutex_;  // guards the archives' opening
  bool archivesOpened_ = false;
  std::vector<GameArchive> archives_;
};

// The value of $basetexture in a .vmt's text (any letter case, quoted or bare, `//` comments
// skipped); empty when there is none.
std::string VmtBaseTexture(std::string_view vmtText);

}  // namespace kw
