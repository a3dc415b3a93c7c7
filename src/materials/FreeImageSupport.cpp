// FreeImage start-up, format lookup and load/save wrappers.
#include "materials/FreeImageSupport.h"

#include "materials/BmpInfoHeader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>

namespace kw::image {
namespace {

// FreeImage calls its message handler on the thread that made the failing call, so a
// thread-local slot keeps the messages of concurrent conversions apart.
thread_local std::string lastMessage;

// Returns the number of whole items read, not bytes, as FreeImage expects of a read callback; a
// short count tells it of end of file or an error.
unsigned DLL_CALLCONV ReadFromFile(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<std::FILE*>(handle)));
}
unsigned DLL_CALLCONV WriteToFile(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<std::FILE*>(handle)));
}
// Returns 0 on success, the fseek convention that FreeImage's seek callback shares.
int DLL_CALLCONV SeekInFile(fi_handle handle, long offset, int origin) {
  return std::fseek(static_cast<std::FILE*>(handle), offset, origin);
}
long DLL_CALLCONV TellInFile(fi_handle handle) {
  return std::ftell(static_cast<std::FILE*>(handle));
}

// Each message replaces the one before, so only the latest survives until TakeFreeImageMessage; a
// null message is stored as empty.
void DLL_CALLCONV KeepMessage(FREE_IMAGE_FORMAT, const char* message) {
  lastMessage = message ? message : "";
}

// Whether the BMP's header is the V4 or V5 one (its size, after the 14-byte file header).
bool HasLongBmpHeader(const std::string& path) {
  unsigned char head[18] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  const unsigned size =
      head[14] | head[15] << 8 | head[16] << 16 | static_cast<unsigned>(head[17]) << 24;
  return got == sizeof head && (size == 108 || size == 124);
}

}  // namespace

// call_once makes concurrent first callers wait until both steps are done, so no thread goes on
// with a half-started library. Later calls cost little, which lets the functions below call this
// themselves.
void EnsureFreeImage() {
  static std::once_flag started;
  std::call_once(started, [] {
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(KeepMessage);
  });
}

FREE_IMAGE_FORMAT FormatOfFileName(const std::string& path) {
  EnsureFreeImage();
  return FreeImage_GetFIFFromFilename(path.c_str());
}

FREE_IMAGE_FORMAT FormatOfFile(const std::string& path) {
  EnsureFreeImage();
  // Only a regular file is opened: reading a FIFO or a device named like an image would wait,
  // or read, for ever.
  std::error_code ec;
  // With the error code overload a missing or inaccessible path gives false instead of throwing,
  // so such a path is also judged by its name.
  if (!std::filesystem::is_regular_file(path, ec)) return FormatOfFileName(path);
  FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  // A recognised format that this FreeImage build cannot read is passed over too, and the name
  // decides.
  if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format)) return format;
  return FormatOfFileName(path);
}

// The views point at string literals, so they stay valid for the whole run. Callers test for the
// empty view to leave the name out of the log.
std::string_view FormatLogName(FREE_IMAGE_FORMAT format) {
  switch (format) {
    case FIF_BMP:
      return "BMP";
    case FIF_ICO:
      return "ICO";
    case FIF_JPEG:
      return "JPEG";
    case FIF_PNG:
      return "PNG";
    case FIF_TIFF:
      return "TIFF";
    case FIF_PSD:
      return "PSD";
    case FIF_DDS:
      return "DDS";
    case FIF_GIF:
      return "GIF";
    case FIF_TARGA:
      return "TGA";
    default:
      return {};
  }
}

bool TgaHeaderIsSafe(const std::string& path) {
  unsigned char h[18] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  const size_t got = std::fread(h, 1, sizeof h, file);
  const long fileSize = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  std::fclose(file);
  if (got != sizeof h) return false;
  const unsigned idLength = h[0], mapType = h[1], imageType = h[2], mapLength = h[5] | (h[6] << 8);
  const unsigned entryBits = h[7], pixelBits = h[16];
  if (mapType > 1) return false;
  if (mapType == 1 && (mapLength == 0 ||
                       (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32)))
    return false;
  // The reader sizes its buffer by what follows the identification field and the colour map:
  // when they run past the end of the file, that size is negative and the reader crashes.
  const long mapBytes = mapType == 1 ? static_cast<long>(mapLength) * ((entryBits + 7) / 8) : 0;
  if (fileSize < static_cast<long>(sizeof h) + static_cast<long>(idLength) + mapBytes) return false;
  switch (imageType) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
      break;
    default:
      return false;
  }
  return pixelBits == 8 || pixelBits == 15 || pixelBits == 16 || pixelBits == 24 || pixelBits == 32;
}

Bitmap LoadWithFlags(FREE_IMAGE_FORMAT format, const std::string& path, int flags) {
  EnsureFreeImage();
  if (format == FIF_BMP && HasLongBmpHeader(path)) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string classic = WithClassicBmpHeader(bytes).value_or(std::string());
    if (!classic.empty()) {
      FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(classic.data()),
                                              static_cast<DWORD>(classic.size()));
      Bitmap bitmap(memory ? FreeImage_LoadFromMemory(FIF_BMP, memory, flags) : nullptr);
      if (memory) FreeImage_CloseMemory(memory);
      return bitmap;
    }
  }
  return Bitmap(FreeImage_Load(format, path.c_str(), flags));
}

Bitmap Load(FREE_IMAGE_FORMAT format, const std::string& path) {
  EnsureFreeImage();
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return nullptr;
  if (format == FIF_TARGA && !TgaHeaderIsSafe(path)) return nullptr;
  return LoadWithFlags(format, path, 0);
}

// Writes through the caller's handle using the stdio callbacks above. The file is neither flushed
// nor closed here, so true does not yet mean that buffered data has reached the disk.
bool SaveToFile(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, std::FILE* file) {
  EnsureFreeImage();
  if (!bitmap || !file || format == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(format))
    return false;
  FreeImageIO io{ReadFromFile, WriteToFile, SeekInFile, TellInFile};
  return FreeImage_SaveToHandle(format, bitmap, &io, file, 0) != FALSE;
}

// Swapping empties this thread's slot, so a second call returns an empty string until FreeImage
// reports again. Calling it before an operation discards a stale message.
std::string TakeFreeImageMessage() {
  std::string message;
  message.swap(lastMessage);
  return message;
}

}  // namespace kw::image
