#pragma once
// Where the record store finds a register's plain text. By default that is
// the file at the register's path, read and replaced as it is
// (profile_cache.h). A register that stays sealed on disk for the whole run
// is held in memory instead: its front end puts a source of its own in
// place for the path, and every call of the record store on that path goes
// to it, so that the store's rules (order of titles, what a write changes,
// its refusals) are the same whichever way the bytes are kept.

#include <memory>
#include <string_view>

#include "store/profile_document.h"

namespace molvane {

class RegisterSource {
 public:
  RegisterSource() = default;
  RegisterSource(const RegisterSource&) = delete;
  RegisterSource& operator=(const RegisterSource&) = delete;
  virtual ~RegisterSource() = default;

  // The register as it is now; nullptr when it cannot be read whole, so that
  // no write replaces what could not be read.
  [[nodiscard]] virtual std::shared_ptr<const ProfileDocument> Load() = 0;

  // Puts the plain text `plain` in place of the register; false, with the
  // register as it was, when it cannot.
  [[nodiscard]] virtual bool Replace(std::string_view plain) = 0;
};

// Serves the register at `path` from `source` from now on; a null source
// gives the path back to its plain file.
void UseRegisterSource(std::string_view path, std::unique_ptr<RegisterSource> source);

// The source in place for `path`; nullptr for a register kept plain in its file.
[[nodiscard]] RegisterSource* RegisterSourceFor(std::string_view path);

}  // namespace molvane
