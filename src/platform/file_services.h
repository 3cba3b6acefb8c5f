#pragma once
// Whole-file access for the data file. Paths are held as the system names
// files: its own bytes where it names them by bytes (Linux), UTF-8 text
// where it names them by UTF-16 (Windows). Either "/" or the system's own
// separator divides folders.

#include <string>
#include <string_view>

namespace molvane {

// The file's size in bytes, or -1 when it does not exist (or is not a regular file).
[[nodiscard]] long long FileSizeOf(std::string_view path);

// The whole content; empty when the file cannot be read.
[[nodiscard]] std::string ReadFileBytes(std::string_view path);

// Replaces the file with `bytes` atomically: a temporary file in the same
// folder is written (shared with no other program), flushed to disk and
// renamed over the target, keeping the target's permissions. A file it
// creates is readable and writable by its owner only (on Windows: by no one
// beyond those its folder admits). On any failure (a read-only target, or
// one another program holds, included) the old file is left whole, no
// temporary file is left behind and the result is false.
[[nodiscard]] bool WriteFileBytes(std::string_view path, std::string_view bytes);

}  // namespace molvane
