#include "platform/file_stamp.h"

#include <windows.h>

#include <cstring>
#include <utility>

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

// The identity of a file: its volume and its id there, the 64-bit file
// index of NTFS or the 128-bit id of ReFS, folded to 64 bits. Taken from
// the file's id information rather than from the handle's whole
// information, whose volume serial number Wine fetches from its mount
// manager at a price of milliseconds, and a stamp is taken at every look at
// the register. A file system without file ids (FAT) is asked for the
// whole information instead; either way one path gives the same kind.
std::optional<std::pair<std::uint64_t, std::uint64_t>> IdentityOf(HANDLE file) {
  FILE_ID_INFO id{};
  if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, id.FileId.Identifier, sizeof low);
    std::memcpy(&high, id.FileId.Identifier + sizeof low, sizeof high);
    return std::pair{static_cast<std::uint64_t>(id.VolumeSerialNumber), low ^ high};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  return std::pair{static_cast<std::uint64_t>(info.dwVolumeSerialNumber),
                   (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

// The times are the last write and the last change of the file's record,
// to the system's 100 ns.
std::optional<FileStamp> StampOf(std::string_view path) {
  const auto native = SystemPath(path);
  if (!native) return std::nullopt;
  const FileHandle file(CreateFileW(native->c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  FILE_STANDARD_INFO standard{};
  FILE_BASIC_INFO times{};
  if (!file.is_open() ||
      !GetFileInformationByHandleEx(file.get(), FileStandardInfo, &standard, sizeof standard) ||
      standard.Directory ||
      !GetFileInformationByHandleEx(file.get(), FileBasicInfo, &times, sizeof times)) {
    return std::nullopt;
  }
  const auto identity = IdentityOf(file.get());
  if (!identity) return std::nullopt;
  return FileStamp{identity->first, identity->second, standard.EndOfFile.QuadPart,
                   NanosecondsSinceEpoch(times.LastWriteTime.QuadPart),
                   NanosecondsSinceEpoch(times.ChangeTime.QuadPart)};
}

std::int64_t StampClockNowNs() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return NanosecondsSinceEpoch(Ticks(now));
}

}  // namespace molvane
