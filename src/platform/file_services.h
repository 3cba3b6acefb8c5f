#pragma once
// Whole-file access for the data file and the files beside it. Paths are
// held as the system names files: its own bytes where it names them by bytes
// (Linux), UTF-8 text where it names them by UTF-16 (Windows). Either "/" or
// the system's own separator divides folders.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molvane {

// Who may read and write a file, in the system's own terms. Taken from one
// file with PermissionsOf and handed to WriteFileBytes for another; callers
// do not look inside.
struct FilePermissions {
  std::uint32_t bits = 0;

  friend bool operator==(const FilePermissions&, const FilePermissions&) = default;
};

// Readable and writable by the file's owner alone, as every plain register
// must be: on a system with no such notion, no wider than the folder gives.
[[nodiscard]] FilePermissions OwnerOnly();

// The permissions of the regular file at `path`; nullopt when there is none.
[[nodiscard]] std::optional<FilePermissions> PermissionsOf(std::string_view path);

// The file's size in bytes, or -1 when it does not exist (or is not a regular file).
[[nodiscard]] long long FileSizeOf(std::string_view path);

// The whole content; empty when the file cannot be read.
[[nodiscard]] std::string ReadFileBytes(std::string_view path);

// The first `limit` bytes, or the whole content of a shorter file, so that
// a file can be judged by its start without reading all of it; empty when
// the file cannot be read.
[[nodiscard]] std::string ReadLeadingBytes(std::string_view path, std::size_t limit);

// ReadFileBytes into `bytes`, reusing its memory where it is large enough:
// a caller that reads a file of megabytes again and again keeps one block
// rather than taking a fresh one from the system each time (which Wine pays
// for page by page).
void ReadFileBytesInto(std::string_view path, std::string& bytes);

// Replaces the file with `bytes` atomically. The bytes go into a temporary
// file beside the target, which its owner alone can read until it has taken
// the target's place; the result then has `permissions` when given, else
// the target's own (owner-only for a new file). On any failure (a read-only
// target, or one another program holds, included) the old file is left
// whole and the result is false. A
// process that ends midway leaves the old file whole and at most one stale
// temporary file, which RemoveStaleTemporaries recognises.
[[nodiscard]] bool WriteFileBytes(std::string_view path, std::string_view bytes,
                                  std::optional<FilePermissions> permissions = std::nullopt);

// Whether WriteFileBytes can make its temporary files in the folder that
// holds `path`, which every write of `path` needs (the file is replaced by
// renaming one). Found out by making one there and removing it at once, so
// that whatever stops a write counts: the folder's rights (root's
// included), a read-only medium, a missing folder. The file at `path`
// itself is not touched.
[[nodiscard]] bool CanWriteBeside(std::string_view path);

// Removes the temporary files that interrupted WriteFileBytes calls on
// `path` left beside it, and those that older versions of the program left
// in its folder. A write on `path` in progress would lose its temporary file:
// call this only while holding the register lock of `path`. Gives how many
// files were removed.
int RemoveStaleTemporaries(std::string_view path);

// The names of the regular files in `folder`, in no particular order;
// nullopt when it cannot be read. Only names are read: no file is opened.
[[nodiscard]] std::optional<std::vector<std::string>> FileNamesIn(std::string_view folder);

// Moves the file at `from` to `to` in one step, replacing a file at `to`.
// Both lie in one folder. False, with both left as they were, when it cannot
// (no file at `from` included).
[[nodiscard]] bool MoveFileReplacing(std::string_view from, std::string_view to);

// Removes the regular file at `path`; false when there is none or it cannot
// be removed. A link is removed as itself, never its target.
bool RemoveFile(std::string_view path);

}  // namespace molvane
