// The few calls that differ between POSIX and Windows, in one place: the rest of the standard-C++
// libraries include this header instead of <unistd.h>, <fcntl.h> or <windows.h>.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kw::platform {

// This process's number, as temporaries carry it in their names.
long ProcessId();

// True when no process runs under pid any more; false while it runs or when that cannot be told
// (another user's process), so that nobody else's file is taken for a leftover.
bool ProcessGone(long pid);

// The cores this process may run on (its affinity mask, which taskset or a job object narrows),
// at least 1.
unsigned UsableCores();

// The running program's own file, or empty when the system does not say.
std::string OwnProgramPath();

// Renames from over to in one step, replacing a file there (rename(2); MoveFileEx with
// MOVEFILE_REPLACE_EXISTING on Windows, whose rename refuses an existing target). 0 or an errno.
int ReplaceByRename(const std::string& from, const std::string& to);

// The status of the regular file at path, a link not followed: false when there is none there
// or the system keeps no owners and modes (Windows).
bool RegularFileStatus(const std::string& path, struct stat& status);

// Process trees, so that a stop ends everything a tool started (wine starts the Windows program
// as a process of its own, and tools start helpers).
// Called in a child between fork and exec: makes it the leader of a new process group (POSIX;
// Windows has no fork, and nothing to do here).
void BecomeProcessGroupLeader();
// The processes whose parent chain leads to root (root itself not included): from /proc on
// Linux, from a Toolhelp snapshot on Windows.
std::vector<int64_t> DescendantProcesses(int64_t root);
// Kills root, its process group (POSIX) and all its descendants at once.
void KillProcessTree(int64_t root);

// Descriptor calls. Every open is closed on exec (not inherited on Windows). Flags of OpenFile:
enum OpenFlag : unsigned {
  kReadOnly = 0,
  kWriteOnly = 1,  // an existing file, not truncated
  kNoWait = 2,     // a FIFO without a writer does not hold the open (POSIX)
  kNoFollow = 4,   // a link under the name is refused (POSIX)
};
// A descriptor, or -1 with errno set.
int OpenFile(const std::string& path, unsigned flags);
// Makes path exclusively for reading and writing (it must not exist, a link under the name is not
// followed), readable by this user alone when `ownerOnly`, and takes its lock: -1 with errno set
// when it exists or cannot be made.
int CreateLocked(const std::string& path, bool ownerOnly);
// Takes the exclusive advisory lock without waiting: false when another holds it. Windows has no
// advisory locks; a file another process holds open cannot be removed there anyway.
bool TryLock(int fd);
// Reads of a file opened with kNoWait wait again, as plain reads do.
void WaitOnReads(int fd);
// Up to size bytes at offset, the file position untouched: the count, 0 at the end, -1 (errno).
long long ReadAt(int fd, void* out, size_t size, int64_t offset);
int CloseFile(int fd);
// A stream over fd (which it then owns), or null with errno set and fd still open.
std::FILE* StreamOf(int fd, const char* mode);
// The descriptor under a stream.
int FileNumber(std::FILE* file);
// Gives fd the owner, group and mode of `original`: 0, or the errno of a mode that could not be
// set. An owner refused to an ordinary user stays the process's own; the group where the process
// belongs to it. Windows keeps neither: always 0.
int GiveIdentity(int fd, const struct stat& original);

}  // namespace kw::platform
