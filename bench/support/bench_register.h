#pragma once
// The register the store's timings are taken on: 10,000 entries (about
// 3 MB) of the size and shape a heavy user's entries have, written into a
// folder of its own, which goes with everything in it at the end.

#include <memory>
#include <string>
#include <string_view>

#include "store/record_store.h"

namespace molvane::testing {
class TempDir;
}

namespace molvane::bench {

inline constexpr int kEntries = 10'000;

// The title of entry `index` (0 to kEntries - 1).
[[nodiscard]] std::string Title(int index);

// Entry `index`'s eleven values; a save that changes them all writes those
// of another `variant`.
[[nodiscard]] EntryValues Values(int index, std::string_view variant);

// Three copies of the register: one only read, one whose entries are saved,
// one rewritten whole.
class RegisterFiles {
 public:
  RegisterFiles();
  RegisterFiles(const RegisterFiles&) = delete;
  RegisterFiles& operator=(const RegisterFiles&) = delete;
  ~RegisterFiles();

  [[nodiscard]] std::string read_path() const;
  [[nodiscard]] std::string write_path() const;
  [[nodiscard]] std::string scratch_path() const;
  [[nodiscard]] const std::string& bytes() const { return bytes_; }

 private:
  std::unique_ptr<testing::TempDir> folder_;
  std::string bytes_;
};

}  // namespace molvane::bench
