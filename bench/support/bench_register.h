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

// Copies of the register: one only read, one whose entries are saved, one
// rewritten whole, and one kept in the strong form as the program keeps a
// strong register while it runs (HoldStrongCopy).
class RegisterFiles {
 public:
  RegisterFiles();
  RegisterFiles(const RegisterFiles&) = delete;
  RegisterFiles& operator=(const RegisterFiles&) = delete;
  ~RegisterFiles();

  [[nodiscard]] std::string read_path() const;
  [[nodiscard]] std::string write_path() const;
  [[nodiscard]] std::string scratch_path() const;
  [[nodiscard]] std::string strong_path() const;

  // Seals the register under `password` in the strong form at strong_path()
  // and hands it to the store as the program's start-up does: from then on
  // it is read from memory and every save seals it again. False when it
  // cannot be sealed or written.
  [[nodiscard]] bool HoldStrongCopy(std::string_view password) const;
  [[nodiscard]] const std::string& bytes() const { return bytes_; }

 private:
  std::unique_ptr<testing::TempDir> folder_;
  std::string bytes_;
};

}  // namespace molvane::bench
