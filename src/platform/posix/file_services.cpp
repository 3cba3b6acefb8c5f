#include "platform/file_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <exception>
#include <optional>

#include "platform/posix/native_path.h"

namespace molvane {

namespace {

// Closes a file descriptor when it goes out of scope.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor_ >= 0) close(descriptor_);
  }

  [[nodiscard]] int get() const { return descriptor_; }
  [[nodiscard]] bool is_open() const { return descriptor_ >= 0; }

 private:
  int descriptor_;
};

// Reads on from `filled` until `bytes` is full or the file ends, counting
// in `filled`; false on a read error.
bool Fill(int descriptor, std::string& bytes, std::size_t& filled) {
  while (filled < bytes.size()) {
    const ssize_t got = read(descriptor, bytes.data() + filled, bytes.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

// Reads until the end of the file; false on a read error.
bool ReadAll(int descriptor, std::string& bytes, std::size_t expected_size) {
  bytes.resize(expected_size + 1);  // one spare byte shows whether the file has grown
  std::size_t filled = 0;
  while (Fill(descriptor, bytes, filled)) {
    if (filled < bytes.size()) {
      bytes.resize(filled);
      return true;
    }
    bytes.resize(bytes.size() * 2);
  }
  return false;
}

// Reads up to `limit` bytes, fewer only where the file ends; false on a read error.
bool ReadUpTo(int descriptor, std::string& bytes, std::size_t limit) {
  bytes.resize(limit);
  std::size_t filled = 0;
  if (!Fill(descriptor, bytes, filled)) return false;
  bytes.resize(filled);
  return true;
}

// Writes every byte, going on after short writes; false on a write error.
bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Owner, group and mode that the replacement takes over from the target.
struct Ownership {
  std::optional<uid_t> owner;  // none for a new file
  std::optional<gid_t> group;
  mode_t mode = S_IRUSR | S_IWUSR;  // a new file holds passwords: its owner's alone
};

// What the replacement of `target` keeps; nullopt when the target must not
// be replaced. Renaming over a file needs no right on the file itself, and
// root may write any file, so a read-only target is refused here on its
// mode bits as well as on the access check.
std::optional<Ownership> ReplaceableTarget(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return Ownership{};
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0 ||
      access(target.c_str(), W_OK) != 0) {
    return std::nullopt;
  }
  return Ownership{info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
}

// Flushes the folder's entry list, so that the rename itself survives a crash.
void SyncFolder(const std::string& folder) {
  const OpenFile directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.is_open()) fsync(directory.get());
}

constexpr std::string_view kTemporaryMark = ".molvane-";
constexpr std::size_t kTemporaryRandomLength = 6;  // the XXXXXX of mkostemp
// Room left in a file name (255 bytes) for the temporary file's dot and mark.
constexpr std::size_t kLongestNamePart = 200;

// The temporary files of writes to `target` are named "." + its name + kTemporaryMark
// + six random letters or digits, so each is known as the temporary of that
// file: hidden, and never taken for another program's file.
std::string TemporaryPrefix(const std::string& target) {
  return std::string(".").append(NameOf(target).substr(0, kLongestNamePart)).append(kTemporaryMark);
}

// Whether `name` is `prefix` followed by the six characters mkostemp adds.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporaryRandomLength) {
    return false;
  }
  for (const char c : name.substr(prefix.size())) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// Fills the new temporary file, still its owner's alone, with `bytes` and
// the target's owner, and flushes it to disk.
bool FillTemporary(const OpenFile& file, std::string_view bytes, const Ownership& ownership) {
  if (ownership.owner) {
    // Keeping the owner works only for root; a failure leaves the file ours, which is harmless.
    [[maybe_unused]] const int ignored = fchown(file.get(), *ownership.owner, *ownership.group);
  }
  return WriteAll(file.get(), bytes) && fsync(file.get()) == 0;
}

}  // namespace

long long FileSizeOf(std::string_view path) {
  const auto native = NativePath(path);
  struct stat info {};
  if (!native || stat(native->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<long long>(info.st_size);
}

std::string ReadFileBytes(std::string_view path) {
  std::string bytes;
  ReadFileBytesInto(path, bytes);
  return bytes;
}

void ReadFileBytesInto(std::string_view path, std::string& bytes) {
  bytes.clear();
  const auto native = NativePath(path);
  if (!native) return;
  const OpenFile file(open(native->c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!file.is_open() || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  try {
    if (!ReadAll(file.get(), bytes, static_cast<std::size_t>(info.st_size))) bytes.clear();
  } catch (const std::exception&) {
    bytes.clear();  // too large to hold in memory: it cannot be read either
  }
}

std::string ReadLeadingBytes(std::string_view path, std::size_t limit) {
  std::string bytes;
  const auto native = NativePath(path);
  if (!native) return bytes;
  const OpenFile file(open(native->c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!file.is_open() || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return bytes;
  if (!ReadUpTo(file.get(), bytes, limit)) bytes.clear();
  return bytes;
}

FilePermissions OwnerOnly() { return {S_IRUSR | S_IWUSR}; }

std::optional<FilePermissions> PermissionsOf(std::string_view path) {
  const auto native = NativePath(path);
  struct stat info {};
  if (!native || stat(native->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FilePermissions{static_cast<std::uint32_t>(info.st_mode & 07777)};
}

bool WriteFileBytes(std::string_view path, std::string_view bytes,
                    std::optional<FilePermissions> permissions) {
  const auto native = NativePath(path);
  if (!native) return false;
  const std::string target = ResolveLink(*native);
  auto ownership = ReplaceableTarget(target);
  if (!ownership) return false;
  if (permissions) ownership->mode = static_cast<mode_t>(permissions->bits & 07777);

  const std::string folder = FolderOf(target);
  std::string temporary = folder + "/" + TemporaryPrefix(target) + "XXXXXX";
  OpenFile file(mkostemp(temporary.data(), O_CLOEXEC));  // made owner-only
  if (!file.is_open()) return false;
  if (!FillTemporary(file, bytes, *ownership) || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  // Only now, under the target's name, does the file take a wider mode: a
  // temporary file left by a kill is never readable by others. Should this
  // fail, the file stays its owner's alone, which loses nothing.
  if (fchmod(file.get(), ownership->mode) == 0) fsync(file.get());
  SyncFolder(folder);
  return true;  // the content was on disk before the rename; closing cannot lose it
}

bool CanWriteBeside(std::string_view path) {
  const auto native = NativePath(path);
  if (!native) return false;
  const std::string target = ResolveLink(*native);
  std::string temporary = FolderOf(target) + "/" + TemporaryPrefix(target) + "XXXXXX";
  const OpenFile file(mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.is_open()) return false;
  unlink(temporary.c_str());
  return true;
}

int RemoveStaleTemporaries(std::string_view path) {
  const auto native = NativePath(path);
  if (!native) return 0;
  const std::string target = ResolveLink(*native);
  const std::string folder = FolderOf(target);
  const std::string prefix = TemporaryPrefix(target);
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    // Older versions named every temporary file kTemporaryMark and six characters.
    if (!IsTemporaryName(name, prefix) && !IsTemporaryName(name, kTemporaryMark)) continue;
    const std::string stale = folder + "/" + std::string(name);
    struct stat info {};
    if (lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(stale.c_str()) == 0) {
      ++removed;
    }
  }
  closedir(directory);
  if (removed > 0) SyncFolder(folder);
  return removed;
}

// A link to a regular file counts: the register's folder may hold links.
std::optional<std::vector<std::string>> FileNamesIn(std::string_view folder) {
  const auto native = NativePath(folder);
  if (!native) return std::nullopt;
  DIR* directory = opendir(native->c_str());
  if (directory == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    struct stat info {};
    if (stat((*native + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
      names.push_back(name);
  }
  closedir(directory);
  return names;
}

bool MoveFileReplacing(std::string_view from, std::string_view to) {
  const auto source = NativePath(from);
  const auto destination = NativePath(to);
  if (!source || !destination || rename(source->c_str(), destination->c_str()) != 0) return false;
  SyncFolder(FolderOf(*destination));
  return true;
}

bool RemoveFile(std::string_view path) {
  const auto native = NativePath(path);
  struct stat info {};
  if (!native || lstat(native->c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  if (unlink(native->c_str()) != 0) return false;
  SyncFolder(FolderOf(*native));
  return true;
}

}  // namespace molvane
