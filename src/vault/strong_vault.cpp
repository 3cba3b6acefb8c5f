#include "vault/strong_vault.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "vault/byte_order.h"
#include "vault/wipe.h"

namespace molvane {
namespace {

constexpr std::size_t kCountOffset = 8;
constexpr std::size_t kSaltOffset = 12;
constexpr std::size_t kNonceOffset = kSaltOffset + kStrongSaltSize;
static_assert(kNonceOffset + system_crypto::kGcmNonceSize == kStrongHeaderSize);

[[nodiscard]] std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

[[nodiscard]] std::span<std::uint8_t> Bytes(std::string& s) {
  return {reinterpret_cast<std::uint8_t*>(s.data()), s.size()};
}

[[nodiscard]] bool AcceptedCount(std::uint32_t iterations) {
  return iterations >= kMinStrongIterations && iterations <= kMaxStrongIterations;
}

// The parameters in the header at the start of `leading`: the magic and a
// count in the accepted range, decided before any key is derived.
[[nodiscard]] std::optional<StrongSealParameters> ParseHeader(std::string_view leading) {
  if (!HasStrongMagic(leading) || leading.size() < kStrongHeaderSize) return std::nullopt;
  const std::span<const std::uint8_t> bytes = Bytes(leading);
  StrongSealParameters parameters;
  parameters.iterations = load32_le(bytes.data() + kCountOffset);
  if (!AcceptedCount(parameters.iterations)) return std::nullopt;
  std::ranges::copy(bytes.subspan(kSaltOffset, kStrongSaltSize), parameters.salt.begin());
  std::ranges::copy(bytes.subspan(kNonceOffset, system_crypto::kGcmNonceSize),
                    parameters.nonce.begin());
  return parameters;
}

[[nodiscard]] std::string HeaderOf(const StrongKey& key, const system_crypto::GcmNonce& nonce) {
  std::string header(kStrongHeaderSize, '\0');
  const std::span<std::uint8_t> bytes = Bytes(header);
  std::ranges::copy(Bytes(kStrongMagic), bytes.begin());
  store32_le(bytes.data() + kCountOffset, key.iterations());
  std::ranges::copy(key.salt(), bytes.begin() + kSaltOffset);
  std::ranges::copy(nonce, bytes.begin() + kNonceOffset);
  return header;
}

// `plain` sealed under the key and the nonce into `sealed`, whose memory is
// reused.
[[nodiscard]] bool SealInto(std::string_view plain, const StrongKey& key,
                            const system_crypto::GcmNonce& nonce, std::string& sealed) {
  sealed = HeaderOf(key, nonce);
  sealed.resize(kStrongHeaderSize + plain.size() + system_crypto::kGcmTagSize);
  const std::span<std::uint8_t> bytes = Bytes(sealed);
  system_crypto::GcmTag tag{};
  if (!system_crypto::AesGcmEncrypt(key.get(), nonce, bytes.first(kStrongHeaderSize), Bytes(plain),
                                    bytes.subspan(kStrongHeaderSize, plain.size()), tag)) {
    sealed.clear();
    return false;
  }
  std::ranges::copy(tag, bytes.end() - static_cast<std::ptrdiff_t>(tag.size()));
  return true;
}

[[nodiscard]] std::string Seal(std::string_view plain, std::string_view password,
                               const StrongSealParameters& parameters, KeyDerivation derive) {
  const StrongKey key(password, parameters, derive);
  std::string sealed;
  if (!key.valid() || !SealInto(plain, key, parameters.nonce, sealed)) return {};
  return sealed;
}

// The plain content of a well-formed strong file with these parameters
// under the key.
[[nodiscard]] std::optional<std::string> Decrypt(std::string_view sealed, const StrongKey& key,
                                                 const StrongSealParameters& parameters) {
  const std::span<const std::uint8_t> bytes = Bytes(sealed);
  const std::size_t cipher_size = sealed.size() - kStrongOverhead;
  system_crypto::GcmTag tag{};
  std::ranges::copy(bytes.last(tag.size()), tag.begin());
  std::string plain(cipher_size, '\0');
  // On a failed tag the call leaves zeros in `plain`: nothing unauthenticated remains.
  if (!system_crypto::AesGcmDecrypt(key.get(), parameters.nonce, bytes.first(kStrongHeaderSize),
                                    bytes.subspan(kStrongHeaderSize, cipher_size), tag,
                                    Bytes(plain))) {
    return std::nullopt;
  }
  return plain;
}

[[nodiscard]] std::optional<OpenedStrongVault> OpenKeepingKey(std::string_view sealed,
                                                              std::string_view password,
                                                              KeyDerivation derive) {
  const std::optional<StrongSealParameters> parameters = ReadStrongHeader(sealed);
  if (!parameters) return std::nullopt;
  auto key = std::make_unique<const StrongKey>(password, *parameters, derive);
  if (!key->valid()) return std::nullopt;
  std::optional<std::string> plain = Decrypt(sealed, *key, *parameters);
  if (!plain) return std::nullopt;
  return OpenedStrongVault{std::move(*plain), std::move(key)};
}

}  // namespace

StrongKey::StrongKey(std::string_view password, const StrongSealParameters& parameters,
                     KeyDerivation derive)
    : iterations_(parameters.iterations),
      salt_(parameters.salt),
      valid_(AcceptedCount(iterations_) && derive(password, salt_, iterations_, key_)) {}

StrongKey::~StrongKey() { WipeObject(key_); }

bool HasStrongMagic(std::string_view sealed) { return sealed.starts_with(kStrongMagic); }

std::optional<StrongSealParameters> ReadStrongHeader(std::string_view sealed) {
  if (sealed.size() < kStrongOverhead) return std::nullopt;
  return ParseHeader(sealed);
}

bool StrongHeaderPlausible(std::string_view leading, long long size) {
  return size >= static_cast<long long>(kStrongOverhead) && ParseHeader(leading).has_value();
}

std::optional<StrongSealParameters> FreshStrongParameters() {
  StrongSealParameters parameters;
  if (!system_crypto::FillRandom(parameters.salt) || !system_crypto::FillRandom(parameters.nonce)) {
    return std::nullopt;
  }
  return parameters;
}

std::string SealStrongVault(std::string_view plain, std::string_view password) {
  const std::optional<StrongSealParameters> parameters = FreshStrongParameters();
  return parameters ? SealStrongVaultWith(plain, password, *parameters) : std::string();
}

std::string SealStrongVaultWith(std::string_view plain, std::string_view password,
                                const StrongSealParameters& parameters, KeyDerivation derive) {
  try {
    return Seal(plain, password, parameters, derive);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::optional<std::string> OpenStrongVault(std::string_view sealed, std::string_view password,
                                           KeyDerivation derive) {
  std::optional<OpenedStrongVault> opened = OpenStrongVaultKeepingKey(sealed, password, derive);
  if (!opened) return std::nullopt;
  return std::move(opened->plain);
}

std::optional<OpenedStrongVault> OpenStrongVaultKeepingKey(std::string_view sealed,
                                                           std::string_view password,
                                                           KeyDerivation derive) {
  try {
    return OpenKeepingKey(sealed, password, derive);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::unique_ptr<const StrongKey> FreshStrongKey(std::string_view password, KeyDerivation derive) {
  const std::optional<StrongSealParameters> parameters = FreshStrongParameters();
  if (!parameters) return nullptr;
  auto key = std::make_unique<const StrongKey>(password, *parameters, derive);
  return key->valid() ? std::move(key) : nullptr;
}

bool SealStrongVaultUnder(std::string_view plain, const StrongKey& key, std::string& sealed) {
  system_crypto::GcmNonce nonce{};
  try {
    if (system_crypto::FillRandom(nonce) && SealInto(plain, key, nonce, sealed)) return true;
  } catch (const std::bad_alloc&) {
  }
  sealed.clear();
  return false;
}

std::optional<std::string> OpenStrongVaultUnder(std::string_view sealed, const StrongKey& key) {
  const std::optional<StrongSealParameters> parameters = ReadStrongHeader(sealed);
  if (!parameters || parameters->iterations != key.iterations() ||
      parameters->salt != key.salt()) {
    return std::nullopt;
  }
  try {
    return Decrypt(sealed, key, *parameters);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace molvane
