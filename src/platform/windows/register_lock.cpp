#include "platform/register_lock.h"

#include <windows.h>

#include "platform/windows/system_path.h"

namespace molvane {

namespace {

// Opens the lock file shared with no one, making it when it is missing,
// and never through a link (a reparse point is opened as itself). A lock
// file that exists but cannot be written (a read-only medium or attribute)
// is opened for reading, which locks as well. DELETE access lets the holder
// remove the file it made.
HANDLE OpenLockFile(const std::wstring& path) {
  constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                    OPEN_ALWAYS, kFlags, nullptr);
  if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) return handle;
  return CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, kFlags, nullptr);
}

// Whether the open lock file is a plain file rather than a link or a folder.
bool IsPlainFile(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(handle, &info) != 0 &&
         (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

}  // namespace

std::string LockPathFor(std::string_view data_path) { return std::string(data_path) + ".lock"; }

// The lock is the open itself: a file opened with no sharing cannot be
// opened again, by this process or another, until its handle is closed,
// which the system does when the process ends in any way. Nor can it be
// deleted or renamed meanwhile, so the held file stays the one at the path.
RegisterLock RegisterLock::Take(std::string_view data_path) {
  const auto native = SystemPath(LockPathFor(data_path));
  if (!native) return {};
  const HANDLE handle = OpenLockFile(*native);
  if (handle != INVALID_HANDLE_VALUE) {
    if (IsPlainFile(handle)) {
      return RegisterLock(reinterpret_cast<std::intptr_t>(handle), LockState::kTaken,
                          std::string(data_path));
    }
    CloseHandle(handle);
    return RegisterLock(kNoHandle, LockState::kRefused);
  }
  const DWORD error = GetLastError();
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
    return RegisterLock(kNoHandle, LockState::kHeldElsewhere);
  }
  // Only where no lock file can be made at all does the program go on
  // without a lock; one that is there but cannot be opened may be held.
  const bool there = GetFileAttributesW(native->c_str()) != INVALID_FILE_ATTRIBUTES;
  return there ? RegisterLock(kNoHandle, LockState::kRefused) : RegisterLock();
}

// A lock file held open without sharing cannot be deleted or replaced.
bool RegisterLock::Confirm() { return handle_ != kNoHandle; }

// Marked for deletion through the held handle, the file goes when the
// handle closes; a handle opened for reading alone cannot mark it, and the
// file then stays, which is harmless.
void RegisterLock::ReleaseRemovingFile() {
  if (handle_ == kNoHandle) return;
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  SetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), FileDispositionInfo, &disposition,
                             sizeof disposition);
  Release();
  state_ = LockState::kUnavailable;
}

void RegisterLock::Release() noexcept {
  if (handle_ != kNoHandle) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNoHandle;
}

}  // namespace molvane
