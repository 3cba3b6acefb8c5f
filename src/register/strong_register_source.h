#pragma once
// A register in the strong form held open for a run without its plain text
// ever reaching the disk. The plain text lives in memory; every write of the
// record store seals the new text under the key derived when the register
// was opened (its count and salt are the file's, the nonce is fresh) and
// puts it in place of the file atomically, so that the file is at every
// instant a complete strong register holding the state before or after the
// write. Reads are served from memory while the file is the one this run
// last wrote; a file another program changed meanwhile is read again and
// shown, and never written over, as a plain register's would be.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_services.h"
#include "platform/file_stamp.h"
#include "store/register_source.h"
#include "vault/secret_bytes.h"
#include "vault/strong_vault.h"

namespace molvane {

class StrongRegisterSource final : public RegisterSource {
 public:
  // The register at `path`, whose file this run has just opened (or
  // written) to `plain` under `key`, and keeps with `permissions`.
  // `password` opens a file that another program sealed under another salt.
  StrongRegisterSource(std::string path, std::string_view plain,
                       std::unique_ptr<const StrongKey> key, std::string_view password,
                       FilePermissions permissions);

  [[nodiscard]] std::shared_ptr<const ProfileDocument> Load() override;
  [[nodiscard]] bool Replace(std::string_view plain) override;

 private:
  // What another program left at the path, read once per stamp.
  struct OutsideState {
    std::optional<FileStamp> stamp;
    std::shared_ptr<const ProfileDocument> document;
  };

  [[nodiscard]] std::shared_ptr<const ProfileDocument> LoadChangedFile();

  // Holds a copy of `plain` as the register this run last wrote, in the
  // memory of the document held before the last one once nobody else holds
  // it: a register of megabytes then costs no fresh memory at each save.
  void Hold(std::string_view plain);

  std::string path_;
  std::unique_ptr<const StrongKey> key_;
  SecretBytes password_;
  FilePermissions permissions_;
  std::shared_ptr<ProfileDocument> held_;      // the register as this run last wrote it
  std::shared_ptr<ProfileDocument> previous_;  // the one held before, kept for its memory
  std::string sealed_;                         // the last seal, its memory reused
  OutsideState outside_;
};

// Puts a StrongRegisterSource in place for the register at `path`, which
// this run has just opened to `plain` under `key` and not written since: the
// file as it is counts as this run's own write.
void HoldStrongRegister(std::string_view path, std::string_view plain,
                        std::unique_ptr<const StrongKey> key, std::string_view password,
                        FilePermissions permissions);

// Seals the plain register at `path`, whose text is `plain`, in the strong
// form under `password` and a fresh salt, and holds it as HoldStrongRegister
// does: for a strong register that a killed run of an older copy left
// plain. False, with the file as it was, when it cannot be sealed or written.
[[nodiscard]] bool SealAndHoldStrong(std::string_view path, std::string_view plain,
                                     std::string_view password, FilePermissions permissions);

// Whether the register at `path` is held by a StrongRegisterSource: its
// file is sealed after every write, so the end of a run has nothing to seal.
[[nodiscard]] bool HeldStrong(std::string_view path);

}  // namespace molvane
