// Small VPK and GMA archives for tests, the fuzz target's seeds and the benchmark, written from a
// list of entries: VPK version 1 or 2, all in one file or spread over numbered data files, with
// preload bytes, and with their MD5 sections; GMA with its per-file and whole-file CRCs. Every
// checksum is right unless an entry asks for a wrong one, so a test damages exactly what it
// names.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "archives/Checksums.h"

namespace kw::test {

struct TestEntry {
  std::string path;  // stored as given: "models/a.mdl", "../x", "/etc/passwd"
  std::string data;
  size_t preload = 0;  // this many of the first bytes kept in the directory
  int part = -1;       // -1: in the directory file; else the numbered data file
  bool wrongCrc = false;
};

struct TestVpk {
  std::string directory;           // the _dir.vpk or single .vpk
  std::vector<std::string> parts;  // _000.vpk, _001.vpk, ...
};

inline std::span<const uint8_t> BytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

template <class T>
void AppendValue(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

inline void AppendDigest(std::string& out, const Md5Digest& digest) {
  out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
}

inline uint32_t CrcOf(const TestEntry& entry) {
  const uint32_t crc = Crc32Of(BytesOf(entry.data));
  return entry.wrongCrc ? crc ^ 0x5a5a5a5au : crc;
}

// version 1 or 2; md5s writes the version 2 part records and the directory's own MD5s; align
// starts each entry's data in a data file on a multiple of it (zeros between), as vpk -a does.
inline TestVpk MakeTestVpk(const std::vector<TestEntry>& entries, int version = 2, bool md5s = true,
                           size_t align = 1) {
  struct Split {
    std::string folder, name;
    const TestEntry* entry;
  };
  // extension -> folder -> entries, as the tree groups them.
  std::map<std::string, std::map<std::string, std::vector<Split>>> groups;
  for (const TestEntry& entry : entries) {
    const size_t slash = entry.path.rfind('/');
    std::string folder = slash == std::string::npos ? " " : entry.path.substr(0, slash);
    std::string file = slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
    const size_t dot = file.rfind('.');
    std::string ext = dot == std::string::npos ? " " : file.substr(dot + 1);
    std::string name = dot == std::string::npos ? file : file.substr(0, dot);
    groups[ext][folder].push_back({folder, name, &entry});
  }
  TestVpk vpk;
  std::string tree, dirData;
  for (const auto& [ext, folders] : groups) {
    tree += ext + '\0';
    for (const auto& [folder, files] : folders) {
      tree += folder + '\0';
      for (const Split& split : files) {
        const TestEntry& e = *split.entry;
        const std::string rest = e.data.substr(e.preload);
        std::string& data = e.part < 0 ? dirData : [&]() -> std::string& {
          if (vpk.parts.size() <= static_cast<size_t>(e.part)) vpk.parts.resize(e.part + 1);
          return vpk.parts[static_cast<size_t>(e.part)];
        }();
        if (e.part >= 0) data.resize((data.size() + align - 1) / align * align, '\0');
        tree += split.name + '\0';
        AppendValue<uint32_t>(tree, CrcOf(e));
        AppendValue<uint16_t>(tree, static_cast<uint16_t>(e.preload));
        AppendValue<uint16_t>(tree, e.part < 0 ? 0x7fff : static_cast<uint16_t>(e.part));
        AppendValue<uint32_t>(tree, static_cast<uint32_t>(data.size()));
        AppendValue<uint32_t>(tree, static_cast<uint32_t>(rest.size()));
        AppendValue<uint16_t>(tree, 0xffff);
        tree += e.data.substr(0, e.preload);
        data += rest;
      }
      tree += '\0';
    }
    tree += '\0';
  }
  tree += '\0';
  std::string records;
  if (version == 2 && md5s) {
    auto record = [&records](uint32_t part, const std::string& data) {
      AppendValue<uint32_t>(records, part);
      AppendValue<uint32_t>(records, 0);
      AppendValue<uint32_t>(records, static_cast<uint32_t>(data.size()));
      AppendDigest(records, Md5Of(BytesOf(data)));
    };
    for (size_t p = 0; p < vpk.parts.size(); ++p) record(static_cast<uint32_t>(p), vpk.parts[p]);
    if (!dirData.empty()) record(0x7fff, dirData);
  }
  std::string& out = vpk.directory;
  AppendValue<uint32_t>(out, 0x55aa1234);
  AppendValue<uint32_t>(out, static_cast<uint32_t>(version));
  AppendValue<uint32_t>(out, static_cast<uint32_t>(tree.size()));
  if (version == 2) {
    AppendValue<uint32_t>(out, static_cast<uint32_t>(dirData.size()));
    AppendValue<uint32_t>(out, static_cast<uint32_t>(records.size()));
    AppendValue<uint32_t>(out, md5s ? 48 : 0);
    AppendValue<uint32_t>(out, 0);
  }
  out += tree + dirData + records;
  if (version == 2 && md5s) {
    AppendDigest(out, Md5Of(BytesOf(tree)));
    AppendDigest(out, Md5Of(BytesOf(records)));
    AppendDigest(out, Md5Of(BytesOf(out)));
  }
  return vpk;
}

// A GMA addon (format version 3) holding the entries in order; wholeCrc false writes zero for
// the trailing CRC, as some writers do.
inline std::string MakeTestGma(const std::vector<TestEntry>& entries, bool wholeCrc = true) {
  std::string out = "GMAD";
  out += '\3';
  AppendValue<uint64_t>(out, 76561197960287930ull);
  AppendValue<uint64_t>(out, 1700000000ull);
  out += std::string("\0", 1);  // no required content
  out += std::string("Test addon\0A description\0author\0", 32);
  AppendValue<int32_t>(out, 1);
  uint32_t number = 1;
  for (const TestEntry& entry : entries) {
    AppendValue<uint32_t>(out, number++);
    out += entry.path + '\0';
    AppendValue<int64_t>(out, static_cast<int64_t>(entry.data.size()));
    AppendValue<uint32_t>(out, CrcOf(entry));
  }
  AppendValue<uint32_t>(out, 0);
  for (const TestEntry& entry : entries) out += entry.data;
  AppendValue<uint32_t>(out, wholeCrc ? Crc32Of(BytesOf(out)) : 0);
  return out;
}

}  // namespace kw::test
