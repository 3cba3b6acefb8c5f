#pragma once
// The two sealed forms of the data file and the choice between them. A
// register keeps the form it was opened in; the legacy form (vault_cipher.h)
// is the one a new register gets, and the strong form (strong_vault.h) is
// the one a user chooses for it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vault/strong_vault.h"

namespace molvane {

enum class VaultFormat {
  kLegacy,  // RC4 and DES under the folded password, readable by older copies
  kStrong,  // PBKDF2-HMAC-SHA256 and AES-256-GCM
};

struct OpenedVault {
  std::string plain;  // the caller wipes it once done
  VaultFormat format;
  std::unique_ptr<const StrongKey> key;  // the strong form's key; none for the legacy form
};

// The plain content of either form and the form it was in: a file that starts
// with the strong magic is opened as the strong form and, when that fails, as
// the legacy one, whose sealed bytes may start with the magic by chance; any
// other file as the legacy one. Nothing when it does not open (a wrong password, a damaged strong file,
// a legacy file whose decrypted length is implausible, or the empty legacy
// content, which the legacy form cannot tell from a failure).
[[nodiscard]] std::optional<OpenedVault> OpenAnyVault(std::string_view sealed,
                                                      std::string_view password);

// How many leading bytes of a file CouldOpenAnyVault judges it by.
inline constexpr std::size_t kVaultLeadSize = kStrongHeaderSize;

// Whether a file of `size` bytes that starts with `leading` (its first
// kVaultLeadSize bytes, or all of it) might open under `password` in either
// form, judged without reading the rest: false only when OpenAnyVault gives
// nothing for the whole file. A legacy file whose decrypted length fails is
// refused; a well-formed strong header passes, since only the tag at the
// end of the file tells its wrong password; a file with the strong magic
// passes when either reading does.
[[nodiscard]] bool CouldOpenAnyVault(std::string_view leading, long long size,
                                     std::string_view password);

// The sealed form of `plain` in `format`, empty when it cannot be sealed
// (never a file without its content).
[[nodiscard]] std::string SealVaultAs(VaultFormat format, std::string_view plain,
                                      std::string_view password);

}  // namespace molvane
