#include "vault/vault_format.h"

#include <utility>

#include "vault/strong_vault.h"
#include "vault/vault_cipher.h"

namespace molvane {

std::optional<OpenedVault> OpenAnyVault(std::string_view sealed, std::string_view password) {
  // A legacy seal is deterministic and may itself start with the strong
  // magic; such a file opens by the legacy reading once the strong one fails.
  if (HasStrongMagic(sealed)) {
    std::optional<OpenedStrongVault> strong = OpenStrongVaultKeepingKey(sealed, password);
    if (strong) return OpenedVault{std::move(strong->plain), VaultFormat::kStrong, std::move(strong->key)};
  }
  std::string plain = OpenVault(sealed, password);
  if (plain.empty()) return std::nullopt;
  return OpenedVault{std::move(plain), VaultFormat::kLegacy, nullptr};
}

bool CouldOpenAnyVault(std::string_view leading, long long size, std::string_view password) {
  return StrongHeaderPlausible(leading, size) || LegacySealPlausible(leading, size, password);
}

std::string SealVaultAs(VaultFormat format, std::string_view plain, std::string_view password) {
  return format == VaultFormat::kStrong ? SealStrongVault(plain, password)
                                        : SealVault(plain, password);
}

}  // namespace molvane
