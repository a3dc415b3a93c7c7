// The vertex file's fixups: a model with levels of detail stores its vertices shared between
// levels, and the fixup table says which runs make up the full-detail vertex array.
#include <cstring>
#include <string>

#include "decompiler/loader/ModelFiles.h"

namespace kw {

namespace {

constexpr const char* kVertexFileLabel = "vertex file";

// Vertices stored from vertexDataOffset up to the tangents (or the end of the file).
int64_t StoredVertexCount(const VertexFileHeader& h, int64_t fileSize) {
  if (h.vertexDataOffset <= 0 || h.vertexDataOffset > fileSize) return 0;
  int64_t end = fileSize;
  if (h.tangentDataOffset > h.vertexDataOffset && h.tangentDataOffset <= fileSize)
    end = h.tangentDataOffset;
  return (end - h.vertexDataOffset) / static_cast<int64_t>(sizeof(StudioVertex));
}

std::string FixupError(const std::string& path, int64_t entry, const std::string& what) {
  return "vertex file " + path + ": fixup " + std::to_string(entry) + " " + what;
}

// Gathers the vertices of every full-detail fixup entry, in table order, into a new image.
Result<std::vector<uint8_t>> GatherFixedUpVertices(const std::vector<uint8_t>& image,
                                                   const VertexFileHeader& h,
                                                   const std::string& path, int64_t* gathered) {
  ByteReader reader(image, kVertexFileLabel);
  const int64_t size = reader.size();
  const int64_t stored = StoredVertexCount(h, size);
  Result<RecordArray<VertexFixupRecord>> fixups =
      reader.Array<VertexFixupRecord>(h.fixupTableOffset, h.fixupCount, "fixup table");
  if (!fixups) return fixups.failure();
  if (h.vertexDataOffset <= 0 || h.vertexDataOffset > size)
    return Fail(ErrorKind::Damaged, "vertex file " + path + ": the vertex array offset " +
                                        std::to_string(h.vertexDataOffset) +
                                        " lies outside the file");
  // The gathered array must fit where the stored one was: the new image has the file's length.
  const int64_t room = (size - h.vertexDataOffset) / static_cast<int64_t>(sizeof(StudioVertex));
  std::vector<uint8_t> out(image.size(), 0);
  ByteCursor read(reader);
  read.CopyOut(0, h.vertexDataOffset, 1, out.data());
  int64_t count = 0;
  for (int64_t i = 0; i < fixups->size(); ++i) {
    const VertexFixupRecord f = (*fixups)[i].data;
    if (f.lod < 0) continue;
    if (f.vertexCount < 0 || f.sourceVertexId < 0 ||
        int64_t{f.sourceVertexId} + f.vertexCount > stored)
      return Fail(ErrorKind::Damaged,
                  FixupError(path, i,
                             "takes vertices " + std::to_string(f.sourceVertexId) + " to " +
                                 std::to_string(int64_t{f.sourceVertexId} + f.vertexCount) +
                                 ", outside the " + std::to_string(stored) + " stored vertices"));
    if (count + f.vertexCount > room)
      return Fail(ErrorKind::Damaged,
                  FixupError(path, i, "gathers more vertices than the file holds"));
    const int64_t vertexSize = sizeof(StudioVertex);
    read.CopyOut(h.vertexDataOffset + int64_t{f.sourceVertexId} * vertexSize, f.vertexCount,
                 vertexSize, out.data() + h.vertexDataOffset + count * vertexSize);
    count += f.vertexCount;
  }
  // The checks above keep every run inside the stored vertices; the cursor is the last word.
  if (!read.ok()) return Fail(ErrorKind::Damaged, read.Error("fixed-up vertices"));
  const int32_t noFixups = 0;
  std::memcpy(out.data() + offsetof(VertexFileHeader, fixupCount), &noFixups, sizeof noFixups);
  *gathered = count;
  return out;
}

}  // namespace

Result<VertexFileImage> ApplyVertexFixups(std::vector<uint8_t> image, std::string path) {
  Result<VertexFileHeader> header =
      ByteReader(image, kVertexFileLabel).Read<VertexFileHeader>(0, "header");
  if (!header)
    return Fail(ErrorKind::Damaged, "vertex file " + path + ": the file holds " +
                                        std::to_string(image.size()) +
                                        " bytes, too few for its header");
  VertexFileImage file;
  file.path = std::move(path);
  file.header = *header;
  file.hasIdentifier = std::memcmp(file.header.id, kVertexFileId, 4) == 0;
  if (!file.hasIdentifier || file.header.vertexDataOffset == 0) {
    // Not a usable vertex file: the vertex lookups say so when a mesh asks.
    file.image = std::move(image);
    return file;
  }
  if (file.header.fixupCount == 0) {
    file.vertexCount = StoredVertexCount(file.header, static_cast<int64_t>(image.size()));
    file.image = std::move(image);
  } else {
    Result<std::vector<uint8_t>> gathered =
        GatherFixedUpVertices(image, file.header, file.path, &file.vertexCount);
    if (!gathered) return gathered.failure();
    file.image = std::move(*gathered);
    file.header.fixupCount = 0;
  }
  ByteReader reader(file.image, kVertexFileLabel);
  Result<RecordArray<StudioVertex>> vertices =
      reader.Array<StudioVertex>(file.header.vertexDataOffset, file.vertexCount, "vertex array");
  if (!vertices) return vertices.failure();
  file.vertices = *vertices;
  return file;
}

}  // namespace kw
