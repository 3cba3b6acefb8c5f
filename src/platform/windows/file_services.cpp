#include "platform/file_services.h"

#include <windows.h>

#include <atomic>
#include <cwctype>
#include <exception>
#include <optional>

#include "platform/windows/file_handle.h"
#include "platform/windows/system_path.h"
#include "platform/windows/wide_text.h"

namespace molvane {

namespace {

// ReadFile and WriteFile move at most this much in one call.
constexpr DWORD kChunk = 1 << 20;

// A rename that another program (an indexer, a virus scanner) blocks for a
// moment is tried again this many times, this far apart, before it fails.
constexpr int kRenameTries = 5;
constexpr DWORD kRenamePauseMs = 100;

// Reads on from `filled` until `bytes` is full or the file ends, counting
// in `filled`; false on a read error.
bool Fill(HANDLE file, std::string& bytes, std::size_t& filled) {
  while (filled < bytes.size()) {
    const std::size_t room = bytes.size() - filled;
    DWORD got = 0;
    if (!ReadFile(file, bytes.data() + filled, room < kChunk ? static_cast<DWORD>(room) : kChunk,
                  &got, nullptr)) {
      return false;
    }
    if (got == 0) break;
    filled += got;
  }
  return true;
}

// Reads until the end of the file; false on a read error.
bool ReadAll(HANDLE file, std::string& bytes, std::size_t expected_size) {
  bytes.resize(expected_size + 1);  // one spare byte shows whether the file has grown
  std::size_t filled = 0;
  while (Fill(file, bytes, filled)) {
    if (filled < bytes.size()) {
      bytes.resize(filled);
      return true;
    }
    bytes.resize(bytes.size() * 2);
  }
  return false;
}

// Reads up to `limit` bytes, fewer only where the file ends; false on a read error.
bool ReadUpTo(HANDLE file, std::string& bytes, std::size_t limit) {
  bytes.resize(limit);
  std::size_t filled = 0;
  if (!Fill(file, bytes, filled)) return false;
  bytes.resize(filled);
  return true;
}

// Writes every byte; false on a write error.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD size = bytes.size() < kChunk ? static_cast<DWORD>(bytes.size()) : kChunk;
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), size, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

constexpr std::wstring_view kTemporaryMark = L".molvane-";
constexpr std::size_t kTemporaryRandomLength = 6;
// Room left in a file name (255 characters) for the temporary file's dot and mark.
constexpr std::size_t kLongestNamePart = 200;

// The temporary files of writes to `target` are named "." + its name +
// kTemporaryMark + six letters or digits, so each is known as the temporary
// of that file and never taken for another program's file.
std::wstring TemporaryPrefix(const std::wstring& target) {
  return L"." + NameOf(target).substr(0, kLongestNamePart) + std::wstring(kTemporaryMark);
}

bool IsTemporaryName(std::wstring_view name, std::wstring_view prefix) {
  if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporaryRandomLength) {
    return false;
  }
  for (const wchar_t c : name.substr(prefix.size())) {
    if (c > 0x7F || std::iswalnum(static_cast<wint_t>(c)) == 0) return false;
  }
  return true;
}

// Whether a file may be written at `target`: it does not exist yet, or it
// is a file without the read-only attribute. Checked here because the
// replacing rename pays no heed to the attribute for an administrator (and
// under Wine for root).
bool Replaceable(const std::wstring& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
  }
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

// A new temporary file for `target` in its folder, open for writing and
// shared with no one; its name is put in `name`. It takes the access list
// its folder gives to new files, as the target then does.
FileHandle CreateTemporary(const std::wstring& target, std::wstring& name) {
  const std::wstring start = FolderOf(target) + L"\\" + TemporaryPrefix(target);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned long long seed =
        GetTickCount64() * 2654435761ULL + GetCurrentProcessId() * 40503ULL + counter++;
    wchar_t suffix[7];
    unsigned long long rest = seed;
    for (wchar_t& letter : suffix) {
      letter = L"abcdefghijklmnopqrstuvwxyz0123456789"[rest % 36];
      rest /= 36;
    }
    suffix[6] = L'\0';
    name = start + suffix;
    FileHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.is_open() || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return FileHandle(INVALID_HANDLE_VALUE);
}

// Puts `temporary` in the place of `target`, trying again for a moment
// while another program holds the target.
bool ReplaceWith(const std::wstring& temporary, const std::wstring& target) {
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                      error == ERROR_LOCK_VIOLATION;
    if (!held || attempt == kRenameTries) return false;
    Sleep(kRenamePauseMs);
  }
}

}  // namespace

long long FileSizeOf(std::string_view path) {
  const auto native = SystemPath(path);
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!native || !GetFileAttributesExW(native->c_str(), GetFileExInfoStandard, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return -1;
  }
  return static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) |
                                info.nFileSizeLow);
}

std::string ReadFileBytes(std::string_view path) {
  std::string bytes;
  ReadFileBytesInto(path, bytes);
  return bytes;
}

void ReadFileBytesInto(std::string_view path, std::string& bytes) {
  bytes.clear();
  const auto native = SystemPath(path);
  if (!native) return;
  const FileHandle file(CreateFileW(native->c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The standard information holds all that is needed here; the handle's
  // whole information would ask for the volume's serial number as well,
  // which Wine fetches from its mount manager at a price of milliseconds.
  FILE_STANDARD_INFO info{};
  if (!file.is_open() ||
      !GetFileInformationByHandleEx(file.get(), FileStandardInfo, &info, sizeof info) ||
      info.Directory) {
    return;
  }
  const auto size = static_cast<unsigned long long>(info.EndOfFile.QuadPart);
  try {
    if (!ReadAll(file.get(), bytes, static_cast<std::size_t>(size))) bytes.clear();
  } catch (const std::exception&) {
    bytes.clear();  // too large to hold in memory: it cannot be read either
  }
}

std::string ReadLeadingBytes(std::string_view path, std::size_t limit) {
  std::string bytes;
  const auto native = SystemPath(path);
  if (!native) return bytes;
  const FileHandle file(CreateFileW(native->c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  FILE_STANDARD_INFO info{};  // the standard information alone, as ReadFileBytesInto asks
  if (!file.is_open() ||
      !GetFileInformationByHandleEx(file.get(), FileStandardInfo, &info, sizeof info) ||
      info.Directory) {
    return bytes;
  }
  if (!ReadUpTo(file.get(), bytes, limit)) bytes.clear();
  return bytes;
}

// Who may use a file is its access list, which a new file takes from its
// folder; the program does not write access lists of its own, so every
// file has the same permissions here: those the folder gives.
FilePermissions OwnerOnly() { return {}; }

std::optional<FilePermissions> PermissionsOf(std::string_view path) {
  if (FileSizeOf(path) < 0) return std::nullopt;
  return FilePermissions{};
}

bool WriteFileBytes(std::string_view path, std::string_view bytes,
                    std::optional<FilePermissions> /*permissions: see OwnerOnly*/) {
  const auto target = SystemPath(path);
  if (!target || !Replaceable(*target)) return false;

  std::wstring temporary;
  FileHandle file = CreateTemporary(*target, temporary);
  if (!file.is_open()) return false;
  const bool filled = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get()) != 0;
  if (!file.Close() || !filled || !ReplaceWith(temporary, *target)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

// The read-only attribute of a folder means nothing to the system, so only
// a file really made there tells.
bool CanWriteBeside(std::string_view path) {
  const auto target = SystemPath(path);
  if (!target) return false;
  std::wstring temporary;
  FileHandle file = CreateTemporary(*target, temporary);
  if (!file.is_open()) return false;
  static_cast<void>(file.Close());
  DeleteFileW(temporary.c_str());
  return true;
}

int RemoveStaleTemporaries(std::string_view path) {
  const auto target = SystemPath(path);
  if (!target) return 0;
  const std::wstring folder = FolderOf(*target);
  const std::wstring prefix = TemporaryPrefix(*target);
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"\\.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    const std::wstring_view name = found.cFileName;
    // Older versions named every temporary file kTemporaryMark and six characters.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (!IsTemporaryName(name, prefix) && !IsTemporaryName(name, kTemporaryMark))) {
      continue;
    }
    if (DeleteFileW((folder + L"\\" + std::wstring(name)).c_str())) ++removed;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return removed;
}

std::optional<std::vector<std::string>> FileNamesIn(std::string_view folder) {
  auto native = SystemPath(folder);
  if (!native) return std::nullopt;
  // A folder named with a separator at its end ("dir/", a drive's root)
  // keeps it in its full path.
  while (native->ends_with(L'\\')) native->pop_back();
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((*native + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  std::vector<std::string> names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      names.push_back(WideToUtf8(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

bool MoveFileReplacing(std::string_view from, std::string_view to) {
  const auto source = SystemPath(from);
  const auto destination = SystemPath(to);
  return source && destination && ReplaceWith(*source, *destination);
}

bool RemoveFile(std::string_view path) {
  const auto native = SystemPath(path);
  return native && DeleteFileW(native->c_str()) != 0;
}

}  // namespace molvane
