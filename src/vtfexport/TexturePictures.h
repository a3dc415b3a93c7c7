// What the texture pictures of the pages are made from, off the window's thread: textures read
// once and kept by file identity and time (a file written anew is read anew), and the view of
// one channel of a decoded image.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "common/Result.h"
#include "textures/Images.h"
#include "textures/VtfTexture.h"

namespace kw {

enum class PictureChannel { All, Red, Green, Blue, Alpha };

// All: the image as it is (its alpha kept for a checkerboard behind); a single channel: that
// channel as grey, opaque.
vtf::RgbaImage ChannelView(const vtf::RgbaImage& image, PictureChannel channel);

// Textures by path, checked against the file's size and modification time at every Get, the
// few most recently used kept. Safe to use from several threads.
class TextureCache {
 public:
  explicit TextureCache(size_t capacity = 8) : capacity_(capacity) {}

  // The texture (a .vmt gives its $basetexture's); read again when the file changed.
  Result<std::shared_ptr<const vtf::VtfTexture>> Get(const std::string& path);
  // How many reads of files Get has made: a test's view of the cache.
  uint64_t reads() const;

 private:
  struct Entry {
    std::string path;
    uint64_t size = 0;
    int64_t modified = 0;
    std::shared_ptr<const vtf::VtfTexture> texture;
  };
  mutable std::mutex lock_;
  std::list<Entry> entries_;  // most recent first
  size_t capacity_;
  uint64_t reads_ = 0;
};

}  // namespace kw
