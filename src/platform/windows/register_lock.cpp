#include "platform/register_lock.h"

#include <windows.h>

#include "platform/windows/system_path.h"

namespace molvane {

namespace {

// Opens the lock file shared with no one, making it when it is missing; a
// lock file that exists but cannot be written (a read-only medium or
// attribute) is opened for reading, which locks as well.
HANDLE OpenLockFile(const std::wstring& path) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) return handle;
  return CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

}  // namespace

std::string LockPathFor(std::string_view data_path) { return std::string(data_path) + ".lock"; }

// The lock is the open itself: a file opened with no sharing cannot be
// opened again, by this process or another, until its handle is closed,
// which the system does when the process ends in any way.
RegisterLock RegisterLock::Take(std::string_view data_path) {
  const auto native = SystemPath(LockPathFor(data_path));
  if (!native) return {};
  const HANDLE handle = OpenLockFile(*native);
  if (handle != INVALID_HANDLE_VALUE) {
    return RegisterLock(reinterpret_cast<std::intptr_t>(handle), LockState::kTaken);
  }
  const DWORD error = GetLastError();
  const bool held_elsewhere = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
  return held_elsewhere ? RegisterLock(kNoHandle, LockState::kHeldElsewhere) : RegisterLock();
}

void RegisterLock::Release() noexcept {
  if (handle_ != kNoHandle) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNoHandle;
}

}  // namespace molvane
