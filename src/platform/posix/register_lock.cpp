#include "platform/register_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/native_path.h"

namespace molvane {

namespace {

// How often a lock file that keeps being replaced under us is tried again
// before the attempt counts as refused.
constexpr int kLockRounds = 8;

// Opens the lock file without following a link, making it when it is
// missing; a lock file that exists but cannot be written (a read-only
// medium) still takes a lock.
int OpenLockFile(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor >= 0 || errno == ELOOP) return descriptor;
  return open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the open file is the one that is at `path` now: a lock file
// deleted or replaced since it was opened locks nobody out.
bool StillAtPath(int descriptor, const std::string& path) {
  struct stat held {};
  struct stat at_path {};
  return fstat(descriptor, &held) == 0 && lstat(path.c_str(), &at_path) == 0 &&
         held.st_dev == at_path.st_dev && held.st_ino == at_path.st_ino;
}

// Errors of flock that mean the file system keeps no locks at all.
bool NoLocksHere(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL; }

}  // namespace

std::string LockPathFor(std::string_view data_path) {
  const auto native = NativePath(data_path);
  return (native ? ResolveLink(*native) : std::string(data_path)) + ".lock";
}

// flock locks belong to the open file, not to the process: a second open
// of the same lock file, even in this process, finds it held, and a kill
// of the holder drops it.
RegisterLock RegisterLock::Take(std::string_view data_path) {
  const auto native = NativePath(LockPathFor(data_path));
  if (!native) return {};
  for (int round = 0; round < kLockRounds; ++round) {
    struct stat existing {};
    const bool exists = lstat(native->c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return RegisterLock(kNoHandle, LockState::kRefused);
    const int descriptor = OpenLockFile(*native);
    if (descriptor < 0) {
      // Only where no lock file can be made at all does the program go on
      // without a lock; one that is there but cannot be opened may be held.
      const bool there = errno == ELOOP || lstat(native->c_str(), &existing) == 0;
      return there ? RegisterLock(kNoHandle, LockState::kRefused) : RegisterLock();
    }
    int error = 0;
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0 && (error = errno) == EINTR) error = 0;
    if (error == 0 && StillAtPath(descriptor, *native)) {
      return RegisterLock(descriptor, LockState::kTaken, std::string(data_path));
    }
    close(descriptor);
    if (error == EWOULDBLOCK) return RegisterLock(kNoHandle, LockState::kHeldElsewhere);
    if (NoLocksHere(error)) return {};
    if (error != 0) return RegisterLock(kNoHandle, LockState::kRefused);
    // The locked file was deleted or replaced meanwhile: lock the one there now.
  }
  return RegisterLock(kNoHandle, LockState::kRefused);
}

bool RegisterLock::Confirm() {
  if (handle_ == kNoHandle) return false;
  const auto native = NativePath(LockPathFor(path_));
  if (native && StillAtPath(static_cast<int>(handle_), *native)) return true;
  const std::string data_path = path_;
  *this = Take(data_path);
  return Held();
}

// The file goes first, while the lock still keeps everyone else out; one
// who opened it before it went finds it no longer at the path once locked.
void RegisterLock::ReleaseRemovingFile() {
  if (handle_ == kNoHandle) return;
  if (const auto native = NativePath(LockPathFor(path_))) unlink(native->c_str());
  Release();
  state_ = LockState::kUnavailable;
}

void RegisterLock::Release() noexcept {
  if (handle_ != kNoHandle) close(static_cast<int>(handle_));
  handle_ = kNoHandle;
}

}  // namespace molvane
