#include "text/gbk_codec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace molvane {

namespace {

struct TwoByteBeyondBmp {
  std::uint16_t code;  // lead byte << 8 | trail byte
  char32_t code_point;
};

// Four-byte codes from index `first` on name `length` consecutive characters
// from `code_point` on.
struct FourByteRun {
  std::uint16_t first;
  std::uint16_t code_point;
  std::uint16_t length;
};

#include "text/gbk_codec_table.inc"

constexpr std::size_t kTrailsPerLead = 190;  // 0x40..0x7E and 0x80..0xFE
constexpr std::size_t kFourByteBmpCodes = 39420;
// Four-byte codes from 90 30 81 30 (this index) on name U+10000 onwards.
constexpr std::uint32_t kFourByteSupplementaryStart = 189000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// Bytes 0x80..0xFF that are not valid GB18030 travel as U+F780..U+F7FF.
// GB18030 gives these private-use characters four-byte codes, so they cannot
// be confused with the two-byte user-defined characters a user may have.
constexpr char32_t kEscapeBase = 0xF780;
constexpr char32_t kEscapeLast = 0xF7FF;

unsigned char Byte(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// Whether there is a byte at `i` and it lies in [lo, hi].
bool ByteIn(std::string_view text, std::size_t i, unsigned lo, unsigned hi) {
  return i < text.size() && Byte(text, i) >= lo && Byte(text, i) <= hi;
}

std::size_t TwoByteIndex(unsigned lead, unsigned trail) {
  return (lead - 0x81) * kTrailsPerLead + trail - 0x40 - (trail > 0x7F ? 1 : 0);
}

std::uint32_t FourByteIndex(std::string_view gb, std::size_t i) {
  const auto digit = [&](std::size_t k, unsigned base) { return Byte(gb, i + k) - base; };
  return ((digit(0, 0x81) * 10 + digit(1, 0x30)) * 126 + digit(2, 0x81)) * 10 + digit(3, 0x30);
}

// The four-byte index of the code b1 b2 b3 b4, written as one number.
constexpr std::uint32_t FourByteIndexOf(std::uint32_t code) {
  const auto byte = [&](int k) { return (code >> (8 * (3 - k))) & 0xFF; };
  return (((byte(0) - 0x81) * 10 + byte(1) - 0x30) * 126 + byte(2) - 0x81) * 10 + byte(3) - 0x30;
}

struct PrivateUseCode {
  char32_t code_point;
  std::uint32_t index;  // of its four-byte code
};

// Twenty-four private-use characters that older editions of GB18030 gave
// the two-byte codes which now name standard characters (A6D9 is U+FE10,
// FE51 is U+20087, ...). The current edition gives each of them the
// four-byte code its standard character had before; the C library's
// converter, which the tables come from, gives them none, so without these
// a user's private character would not come back from the register.
// clang-format off
constexpr std::array<PrivateUseCode, 24> kPrivateUseCodes = {{
    {0xE78D, FourByteIndexOf(0x84318236)}, {0xE78E, FourByteIndexOf(0x84318238)},
    {0xE78F, FourByteIndexOf(0x84318237)}, {0xE790, FourByteIndexOf(0x84318239)},
    {0xE791, FourByteIndexOf(0x84318330)}, {0xE792, FourByteIndexOf(0x84318331)},
    {0xE793, FourByteIndexOf(0x84318332)}, {0xE794, FourByteIndexOf(0x84318333)},
    {0xE795, FourByteIndexOf(0x84318334)}, {0xE796, FourByteIndexOf(0x84318335)},
    {0xE81E, FourByteIndexOf(0x82359037)}, {0xE826, FourByteIndexOf(0x82359038)},
    {0xE82B, FourByteIndexOf(0x82359039)}, {0xE82C, FourByteIndexOf(0x82359130)},
    {0xE832, FourByteIndexOf(0x82359131)}, {0xE843, FourByteIndexOf(0x82359132)},
    {0xE854, FourByteIndexOf(0x82359133)}, {0xE864, FourByteIndexOf(0x82359134)},
    {0xE816, FourByteIndexOf(0x95329031)}, {0xE817, FourByteIndexOf(0x95329033)},
    {0xE818, FourByteIndexOf(0x95329730)}, {0xE831, FourByteIndexOf(0x9536B937)},
    {0xE83B, FourByteIndexOf(0x9630BA35)}, {0xE855, FourByteIndexOf(0x9635B630)},
}};
// clang-format on

// Which code names each BMP character: 0 for none, 1 + index for a two-byte
// code, 1 + kTrailsPerLead * 126 + index for a four-byte code. Built once
// from the tables, on first use.
class BmpEncoding {
 public:
  static constexpr std::uint16_t kFourByteBase = 1 + kTwoByte.size();
  static_assert(kFourByteBase + kFourByteBmpCodes <= 0xFFFF);

  BmpEncoding() {
    for (std::size_t i = 0; i < kTwoByte.size(); ++i) {
      if (kTwoByte[i] != 0) code_[kTwoByte[i]] = static_cast<std::uint16_t>(1 + i);
    }
    for (const FourByteRun& run : kFourByteBmpRuns) {
      for (std::uint16_t k = 0; k < run.length; ++k) {
        code_[run.code_point + k] = static_cast<std::uint16_t>(kFourByteBase + run.first + k);
      }
    }
  }

  [[nodiscard]] std::uint16_t Code(char32_t cp) const { return code_[cp]; }

 private:
  std::array<std::uint16_t, 0x10000> code_{};
};

const BmpEncoding& Bmp() {
  static const BmpEncoding encoding;
  return encoding;
}

std::optional<char32_t> FourByteBmpCharacter(std::uint32_t index) {
  const auto after = std::upper_bound(
      kFourByteBmpRuns.begin(), kFourByteBmpRuns.end(), index,
      [](std::uint32_t value, const FourByteRun& run) { return value < run.first; });
  if (after == kFourByteBmpRuns.begin()) return std::nullopt;
  const FourByteRun& run = *(after - 1);
  if (index >= run.first + run.length) return std::nullopt;
  return run.code_point + (index - run.first);
}

// The character a supplementary code point's four-byte code names, unless a
// two-byte code names that character: that code alone converts back.
std::optional<char32_t> FourByteSupplementaryCharacter(std::uint32_t index) {
  const char32_t cp = 0x10000 + (index - kFourByteSupplementaryStart);
  if (cp > kLastCodePoint) return std::nullopt;
  const bool has_two_byte_code = std::ranges::any_of(
      kTwoByteBeyondBmp, [&](const TwoByteBeyondBmp& entry) { return entry.code_point == cp; });
  if (has_two_byte_code) return std::nullopt;
  return cp;
}

struct Decoded {
  char32_t code_point;
  std::size_t length;
};

// The GB18030 character at `i` and its length, or nothing when the bytes
// there do not form a code of one.
std::optional<Decoded> DecodeAt(std::string_view gb, std::size_t i) {
  const auto in = [&](std::size_t k, unsigned lo, unsigned hi) {
    return ByteIn(gb, i + k, lo, hi);
  };
  if (!in(0, 0x81, 0xFE)) return std::nullopt;
  if (in(1, 0x40, 0x7E) || in(1, 0x80, 0xFE)) {
    const std::size_t index = TwoByteIndex(Byte(gb, i), Byte(gb, i + 1));
    if (kTwoByte[index] != 0) return Decoded{kTwoByte[index], 2};
    const auto code = static_cast<std::uint16_t>(Byte(gb, i) << 8 | Byte(gb, i + 1));
    const auto* entry = std::ranges::find(kTwoByteBeyondBmp, code, &TwoByteBeyondBmp::code);
    if (entry == kTwoByteBeyondBmp.end()) return std::nullopt;
    return Decoded{entry->code_point, 2};
  }
  if (!in(1, 0x30, 0x39) || !in(2, 0x81, 0xFE) || !in(3, 0x30, 0x39)) return std::nullopt;
  const std::uint32_t index = FourByteIndex(gb, i);
  const auto* private_use = std::ranges::find(kPrivateUseCodes, index, &PrivateUseCode::index);
  if (private_use != kPrivateUseCodes.end()) return Decoded{private_use->code_point, 4};
  std::optional<char32_t> cp;  // none for the indexes between the two areas
  if (index < kFourByteBmpCodes) cp = FourByteBmpCharacter(index);
  if (index >= kFourByteSupplementaryStart) cp = FourByteSupplementaryCharacter(index);
  if (!cp) return std::nullopt;
  return Decoded{*cp, 4};
}

void AppendFourByteCode(std::string& out, std::uint32_t index) {
  out += static_cast<char>(0x81 + index / 12600);
  out += static_cast<char>(0x30 + index / 1260 % 10);
  out += static_cast<char>(0x81 + index / 10 % 126);
  out += static_cast<char>(0x30 + index % 10);
}

// Appends the GB18030 code of `cp` (not ASCII); false when it has none.
bool AppendGb(std::string& out, char32_t cp) {
  if (cp > 0xFFFF) {
    const auto* entry = std::ranges::find(kTwoByteBeyondBmp, cp, &TwoByteBeyondBmp::code_point);
    if (entry != kTwoByteBeyondBmp.end()) {
      out += static_cast<char>(entry->code >> 8);
      out += static_cast<char>(entry->code & 0xFF);
    } else {
      AppendFourByteCode(out, kFourByteSupplementaryStart + (cp - 0x10000));
    }
    return true;
  }
  const std::uint16_t code = Bmp().Code(cp);
  if (code == 0) {
    const auto* private_use = std::ranges::find(kPrivateUseCodes, cp, &PrivateUseCode::code_point);
    if (private_use == kPrivateUseCodes.end()) return false;
    AppendFourByteCode(out, private_use->index);
    return true;
  }
  if (code >= BmpEncoding::kFourByteBase) {
    AppendFourByteCode(out, code - BmpEncoding::kFourByteBase);
    return true;
  }
  const std::size_t index = code - 1u;
  const std::size_t trail = 0x40 + index % kTrailsPerLead;
  out += static_cast<char>(0x81 + index / kTrailsPerLead);
  out += static_cast<char>(trail + (trail >= 0x7F ? 1 : 0));
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

bool IsEscape(char32_t cp) { return cp >= kEscapeBase && cp <= kEscapeLast; }

// The well-formed UTF-8 sequence at `i` (no overlong forms, no surrogates,
// nothing above U+10FFFF), or nothing when the byte there starts none.
std::optional<Decoded> Utf8At(std::string_view utf8, std::size_t i) {
  const auto in = [&](std::size_t k, unsigned lo, unsigned hi) {
    return ByteIn(utf8, i + k, lo, hi);
  };
  const auto tail = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      if (!in(k, 0x80, 0xBF)) return false;
    }
    return true;
  };
  const unsigned b = Byte(utf8, i);
  std::size_t length = 0;
  if (b < 0x80) return Decoded{b, 1};
  if (b >= 0xC2 && b <= 0xDF) length = tail(1, 2) ? 2 : 0;
  if (b == 0xE0) length = in(1, 0xA0, 0xBF) && tail(2, 3) ? 3 : 0;
  if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) length = tail(1, 3) ? 3 : 0;
  if (b == 0xED) length = in(1, 0x80, 0x9F) && tail(2, 3) ? 3 : 0;
  if (b == 0xF0) length = in(1, 0x90, 0xBF) && tail(2, 4) ? 4 : 0;
  if (b >= 0xF1 && b <= 0xF3) length = tail(1, 4) ? 4 : 0;
  if (b == 0xF4) length = in(1, 0x80, 0x8F) && tail(2, 4) ? 4 : 0;
  if (length == 0) return std::nullopt;
  char32_t cp = b & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) cp = cp << 6 | (Byte(utf8, i + k) & 0x3Fu);
  return Decoded{cp, length};
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  for (std::size_t i = 0; i < gbk.size();) {
    const unsigned char b = Byte(gbk, i);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // A code that names an escape character is itself carried over byte by
    // byte, so that it comes back as the same bytes; after an escaped byte
    // the bytes behind it are read anew.
    const std::optional<Decoded> decoded = DecodeAt(gbk, i);
    if (decoded && !IsEscape(decoded->code_point)) {
      AppendUtf8(out, decoded->code_point);
      i += decoded->length;
    } else {
      AppendUtf8(out, kEscapeBase + (b - 0x80u));
      ++i;
    }
  }
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Decoded> decoded = Utf8At(utf8, i);
    if (!decoded || decoded->length == 1) {
      out += utf8[i];  // ASCII, or a byte that is not valid UTF-8: kept as it is
      ++i;
      continue;
    }
    const std::string_view sequence = utf8.substr(i, decoded->length);
    i += decoded->length;
    if (IsEscape(decoded->code_point)) {
      out += static_cast<char>(0x80u + (decoded->code_point - kEscapeBase));
    } else if (!AppendGb(out, decoded->code_point)) {
      out += sequence;  // a character GB18030 has no code for: kept as UTF-8
    }
  }
  return out;
}

std::size_t FirstInvalidUtf8(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Decoded> decoded = Utf8At(utf8, i);
    if (!decoded) return i;
    i += decoded->length;
  }
  return std::string_view::npos;
}

}  // namespace molvane
