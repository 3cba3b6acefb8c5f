// Opens any bytes under any password as a sealed register, and seals
// fuzzer-made plain text, damages the result and opens it again. Every
// opened text must obey the sealed format's size law, seal back into the
// same blocks, and pass through the plain-register test and the title
// listing; damage to a sealed file must stay within the block it hit. The
// judgement of a file by its start must never refuse what the whole file
// opens to, sealed or plain, and must tell a legacy file exactly.
//
// Input: a flag byte, a 16-bit damage position, the password up to a 0x1F
// byte, then the data. Flag bit 0 clear: the data is a sealed file. Set: it
// is plain text, sealed and then damaged by XORing the flag byte (odd in
// this mode, so a bit always changes) into the byte at the damage position,
// and cut short by the number in flag bits 5..7.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "store/plain_register.h"
#include "store/profile_lines.h"
#include "vault/strong_vault.h"
#include "vault/vault_cipher.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

using fuzz::ExactCopy;
using fuzz::Require;

constexpr std::size_t kTailSize = 32;
constexpr std::size_t kBlockSize = 8;
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kSmallestOpenable = kBlockSize + kTailSize;

// The size law: n plain bytes seal to 8 * ceil((n + 4) / 8) + 32 bytes, none to 32.
std::size_t SealedSize(std::size_t n) {
  return n == 0 ? kTailSize
                : (n + kHeaderSize + kBlockSize - 1) / kBlockSize * kBlockSize + kTailSize;
}

// What the program and the companion ask of any bytes they hold as a register.
void ReadAsRegister(std::string_view bytes) {
  const ExactCopy copy(bytes);
  static_cast<void>(IsPlainRegister(copy.view()));
  // A CR or LF may be the trail byte of a double-byte character, as the
  // platform reads a lone lead byte before it; it is never a character.
  for (const std::string& title : TitlesIn(copy.view())) {
    for (std::size_t at = title.find_first_of("\r\n"); at != std::string::npos;
         at = title.find_first_of("\r\n", at + 1)) {
      Require(profile::IsTrailByte(title, at), "a title holds a line break");
    }
  }
}

void CheckOpened(std::string_view sealed, std::string_view password, const std::string& plain) {
  ReadAsRegister(plain);
  if (sealed.size() < kSmallestOpenable || (sealed.size() - kTailSize) % kBlockSize != 0) {
    Require(plain.empty(), "a file of impossible size opened");
  }
  if (plain.empty()) return;
  Require(SealedSize(plain.size()) == sealed.size(), "opened text breaks the size law");

  const std::string resealed = SealVault(plain, password);
  Require(resealed.size() == sealed.size(), "resealed size differs");
  Require(OpenVault(ExactCopy(resealed).view(), password) == plain, "reseal round trip");
  // Blocks are sealed one by one under one keystream, so every block that
  // holds only the length header and plain bytes seals to the same bytes
  // again; only the last block's fill, never read on opening, may differ.
  const std::size_t same = (kHeaderSize + plain.size()) / kBlockSize * kBlockSize;
  Require(std::string_view(resealed).substr(0, same) == sealed.substr(0, same),
          "resealing changed a block of header and plain bytes");
}

// What is judged on the start of `bytes` before the whole is read, against
// what the whole gives: a legacy file is told exactly, a well-formed strong
// header (the only strong file that can open) passes, and so does every
// start of a plain register, cut anywhere (at `cut`, modulo its length).
void CheckStart(std::string_view bytes, std::string_view password, const std::string& opened,
                std::size_t cut) {
  const auto size = static_cast<long long>(bytes.size());
  const ExactCopy start(bytes.substr(0, kVaultLeadSize));
  Require(LegacySealPlausible(start.view(), size, password) == !opened.empty(),
          "the start of a legacy file judged otherwise than the whole");
  if (!opened.empty() || ReadStrongHeader(bytes)) {
    Require(CouldOpenAnyVault(start.view(), size, password), "the start refused what may open");
  }
  if (IsPlainRegister(bytes)) {
    const ExactCopy plain_start(bytes.substr(0, cut % (bytes.size() + 1)));
    Require(CouldStartPlainRegister(plain_start.view()), "the start refused a plain register");
  }
}

struct Damage {
  std::size_t at;     // taken modulo the sealed size
  std::uint8_t mask;  // never zero
  std::size_t cut;    // bytes cut off the end after the XOR
};

// Which plain bytes a change to sealed byte `at` of the envelope may reach:
// those in the same 8-byte block, the envelope being 4 header bytes ahead.
bool OutsideBlockOf(std::size_t plain_index, std::size_t at) {
  return (plain_index + kHeaderSize) / kBlockSize != at / kBlockSize;
}

void CheckDamaged(std::string_view plain, std::string_view password, const std::string& sealed,
                  const Damage& damage) {
  std::string damaged = sealed;
  const std::size_t at = damage.at % damaged.size();
  damaged[at] = static_cast<char>(damaged[at] ^ static_cast<char>(damage.mask));
  damaged.resize(damaged.size() - std::min(damage.cut, damaged.size()));
  const std::string opened = OpenVault(ExactCopy(damaged).view(), password);
  CheckOpened(damaged, password, opened);
  if (damage.cut != 0) return;

  const std::size_t envelope_size = sealed.size() - kTailSize;
  if (at >= envelope_size) {
    Require(opened == plain, "damage to the digest tail alone changed the opened text");
  } else if (at >= kBlockSize) {
    // The header block is intact, so the length and every other block are too.
    Require(opened.size() == plain.size(), "damage behind the header changed the length");
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (OutsideBlockOf(i, at)) Require(opened[i] == plain[i], "damage spread beyond its block");
    }
  }
}

void CheckSealed(std::string_view plain, std::string_view password, const Damage& damage) {
  const std::string sealed = SealVault(plain, password);
  Require(sealed.size() == SealedSize(plain.size()), "sealed text breaks the size law");
  Require(OpenVault(ExactCopy(sealed).view(), password) == plain, "seal then open round trip");
  CheckDamaged(plain, password, sealed, damage);
}

}  // namespace
}  // namespace molvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  molvane::fuzz::FuzzInput input(data, size);
  const std::uint8_t flags = input.Byte();
  const auto at = static_cast<std::uint16_t>(input.Int16());
  const molvane::fuzz::ExactCopy password(input.Piece());
  const molvane::fuzz::ExactCopy bytes(input.Rest());

  if ((flags & 1) == 0) {
    molvane::ReadAsRegister(bytes.view());
    const std::string opened = molvane::OpenVault(bytes.view(), password.view());
    molvane::CheckOpened(bytes.view(), password.view(), opened);
    molvane::CheckStart(bytes.view(), password.view(), opened, at);
  } else {
    const molvane::Damage damage{at, flags, static_cast<std::size_t>(flags >> 5)};
    molvane::CheckSealed(bytes.view(), password.view(), damage);
  }
  return 0;
}
