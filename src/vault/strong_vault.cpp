#include "vault/strong_vault.h"

#include <algorithm>
#include <new>
#include <span>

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

// The key of one file, wiped when it goes out of scope.
class DerivedKey {
 public:
  DerivedKey(std::string_view password, const StrongSealParameters& parameters,
             KeyDerivation derive)
      : valid_(derive(password, parameters.salt, parameters.iterations, key_)) {}
  DerivedKey(const DerivedKey&) = delete;
  DerivedKey& operator=(const DerivedKey&) = delete;
  ~DerivedKey() { WipeObject(key_); }

  [[nodiscard]] bool valid() const { return valid_; }
  [[nodiscard]] const system_crypto::AesKey& get() const { return key_; }

 private:
  system_crypto::AesKey key_{};
  bool valid_;
};

[[nodiscard]] std::string HeaderOf(const StrongSealParameters& parameters) {
  std::string header(kStrongHeaderSize, '\0');
  const std::span<std::uint8_t> bytes = Bytes(header);
  std::ranges::copy(Bytes(kStrongMagic), bytes.begin());
  store32_le(bytes.data() + kCountOffset, parameters.iterations);
  std::ranges::copy(parameters.salt, bytes.begin() + kSaltOffset);
  std::ranges::copy(parameters.nonce, bytes.begin() + kNonceOffset);
  return header;
}

[[nodiscard]] std::string Seal(std::string_view plain, std::string_view password,
                               const StrongSealParameters& parameters, KeyDerivation derive) {
  if (!AcceptedCount(parameters.iterations)) return {};
  const DerivedKey key(password, parameters, derive);
  if (!key.valid()) return {};
  std::string sealed = HeaderOf(parameters);
  sealed.resize(kStrongHeaderSize + plain.size() + system_crypto::kGcmTagSize);
  const std::span<std::uint8_t> bytes = Bytes(sealed);
  system_crypto::GcmTag tag{};
  if (!system_crypto::AesGcmEncrypt(key.get(), parameters.nonce, bytes.first(kStrongHeaderSize),
                                    Bytes(plain), bytes.subspan(kStrongHeaderSize, plain.size()),
                                    tag)) {
    return {};
  }
  std::ranges::copy(tag, bytes.end() - static_cast<std::ptrdiff_t>(tag.size()));
  return sealed;
}

[[nodiscard]] std::optional<std::string> Open(std::string_view sealed, std::string_view password,
                                              KeyDerivation derive) {
  const std::optional<StrongSealParameters> parameters = ReadStrongHeader(sealed);
  if (!parameters) return std::nullopt;
  const DerivedKey key(password, *parameters, derive);
  if (!key.valid()) return std::nullopt;
  const std::span<const std::uint8_t> bytes = Bytes(sealed);
  const std::size_t cipher_size = sealed.size() - kStrongOverhead;
  system_crypto::GcmTag tag{};
  std::ranges::copy(bytes.last(tag.size()), tag.begin());
  std::string plain(cipher_size, '\0');
  // On a failed tag the call leaves zeros in `plain`: nothing unauthenticated remains.
  if (!system_crypto::AesGcmDecrypt(key.get(), parameters->nonce, bytes.first(kStrongHeaderSize),
                                    bytes.subspan(kStrongHeaderSize, cipher_size), tag,
                                    Bytes(plain))) {
    return std::nullopt;
  }
  return plain;
}

}  // namespace

bool HasStrongMagic(std::string_view sealed) { return sealed.starts_with(kStrongMagic); }

std::optional<StrongSealParameters> ReadStrongHeader(std::string_view sealed) {
  if (!HasStrongMagic(sealed) || sealed.size() < kStrongOverhead) return std::nullopt;
  const std::span<const std::uint8_t> bytes = Bytes(sealed);
  StrongSealParameters parameters;
  parameters.iterations = load32_le(bytes.data() + kCountOffset);
  if (!AcceptedCount(parameters.iterations)) return std::nullopt;
  std::ranges::copy(bytes.subspan(kSaltOffset, kStrongSaltSize), parameters.salt.begin());
  std::ranges::copy(bytes.subspan(kNonceOffset, system_crypto::kGcmNonceSize),
                    parameters.nonce.begin());
  return parameters;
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
  try {
    return Open(sealed, password, derive);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace molvane
