// The GUI-boundary codec on any bytes: read as GBK they must turn into
// valid UTF-8 that turns back into the very same bytes; and valid UTF-8
// made from them, free of the escape characters U+F780..U+F7FF that carry
// invalid GBK bytes, must survive the trip through GBK unchanged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "text/gbk_codec.h"

namespace molvane {
namespace {

using fuzz::ExactCopy;
using fuzz::Require;

struct CodePoint {
  char32_t value;
  std::size_t length;  // bytes of its UTF-8 form
};

// The character whose well-formed UTF-8 form starts at byte `i`: the
// shortest form, no surrogate, nothing above U+10FFFF.
std::optional<CodePoint> DecodeAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return CodePoint{lead, 1};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() - i < length) return std::nullopt;
  char32_t value = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = value << 6 | (next & 0x3Fu);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  return CodePoint{value, length};
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<CodePoint> c = DecodeAt(text, i);
    if (!c) return false;
    i += c->length;
  }
  return true;
}

bool IsEscape(char32_t c) { return c >= 0xF780 && c <= 0xF7FF; }

void AppendUtf8(std::string& out, char32_t c) {
  const auto byte = [&out](char32_t b) { out += static_cast<char>(b); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | c >> 6);
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | c >> 12);
    byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | c >> 18);
    byte(0x80 | (c >> 12 & 0x3F));
    byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

// The well-formed characters of `bytes` other than escapes, in order; every
// other byte is dropped. Close to what the fuzzer wrote, so it steers well.
std::string KeptCharacters(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::optional<CodePoint> c = DecodeAt(bytes, i);
    if (c && !IsEscape(c->value)) text += bytes.substr(i, c->length);
    i += c ? c->length : 1;
  }
  return text;
}

// Every three bytes taken as a code point, which reaches all planes, and
// the four-byte GB18030 ranges with them, far sooner than UTF-8 bytes do.
std::string CharactersNumbered(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
    const auto at = [&](std::size_t k) {
      return static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k]));
    };
    const char32_t c = (at(0) | at(1) << 8 | at(2) << 16) % 0x110000;
    if (!IsEscape(c) && (c < 0xD800 || c > 0xDFFF)) AppendUtf8(text, c);
  }
  return text;
}

void CheckFromGbk(std::string_view gbk) {
  const std::string utf8 = GbkToUtf8(gbk);
  Require(IsValidUtf8(utf8), "GbkToUtf8 gave invalid UTF-8");
  Require(Utf8ToGbk(ExactCopy(utf8).view()) == gbk, "GBK -> UTF-8 -> GBK changed the bytes");
}

void CheckFromUtf8(std::string_view utf8) {
  const ExactCopy copy(utf8);
  const std::string gbk = Utf8ToGbk(copy.view());
  Require(GbkToUtf8(ExactCopy(gbk).view()) == utf8, "UTF-8 -> GBK -> UTF-8 changed the text");
}

}  // namespace
}  // namespace molvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const molvane::fuzz::ExactCopy bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  molvane::CheckFromGbk(bytes.view());
  molvane::CheckFromUtf8(molvane::KeptCharacters(bytes.view()));
  molvane::CheckFromUtf8(molvane::CharactersNumbered(bytes.view()));
  return 0;
}
