#pragma once
// The system's cryptography behind the strong seal: PBKDF2-HMAC-SHA256,
// AES-256-GCM and the random source. One implementation per system lives in
// a folder of its own (OpenSSL 3 on Linux, CNG on Windows); both give the
// standard outputs, so a file sealed on one system opens on the other.
//
// Every call keeps its key material in its own buffers and wipes them before
// it returns. False means the system refused the operation (or, for
// AesGcmOpen, that the tag does not match).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace molvane::system_crypto {

inline constexpr std::size_t kAesKeySize = 32;
inline constexpr std::size_t kGcmNonceSize = 12;
inline constexpr std::size_t kGcmTagSize = 16;

using AesKey = std::array<std::uint8_t, kAesKeySize>;
using GcmNonce = std::array<std::uint8_t, kGcmNonceSize>;
using GcmTag = std::array<std::uint8_t, kGcmTagSize>;

// PBKDF2 with HMAC-SHA256 over the password bytes, filling all of `key`
// (any length from 1 byte). The count must be at least 1.
[[nodiscard]] bool DerivePbkdf2Sha256(std::string_view password,
                                      std::span<const std::uint8_t> salt,
                                      std::uint32_t iterations, std::span<std::uint8_t> key);

// AES-256-GCM with a 12-byte nonce and a 16-byte tag. `cipher` has the size
// of `plain`.
[[nodiscard]] bool AesGcmEncrypt(const AesKey& key, const GcmNonce& nonce,
                                 std::span<const std::uint8_t> aad,
                                 std::span<const std::uint8_t> plain,
                                 std::span<std::uint8_t> cipher, GcmTag& tag);

// The inverse: false when the tag does not match the key, nonce, additional
// data and cipher text. `plain` has the size of `cipher` and is all zeros
// after a false result, so that no unauthenticated byte leaves the call.
[[nodiscard]] bool AesGcmDecrypt(const AesKey& key, const GcmNonce& nonce,
                                 std::span<const std::uint8_t> aad,
                                 std::span<const std::uint8_t> cipher, const GcmTag& tag,
                                 std::span<std::uint8_t> plain);

// Fills `out` from the system's cryptographic random source.
[[nodiscard]] bool FillRandom(std::span<std::uint8_t> out);

}  // namespace molvane::system_crypto
