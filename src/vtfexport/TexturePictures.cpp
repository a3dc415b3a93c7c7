// The cache compares what the file system says of a file before it hands out a texture.
#include "vtfexport/TexturePictures.h"

#include <filesystem>

#include "textures/VtfReader.h"
#include "vtfexport/MaterialTexture.h"

namespace kw {

vtf::RgbaImage ChannelView(const vtf::RgbaImage& image, PictureChannel channel) {
  if (channel == PictureChannel::All) return image;
  vtf::RgbaImage view = image;
  const size_t c = static_cast<size_t>(channel) - 1;
  for (size_t i = 0; i + 3 < view.pixels.size(); i += 4) {
    uint8_t v = image.pixels[i + c];
    view.pixels[i] = v;
    view.pixels[i + 1] = v;
    view.pixels[i + 2] = v;
    view.pixels[i + 3] = 255;
  }
  return view;
}

Result<std::shared_ptr<const vtf::VtfTexture>> TextureCache::Get(const std::string& path) {
  Result<std::string> vtfPath = VtfOfInput(path);
  if (!vtfPath) return vtfPath.failure();
  std::error_code ec;
  namespace fs = std::filesystem;
  uint64_t size = fs::file_size(*vtfPath, ec);
  if (ec) return Fail(ErrorKind::NotFound, "Cannot open " + *vtfPath + ": " + ec.message());
  int64_t modified = fs::last_write_time(*vtfPath, ec).time_since_epoch().count();
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->path == *vtfPath && it->size == size && it->modified == modified) {
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().texture;
      }
    }
  }
  Result<vtf::VtfTexture> read = vtf::ReadVtfFile(*vtfPath);
  if (!read) return read.failure();
  auto texture = std::make_shared<const vtf::VtfTexture>(std::move(*read));
  std::lock_guard<std::mutex> hold(lock_);
  ++reads_;
  entries_.remove_if([&](const Entry& e) { return e.path == *vtfPath; });
  entries_.push_front({*vtfPath, size, modified, texture});
  while (entries_.size() > capacity_) entries_.pop_back();
  return std::shared_ptr<const vtf::VtfTexture>(texture);
}

uint64_t TextureCache::reads() const {
  std::lock_guard<std::mutex> hold(lock_);
  return reads_;
}

}  // namespace kw
