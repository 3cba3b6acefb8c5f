#include "platform/file_stamp.h"

#include <windows.h>

#include "platform/windows/file_handle.h"
#include "platform/windows/system_path.h"

namespace molvane {

namespace {

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochTicks = 116444736000000000LL;

std::int64_t NanosecondsSinceEpoch(std::int64_t ticks) { return (ticks - kEpochTicks) * 100; }

std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

}  // namespace

// The identity is the volume serial number and the file index (the C
// runtime's stat gives no inode), the times are the last write and the last
// change of the file's record, to the system's 100 ns.
std::optional<FileStamp> StampOf(std::string_view path) {
  const auto native = SystemPath(path);
  if (!native) return std::nullopt;
  const FileHandle file(CreateFileW(native->c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO times{};
  if (!file.is_open() || !GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      !GetFileInformationByHandleEx(file.get(), FileBasicInfo, &times, sizeof times)) {
    return std::nullopt;
  }
  return FileStamp{
      info.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
      static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                info.nFileSizeLow),
      NanosecondsSinceEpoch(Ticks(info.ftLastWriteTime)),
      NanosecondsSinceEpoch(times.ChangeTime.QuadPart)};
}

std::int64_t StampClockNowNs() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return NanosecondsSinceEpoch(Ticks(now));
}

}  // namespace molvane
