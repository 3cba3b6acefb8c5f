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
// are taken from and its bytes. The system's own unless a test stands in.
struct ProfileSources {
  std::function<std::optional<FileStamp>(std::string_view)> stamp;
  std::function<std::int64_t()> clock_ns;
  std::function<std::string(std::string_view)> read;
};

// StampOf, StampClockNowNs and ReadFileBytes.
[[nodiscard]] const ProfileSources& SystemProfileSources();

// The document of the file at `path` as it is now: an empty document when
// there is no regular file there, nullptr when a file is there but cannot be
// read whole (so that no write replaces what could not be read). A stamp
// proves the file unchanged only once a clock tick has passed since its last
// change; a file that changes while it is read is read again (three tries);
// bytes of another size than the stamp's are no whole read.
[[nodiscard]] std::shared_ptr<const ProfileDocument> LoadProfile(
    std::string_view path, const ProfileSources& sources = SystemProfileSources());

}  // namespace molvane
