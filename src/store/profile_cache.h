#pragma once
// The profile file as it is on disk at the moment of the call, parsed once
// and reused for as long as the file is unchanged.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_stamp.h"
#include "store/profile_document.h"

namespace molvane {

// Where the cache learns about the file: its stamp, the clock that stamps
// are taken from and its bytes (read into the string given, whose memory
// may be reused). The system's own unless a test stands in.
struct ProfileSources {
  std::function<std::optional<FileStamp>(std::string_view)> stamp;
  std::function<std::int64_t()> clock_ns;
  std::function<void(std::string_view, std::string&)> read;
};

// StampOf, StampClockNowNs and ReadFileBytesInto.
[[nodiscard]] const ProfileSources& SystemProfileSources();

// The document of the file at `path` as it is now: an empty document when
// there is no regular file there, nullptr when a file is there but cannot be
// read whole (so that no write replaces what could not be read). A stamp
// proves the file unchanged only once a clock tick has passed since its last
// change; a file that changes while it is read is read again (three tries);
// bytes of another size than the stamp's are no whole read.
[[nodiscard]] std::shared_ptr<const ProfileDocument> LoadProfile(
    std::string_view path, const ProfileSources& sources = SystemProfileSources());

// An empty string whose memory, when there is some, was given back after an
// earlier read or build of the file. Every save reads the whole file and
// builds its new bytes; reusing the same blocks for them spares asking the
// system for fresh memory of the file's size each time, which Wine pays for
// page by page.
[[nodiscard]] std::string TakeBlock();

// Keeps the memory of `block`, which the caller no longer needs, for a later
// TakeBlock (at most two blocks are kept).
void GiveBackBlock(std::string block);

}  // namespace molvane
