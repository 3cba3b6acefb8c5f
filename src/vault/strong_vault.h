#pragma once
// The strong sealed form of the data file, chosen per register beside the
// legacy one of vault_cipher.h. A file sealed on one system opens on every
// other:
//   bytes 0-7    the ASCII magic "MVSEAL02";
//   bytes 8-11   the PBKDF2 iteration count, unsigned 32-bit little-endian;
//   bytes 12-27  the salt; bytes 28-39 the nonce (both fresh at every seal);
//   then the AES-256-GCM cipher text, as long as the plain content, and the
//   16-byte tag.
// The key is PBKDF2-HMAC-SHA256 over the password's bytes (GBK, as the legacy
// form takes them), the salt and the count, 32 bytes; the 40 header bytes are
// the cipher's additional authenticated data, so that any change to the file
// fails the tag, as a wrong password does.
//
// A derived key is wiped before every call returns, except the one a
// StrongKey holds, which is wiped when it goes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vault/system_crypto.h"

namespace molvane {

inline constexpr std::string_view kStrongMagic = "MVSEAL02";
inline constexpr std::uint32_t kStrongIterations = 600'000;  // the count every seal writes
// Counts accepted on opening; the upper bound keeps a hostile file from
// holding the program in key derivation for hours.
inline constexpr std::uint32_t kMinStrongIterations = 100'000;
inline constexpr std::uint32_t kMaxStrongIterations = 10'000'000;
inline constexpr std::size_t kStrongSaltSize = 16;
inline constexpr std::size_t kStrongHeaderSize = 40;
inline constexpr std::size_t kStrongOverhead = kStrongHeaderSize + system_crypto::kGcmTagSize;

// What a strong file's header holds besides the magic.
struct StrongSealParameters {
  std::uint32_t iterations = kStrongIterations;
  std::array<std::uint8_t, kStrongSaltSize> salt{};
  system_crypto::GcmNonce nonce{};
};

// True when `sealed` starts with the magic: it is then a strong file or none.
[[nodiscard]] bool HasStrongMagic(std::string_view sealed);

// The header of a well-formed strong file: the magic, a count in the
// accepted range and room for the tag. Nothing otherwise; this is decided
// from the bytes alone, before any key is derived.
[[nodiscard]] std::optional<StrongSealParameters> ReadStrongHeader(std::string_view sealed);

// Whether a file of `size` bytes that starts with `leading` has the header
// ReadStrongHeader accepts, judged from its first kStrongHeaderSize bytes
// (fewer are refused) so that the rest need not be read.
[[nodiscard]] bool StrongHeaderPlausible(std::string_view leading, long long size);

// The written count with a salt and a nonce from the system's random
// source; nothing when the source fails.
[[nodiscard]] std::optional<StrongSealParameters> FreshStrongParameters();

// How the key is derived from the password, the salt and the count: PBKDF2
// in the program. Tests that open hundreds of files stand in a quicker
// function of the same inputs, or one that counts its calls.
using KeyDerivation = bool (*)(std::string_view password, std::span<const std::uint8_t> salt,
                               std::uint32_t iterations, std::span<std::uint8_t> key);

// The key of one strong file, held for a run: a register kept sealed on
// disk is sealed again at every save under the key derived when it was
// opened, with the file's count and salt and a fresh nonce, so that a save
// derives nothing. Wiped when it goes.
class StrongKey {
 public:
  // Derives the key from the password under the parameters' count and salt;
  // valid() tells whether the system did.
  StrongKey(std::string_view password, const StrongSealParameters& parameters,
            KeyDerivation derive = system_crypto::DerivePbkdf2Sha256);
  StrongKey(const StrongKey&) = delete;
  StrongKey& operator=(const StrongKey&) = delete;
  ~StrongKey();

  [[nodiscard]] bool valid() const { return valid_; }
  [[nodiscard]] const system_crypto::AesKey& get() const { return key_; }
  [[nodiscard]] std::uint32_t iterations() const { return iterations_; }
  [[nodiscard]] const std::array<std::uint8_t, kStrongSaltSize>& salt() const { return salt_; }

 private:
  system_crypto::AesKey key_{};
  std::uint32_t iterations_;
  std::array<std::uint8_t, kStrongSaltSize> salt_;
  bool valid_;
};

// A strong file opened together with the key it was sealed under.
struct OpenedStrongVault {
  std::string plain;  // the caller wipes it once done
  std::unique_ptr<const StrongKey> key;
};

// The strong form of `plain` under fresh parameters; empty when the system
// refuses (the strong form of anything, the empty content too, is at least
// 56 bytes).
[[nodiscard]] std::string SealStrongVault(std::string_view plain, std::string_view password);

// The same under given parameters, so that tests can fix the salt and the
// nonce; empty too when the count is outside the accepted range.
[[nodiscard]] std::string SealStrongVaultWith(
    std::string_view plain, std::string_view password, const StrongSealParameters& parameters,
    KeyDerivation derive = system_crypto::DerivePbkdf2Sha256);

// The plain content of a strong file; nothing when the header is not well
// formed (then without deriving a key) or the tag fails (a wrong password,
// or any damage to the file).
[[nodiscard]] std::optional<std::string> OpenStrongVault(
    std::string_view sealed, std::string_view password,
    KeyDerivation derive = system_crypto::DerivePbkdf2Sha256);

// The same, keeping the key for later seals (SealStrongVaultUnder).
[[nodiscard]] std::optional<OpenedStrongVault> OpenStrongVaultKeepingKey(
    std::string_view sealed, std::string_view password,
    KeyDerivation derive = system_crypto::DerivePbkdf2Sha256);

// A key for a new strong file, under the written count and a fresh salt;
// nothing when the system refuses.
[[nodiscard]] std::unique_ptr<const StrongKey> FreshStrongKey(
    std::string_view password, KeyDerivation derive = system_crypto::DerivePbkdf2Sha256);

// The strong form of `plain` under a held key and a fresh nonce, into
// `sealed` (whose memory is reused); false, with `sealed` empty, when the
// system refuses.
[[nodiscard]] bool SealStrongVaultUnder(std::string_view plain, const StrongKey& key,
                                        std::string& sealed);

// The plain content of a strong file sealed under the held key's count and
// salt; nothing for any other file (it needs its own key) or when the tag
// fails.
[[nodiscard]] std::optional<std::string> OpenStrongVaultUnder(std::string_view sealed,
                                                              const StrongKey& key);

}  // namespace molvane
