#pragma once
// The program's Chinese string literals as GBK bytes, whatever compiler
// builds them. A literal is written as UTF-8 with the u8 prefix, which every
// compiler keeps as UTF-8, and the suffix _gbk converts it at compile time:
//
//   const std::string caption = u8"信息："_gbk;
//
// u8"..."_gbk is a reference to a zero-terminated const char array holding
// the GBK bytes, so it stands wherever a plain literal did (a pointer, a
// std::string, a std::string_view), except as the initialiser of a char
// array. A character outside GBK does not compile. Without it, only GCC's
// -fexec-charset=GB18030 would give GBK bytes; clang rejects that charset.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace molvane {

namespace gbk_literal {

#include "text/gbk_literal_table.inc"

// The UTF-8 literal, as a template argument.
template <std::size_t N>
struct Utf8Text {
  char8_t bytes[N];
  consteval Utf8Text(const char8_t (&text)[N]) {  // NOLINT: converts from the literal
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

// Throwing in a constant evaluation stops the compilation there.
[[noreturn]] inline void NotGbk(const char* why) { throw why; }

// The character that starts at `i`, moving `i` past it.
constexpr char32_t DecodeUtf8(const char8_t* bytes, std::size_t& i) {
  const char32_t lead = bytes[i++];
  if (lead < 0x80) return lead;
  const int trails = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t character = lead & (0x3F >> trails);
  for (int k = 0; k < trails; ++k) character = character << 6 | (bytes[i++] & 0x3F);
  return character;
}

// The two-byte code of a character; a character without one does not compile.
constexpr std::uint16_t TwoByteCode(char32_t character) {
  std::size_t low = 0;
  std::size_t high = sizeof kTwoByteCodes / sizeof kTwoByteCodes[0];
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const char32_t found = kTwoByteCodes[middle] >> 16;
    if (found == character) return static_cast<std::uint16_t>(kTwoByteCodes[middle] & 0xFFFF);
    if (found < character) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  NotGbk("a character of this literal has no GBK code");
}

// The number of GBK bytes of the text, without the terminating zero.
template <std::size_t N>
constexpr std::size_t GbkSize(const Utf8Text<N>& text) {
  std::size_t size = 0;
  for (std::size_t i = 0; i + 1 < N;) size += DecodeUtf8(text.bytes, i) < 0x80 ? 1u : 2u;
  return size;
}

template <std::size_t N>
struct GbkBytes {
  char bytes[N + 1] = {};
};

template <Utf8Text T>
consteval GbkBytes<GbkSize(T)> ToGbk() {
  GbkBytes<GbkSize(T)> out;
  std::size_t o = 0;
  for (std::size_t i = 0; i + 1 < sizeof T.bytes;) {
    const char32_t character = DecodeUtf8(T.bytes, i);
    if (character < 0x80) {
      out.bytes[o++] = static_cast<char>(character);
      continue;
    }
    const std::uint16_t code = TwoByteCode(character);
    out.bytes[o++] = static_cast<char>(code >> 8);
    out.bytes[o++] = static_cast<char>(code & 0xFF);
  }
  return out;
}

// One array per distinct literal, for the whole program.
template <Utf8Text T>
inline constexpr auto kGbk = ToGbk<T>();

}  // namespace gbk_literal

template <gbk_literal::Utf8Text T>
constexpr const auto& operator""_gbk() {
  return gbk_literal::kGbk<T>.bytes;
}

// Every build checks the conversion on one literal of the program.
static_assert(std::string_view(u8"信息："_gbk) == std::string_view("\xD0\xC5\xCF\xA2\xA3\xBA"));

}  // namespace molvane
