// Rows are filtered with Sub or Up, whichever leaves the smaller sum of magnitudes (the
// heuristic libpng uses over all five filters, here over the two cheapest).
#include "vtfexport/PngFile.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace kw {

namespace {

constexpr uint32_t kRowsPerPartAtLeast = 64;

void PutBig(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                         static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

void Chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  PutBig(out, static_cast<uint32_t>(size));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
  PutBig(out, static_cast<uint32_t>(crc));
}

// One part of the picture: rows [first, last) filtered and deflated; `adler` is the checksum of
// its filtered bytes, `size` their count.
struct Part {
  std::vector<uint8_t> deflated;
  uLong adler = 1;
  uLong size = 0;
  bool ok = false;
};

void FilterRow(const uint8_t* row, const uint8_t* above, size_t bytes, size_t pixel,
               std::vector<uint8_t>& sub, std::vector<uint8_t>& up, std::vector<uint8_t>& out) {
  uint64_t subSum = 0, upSum = 0;
  for (size_t i = 0; i < bytes; ++i) {
    auto s = static_cast<uint8_t>(row[i] - (i >= pixel ? row[i - pixel] : 0));
    auto u = static_cast<uint8_t>(row[i] - (above ? above[i] : 0));
    sub[i] = s;
    up[i] = u;
    subSum += s < 128 ? s : 256 - s;
    upSum += u < 128 ? u : 256 - u;
  }
  bool useUp = above && upSum < subSum;
  out.push_back(useUp ? 2 : 1);
  const std::vector<uint8_t>& chosen = useUp ? up : sub;
  out.insert(out.end(), chosen.begin(), chosen.begin() + static_cast<long>(bytes));
}

Part MakePart(const std::vector<uint8_t>& pixels, uint32_t width, size_t pixel, uint32_t first,
              uint32_t last, bool final) {
  Part part;
  const size_t rowBytes = size_t{width} * pixel;
  std::vector<uint8_t> filtered;
  filtered.reserve((rowBytes + 1) * (last - first));
  std::vector<uint8_t> sub(rowBytes), up(rowBytes);
  for (uint32_t y = first; y < last; ++y) {
    const uint8_t* row = pixels.data() + size_t{y} * rowBytes;
    FilterRow(row, y > 0 ? row - rowBytes : nullptr, rowBytes, pixel, sub, up, filtered);
  }
  part.size = static_cast<uLong>(filtered.size());
  part.adler = adler32(1L, filtered.data(), static_cast<uInt>(filtered.size()));
  z_stream z{};
  // Run-length matches only: 10 % faster than zlib's default at level 1 on the corpus, for files
  // 7 % larger.
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return part;
  part.deflated.resize(deflateBound(&z, static_cast<uLong>(filtered.size())) + 16);
  z.next_in = filtered.data();
  z.avail_in = static_cast<uInt>(filtered.size());
  z.next_out = part.deflated.data();
  z.avail_out = static_cast<uInt>(part.deflated.size());
  // A part that is not the last ends with an empty stored block on a byte boundary, so that the
  // next part's blocks can follow it.
  int result = deflate(&z, final ? Z_FINISH : Z_SYNC_FLUSH);
  part.ok = final ? result == Z_STREAM_END : result == Z_OK;
  part.deflated.resize(z.total_out);
  deflateEnd(&z);
  return part;
}

}  // namespace

Status WritePng(const vtf::RgbaImage& image, bool alpha, const std::string& path) {
  const size_t pixel = alpha ? 4 : 3;
  std::vector<uint8_t> pixels;
  const std::vector<uint8_t>* source = &image.pixels;
  if (!alpha) {
    pixels.reserve(size_t{image.width} * image.height * 3);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
      pixels.insert(pixels.end(), image.pixels.begin() + static_cast<long>(i),
                    image.pixels.begin() + static_cast<long>(i + 3));
    }
    source = &pixels;
  }
  unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
  threads = std::min(threads, std::max(1u, image.height / kRowsPerPartAtLeast));
  const uint32_t per = (image.height + threads - 1) / threads;
  std::vector<Part> parts((image.height + per - 1) / per);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < parts.size(); ++i) {
    auto first = static_cast<uint32_t>(i * per);
    uint32_t last = std::min(image.height, first + per);
    bool final = i + 1 == parts.size();
    auto work = [&, i, first, last, final] {
      parts[i] = MakePart(*source, image.width, pixel, first, last, final);
    };
    if (parts.size() == 1) {
      work();
    } else {
      workers.emplace_back(work);
    }
  }
  for (std::thread& t : workers) t.join();

  std::vector<uint8_t> stream = {0x78, 0x01};
  uLong adler = 1;
  for (const Part& part : parts) {
    if (!part.ok) return Fail(ErrorKind::Failed, "Unable to compress the picture of " + path);
    stream.insert(stream.end(), part.deflated.begin(), part.deflated.end());
    adler = adler32_combine(adler, part.adler, static_cast<z_off_t>(part.size));
  }
  PutBig(stream, static_cast<uint32_t>(adler));

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig(header, image.width);
  PutBig(header, image.height);
  header.insert(header.end(), {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0});
  Chunk(file, "IHDR", header.data(), header.size());
  Chunk(file, "IDAT", stream.data(), stream.size());
  Chunk(file, "IEND", nullptr, 0);

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return Fail(ErrorKind::Io, "Unable to write " + path + ": " + std::strerror(errno));
  bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0) written = false;
  if (!written) return Fail(ErrorKind::Io, "Unable to write " + path + ": " + std::strerror(errno));
  return Ok();
}

}  // namespace kw
