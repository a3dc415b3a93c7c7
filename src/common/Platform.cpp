// POSIX and Windows halves of common/Platform.h; everything above it is standard C++.
#include "common/Platform.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
// windows.h first: tlhelp32.h uses its types.
#include <tlhelp32.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace kw::platform {
namespace {

// Each process's parent: the fourth field of /proc/<pid>/stat on Linux, after the command name in
// parentheses (which may itself hold blanks and parentheses).
std::multimap<int64_t, int64_t> ChildrenByParent() {
  std::multimap<int64_t, int64_t> children;
#if defined(_WIN32)
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return children;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    children.emplace(entry.th32ParentProcessID, entry.th32ProcessID);
  CloseHandle(snapshot);
#else
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    int64_t parent = 0;
    if (rest >> state >> parent) children.emplace(parent, std::strtoll(name.c_str(), nullptr, 10));
  }
#endif
  return children;
}

void Kill(int64_t pid) {
#if defined(_WIN32)
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
  if (!process) return;
  TerminateProcess(process, 1);
  CloseHandle(process);
#else
  ::kill(static_cast<pid_t>(pid), SIGKILL);
#endif
}

}  // namespace

void BecomeProcessGroupLeader() {
#if !defined(_WIN32)
  ::setpgid(0, 0);
#endif
}

std::vector<int64_t> DescendantProcesses(int64_t root) {
  std::multimap<int64_t, int64_t> children = ChildrenByParent();
  std::vector<int64_t> found;
  std::vector<int64_t> toVisit{root};
  while (!toVisit.empty()) {
    int64_t parent = toVisit.back();
    toVisit.pop_back();
    auto [begin, end] = children.equal_range(parent);
    for (auto it = begin; it != end; ++it) {
      found.push_back(it->second);
      toVisit.push_back(it->second);
    }
  }
  return found;
}

void KillProcessTree(int64_t root) {
  if (root <= 0) return;
  // The descendants are listed before anything dies, since orphans lose their parent link.
  std::vector<int64_t> descendants = DescendantProcesses(root);
#if !defined(_WIN32)
  ::kill(static_cast<pid_t>(-root), SIGKILL);  // the group
#endif
  Kill(root);
  for (int64_t pid : descendants) Kill(pid);
}

unsigned UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
#elif defined(_WIN32)
  DWORD_PTR processMask = 0, systemMask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask) && processMask != 0)
    return static_cast<unsigned>(std::popcount(static_cast<uint64_t>(processMask)));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

#if defined(_WIN32)

long ProcessId() {
  return static_cast<long>(GetCurrentProcessId());
}

bool ProcessGone(long pid) {
  if (pid <= 0) return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

std::string OwnProgramPath() {
  wchar_t buffer[32768];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
  if (length == 0 || length >= 32768) return {};
  return std::filesystem::path(std::wstring(buffer, length)).string();
}

int ReplaceByRename(const std::string& from, const std::string& to) {
  const std::wstring source = std::filesystem::path(from).wstring();
  const std::wstring target = std::filesystem::path(to).wstring();
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
  const DWORD code = GetLastError();
  if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION) return EACCES;
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ENOENT;
  return EIO;
}

bool RegularFileStatus(const std::string&, struct stat&) {
  return false;
}

int OpenFile(const std::string& path, unsigned flags) {
  const std::wstring name = std::filesystem::path(path).wstring();
  const int access = (flags & kWriteOnly) ? _O_WRONLY : _O_RDONLY;
  return _wopen(name.c_str(), access | _O_BINARY | _O_NOINHERIT);
}

int CreateLocked(const std::string& path, bool) {
  const std::wstring name = std::filesystem::path(path).wstring();
  return _wopen(name.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

bool TryLock(int) {
  return true;
}

void WaitOnReads(int) {}

long long ReadAt(int fd, void* out, size_t size, int64_t offset) {
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xffffffffu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  const DWORD asked = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (ReadFile(file, out, asked, &got, &at)) return got;
  if (GetLastError() == ERROR_HANDLE_EOF) return 0;
  errno = EIO;
  return -1;
}

int CloseFile(int fd) {
  return _close(fd);
}

std::FILE* StreamOf(int fd, const char* mode) {
  return _fdopen(fd, mode);
}

int FileNumber(std::FILE* file) {
  return _fileno(file);
}

int GiveIdentity(int, const struct stat&) {
  return 0;
}

#else

long ProcessId() {
  return static_cast<long>(::getpid());
}

bool ProcessGone(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string OwnProgramPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

int ReplaceByRename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool RegularFileStatus(const std::string& path, struct stat& status) {
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

int OpenFile(const std::string& path, unsigned flags) {
  int mode = (flags & kWriteOnly) ? O_WRONLY : O_RDONLY;
  if (flags & kNoWait) mode |= O_NONBLOCK;
  if (flags & kNoFollow) mode |= O_NOFOLLOW;
  return ::open(path.c_str(), mode | O_CLOEXEC);
}

int CreateLocked(const std::string& path, bool ownerOnly) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        ownerOnly ? 0600 : 0666);
  if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);  // a file just made: nobody else can hold it
  return fd;
}

bool TryLock(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void WaitOnReads(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

long long ReadAt(int fd, void* out, size_t size, int64_t offset) {
  for (;;) {
    const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

int CloseFile(int fd) {
  return ::close(fd);
}

std::FILE* StreamOf(int fd, const char* mode) {
  return ::fdopen(fd, mode);
}

int FileNumber(std::FILE* file) {
  return ::fileno(file);
}

int GiveIdentity(int fd, const struct stat& original) {
  // Owner and group first: a change of owner clears the set-user and set-group bits that the
  // mode then puts back.
  if (::fchown(fd, original.st_uid, original.st_gid) != 0)
    (void)!::fchown(fd, static_cast<uid_t>(-1), original.st_gid);
  return ::fchmod(fd, original.st_mode & 07777) == 0 ? 0 : errno;
}

#endif

}  // namespace kw::platform
