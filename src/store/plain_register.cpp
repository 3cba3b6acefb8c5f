#include "store/plain_register.h"

#include <iterator>

#include "store/profile_document.h"
#include "store/profile_lines.h"

namespace molvane {

namespace {

bool InRange(std::string_view bytes, std::size_t at, unsigned char low, unsigned char high) {
  if (at >= bytes.size()) return false;
  const auto byte = static_cast<unsigned char>(bytes[at]);
  return byte >= low && byte <= high;
}

// The length of the character that starts at `at`, or 0 when the bytes
// there are none that the program's text holds: printable ASCII, TAB, CR
// and LF; a GBK double-byte character; a four-byte GB18030 character, which
// an entry box gives for a character beyond GBK.
std::size_t CharacterLength(std::string_view bytes, std::size_t at) {
  const auto byte = static_cast<unsigned char>(bytes[at]);
  if ((byte >= 0x20 && byte <= 0x7E) || byte == '\t' || byte == '\r' || byte == '\n') return 1;
  if (byte < 0x81 || byte == 0xFF) return 0;
  if (InRange(bytes, at + 1, 0x40, 0x7E) || InRange(bytes, at + 1, 0x80, 0xFE)) return 2;
  if (InRange(bytes, at + 1, 0x30, 0x39) && InRange(bytes, at + 2, 0x81, 0xFE) &&
      InRange(bytes, at + 3, 0x30, 0x39)) {
    return 4;
  }
  return 0;
}

// After a UTF-8 byte order mark the text is UTF-8 as an editor left it,
// with GBK that the program wrote into it since: every byte from 0x80 up is
// taken as it comes, as none of them can hide a ']', '=' or line end there.
std::size_t Utf8FileCharacterLength(std::string_view bytes, std::size_t at) {
  const auto byte = static_cast<unsigned char>(bytes[at]);
  if ((byte >= 0x20 && byte <= 0x7E) || byte >= 0x80 || byte == '\t' || byte == '\r' ||
      byte == '\n') {
    return 1;
  }
  return 0;
}

// Whether `rest`, the last bytes of text cut short, starts a GBK or four-byte
// GB18030 character that the cut shortened: the bytes there fit the start
// of a character that CharacterLength takes.
bool IsCutCharacter(std::string_view rest) {
  constexpr unsigned char kLow[] = {0x81, 0x30, 0x81};
  constexpr unsigned char kHigh[] = {0xFE, 0x39, 0xFE};
  if (rest.empty() || rest.size() > std::size(kLow)) return false;
  for (std::size_t at = 0; at < rest.size(); ++at) {
    if (!InRange(rest, at, kLow[at], kHigh[at])) return false;
  }
  return true;
}

enum class TextEnd {
  kWhole,  // the bytes are all there is
  kCut,    // more follows, so a character may be cut short at the end
};

bool IsText(std::string_view bytes, profile::Charset charset, TextEnd end = TextEnd::kWhole) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = charset == profile::Charset::kUtf8
                                   ? Utf8FileCharacterLength(bytes, at)
                                   : CharacterLength(bytes, at);
    if (length == 0) return end == TextEnd::kCut && IsCutCharacter(bytes.substr(at));
    at += length;
  }
  return true;
}

// A line without '=' that is neither blank nor a header is a comment in a
// register, or it is no register at all.
bool IsComment(std::string_view line) {
  const std::string_view text = profile::TrimBlanks(line);
  return text.starts_with(';') || text.starts_with('#');
}

}  // namespace

bool IsPlainRegister(std::string_view bytes) {
  const profile::Charset charset = profile::CharsetOf(bytes);
  const std::size_t begin =
      charset == profile::Charset::kUtf8 ? profile::kUtf8ByteOrderMark.size() : 0;
  const std::string_view text = bytes.substr(begin);
  if (text.empty()) return true;
  // The cheap tests first: a sealed file fails one of them at once.
  if (text.back() != '\n' || !IsText(text, charset)) return false;
  profile::LineReader lines(bytes, begin, charset);
  while (const auto line = lines.Next()) {
    if (profile::Classify(bytes, *line, charset).kind == profile::LineKind::kText &&
        !IsComment(bytes.substr(line->begin, line->content_end - line->begin))) {
      return false;
    }
  }
  return true;
}

bool CouldStartPlainRegister(std::string_view leading) {
  const profile::Charset charset = profile::CharsetOf(leading);
  const std::size_t begin =
      charset == profile::Charset::kUtf8 ? profile::kUtf8ByteOrderMark.size() : 0;
  return IsText(leading.substr(begin), charset, TextEnd::kCut);
}

std::vector<std::string> TitlesIn(std::string_view bytes) {
  return ProfileDocument(std::string(bytes)).SectionNames();
}

}  // namespace molvane
