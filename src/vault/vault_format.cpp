#include "vault/vault_format.h"

#include <utility>

#include "vault/strong_vault.h"
#include "vault/vault_cipher.h"

namespace molvane {

std::optional<OpenedVault> OpenAnyVault(std::string_view sealed, std::string_view password) {
  // A legacy seal is deterministic and may itself start with the strong
  // magic; such a file opens by the legacy reading once the strong one fails.
  if (HasStrongMagic(sealed)) {
    std::optional<std::string> plain = OpenStrongVault(sealed, password);
    if (plain) return OpenedVault{std::move(*plain), VaultFormat::kStrong};
  }
  std::string plain = OpenVault(sealed, password);
  if (plain.empty()) return std::nullopt;
  return OpenedVault{std::move(plain), VaultFormat::kLegacy};
}

std::string SealVaultAs(VaultFormat format, std::string_view plain, std::string_view password) {
  return format == VaultFormat::kStrong ? SealStrongVault(plain, password)
                                        : SealVault(plain, password);
}

}  // namespace molvane
