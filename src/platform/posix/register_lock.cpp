#include "platform/register_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/native_path.h"

namespace molvane {

namespace {

// Opens the lock file, making it when it is missing; a lock file that
// exists but cannot be written (a read-only medium) still takes a lock.
int OpenLockFile(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor >= 0) return descriptor;
  return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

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
  const int descriptor = OpenLockFile(*native);
  if (descriptor < 0) return {};
  for (;;) {
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
      return RegisterLock(descriptor, LockState::kTaken);
    }
    if (errno != EINTR) break;
  }
  const bool held_elsewhere = errno == EWOULDBLOCK;
  close(descriptor);
  return held_elsewhere ? RegisterLock(kNoHandle, LockState::kHeldElsewhere) : RegisterLock();
}

void RegisterLock::Release() noexcept {
  if (handle_ != kNoHandle) close(static_cast<int>(handle_));
  handle_ = kNoHandle;
}

}  // namespace molvane
