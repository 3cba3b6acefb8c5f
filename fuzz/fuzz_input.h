#pragma once
// What every fuzz target shares: cutting the fuzzer's input into the pieces
// a routine needs, handing each piece over as an exactly sized heap block,
// and stopping with a message when an invariant breaks.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace molvane::fuzz {

// Stops the run when `holds` is false. libFuzzer then saves the input and
// scripts/fuzz.sh prints it; the message names what broke.
inline void Require(bool holds, const char* invariant) {
  if (holds) return;
  std::fprintf(stderr, "broken invariant: %s\n", invariant);
  std::abort();
}

// Whether two byte strings are equal when ASCII letters are taken without
// regard to case, the only case folding the text routines know.
inline bool EqualFoldingCase(std::string_view a, std::string_view b) {
  const auto fold = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// A copy of some bytes in a heap block of exactly their size. Inside a
// std::string the byte after the end is the terminator or spare capacity,
// so a routine reading one byte too far goes unseen; here AddressSanitizer
// catches it.
class ExactCopy {
 public:
  explicit ExactCopy(std::string_view bytes)
      : size_(bytes.size()), data_(std::make_unique_for_overwrite<char[]>(size_)) {
    if (size_ != 0) std::memcpy(data_.get(), bytes.data(), size_);
  }
  [[nodiscard]] std::string_view view() const { return {data_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<char[]> data_;
};

// Reads a fuzzer input front to back: single bytes and 16-bit numbers for
// flags and positions, then pieces separated by the byte 0x1F (the ASCII
// unit separator, which none of the routines gives a meaning), the last
// piece taking whatever is left. Reads past the end give 0 or "".
class FuzzInput {
 public:
  static constexpr char kSeparator = '\x1F';

  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }

  // Two bytes, low byte first, as a signed number.
  std::int16_t Int16() {
    const unsigned low = Byte();
    const unsigned high = Byte();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
  }

  // Four bytes, low byte first, as a signed number.
  std::int32_t Int32() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= std::uint32_t{Byte()} << shift;
    return static_cast<std::int32_t>(value);
  }

  // The bytes up to the next separator, which is dropped.
  std::string_view Piece() {
    const std::size_t end = rest_.find(kSeparator);
    const std::string_view piece = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return piece;
  }

  std::string_view Rest() {
    const std::string_view rest = rest_;
    rest_ = {};
    return rest;
  }

 private:
  std::string_view rest_;
};

}  // namespace molvane::fuzz
