#include "store/profile_lines.h"

#include <algorithm>

namespace molvane::profile {

namespace {

char FoldAscii(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte;
}

// Whether the byte starts a character that takes the byte after it.
bool TakesNextByte(char byte, Charset charset) {
  return charset == Charset::kGbk && IsLeadByte(byte);
}

// The position of the first, or the last, `byte` in `text` that is a
// character of its own rather than the trail of a double-byte character;
// npos when there is none.
std::size_t FindCharacter(std::string_view text, char byte, bool last, Charset charset) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); i += TakesNextByte(text[i], charset) ? 2u : 1u) {
    if (text[i] != byte) continue;
    found = i;
    if (!last) break;
  }
  return found;
}

}  // namespace

Charset CharsetOf(std::string_view bytes) {
  return bytes.starts_with(kUtf8ByteOrderMark) ? Charset::kUtf8 : Charset::kGbk;
}

bool IsLeadByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= 0x81 && value <= 0xFE;
}

bool IsTrailByte(std::string_view text, std::size_t at, Charset charset) {
  if (charset == Charset::kUtf8) return false;
  // The bytes before `at` that could be lead bytes pair up from the first of
  // them, which starts a character: the byte before that is a character or
  // a trail byte of its own.
  std::size_t run = 0;
  while (run < at && IsLeadByte(text[at - run - 1])) ++run;
  return run % 2 == 1;
}

bool EndsInsideCharacter(std::string_view text, Charset charset) {
  if (charset == Charset::kUtf8) return false;
  bool trail = false;
  for (const char byte : text) trail = !trail && IsLeadByte(byte);
  return trail;
}

LineReader::LineReader(std::string_view bytes, std::size_t begin, Charset charset)
    : bytes_(bytes),
      position_(begin),
      charset_(charset),
      next_cr_(NextOf('\r', begin)),
      next_lf_(NextOf('\n', begin)) {}

std::size_t LineReader::NextOf(char byte, std::size_t from) const {
  return std::min(bytes_.find(byte, from), bytes_.size());
}

std::optional<Line> LineReader::Next() {
  if (position_ >= bytes_.size()) return std::nullopt;
  const std::string_view rest = bytes_.substr(position_);
  std::size_t from = position_;
  std::size_t content_end = bytes_.size();
  while (from < bytes_.size()) {
    if (next_cr_ < from) next_cr_ = NextOf('\r', from);
    if (next_lf_ < from) next_lf_ = NextOf('\n', from);
    content_end = std::min(next_cr_, next_lf_);
    if (content_end == bytes_.size() || !IsTrailByte(rest, content_end - position_, charset_)) {
      break;
    }
    // A CR taken into a character still opens a CR LF line end: the LF
    // after it ends the line for the platform too.
    if (bytes_[content_end] == '\r' && content_end + 1 < bytes_.size() &&
        bytes_[content_end + 1] == '\n') {
      break;
    }
    from = content_end + 1;
    content_end = bytes_.size();
  }
  Line line{position_, content_end, 0};
  line.end = line.content_end;
  if (line.end < bytes_.size()) {
    const bool crlf =
        bytes_[line.end] == '\r' && line.end + 1 < bytes_.size() && bytes_[line.end + 1] == '\n';
    line.end += crlf ? 2 : 1;
  }
  position_ = line.end;
  return line;
}

LineParts Classify(std::string_view bytes, const Line& line, Charset charset) {
  const std::string_view text = bytes.substr(line.begin, line.content_end - line.begin);
  const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
  if (first == text.end()) return {};
  const std::size_t lead = static_cast<std::size_t>(first - text.begin());
  // Blanks are single bytes, so `lead` starts a character.
  if (*first == '[') {
    const std::size_t close = FindCharacter(text.substr(lead + 1), ']', true, charset);
    if (close != std::string_view::npos) {
      return {LineKind::kHeader, line.begin + lead + 1, line.begin + lead + 1 + close, 0};
    }
  }
  const std::size_t equals = FindCharacter(text, '=', false, charset);
  if (equals == std::string_view::npos) {
    return {LineKind::kText, line.begin, line.content_end, 0};
  }
  return {LineKind::kKey, line.begin, line.begin + equals, line.begin + equals + 1};
}

bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\v' || byte == '\f' || byte == '\r';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string NameKey(std::string_view name, Charset charset) {
  const std::string_view trimmed = TrimBlanks(name);
  std::string key(trimmed);
  bool trail = false;
  for (char& byte : key) {
    if (!trail) byte = FoldAscii(byte);
    trail = !trail && TakesNextByte(byte, charset);
  }
  return key;
}

bool SameName(std::string_view a, std::string_view b, Charset charset) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  if (a.size() != b.size()) return false;
  bool trail = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Lead bytes never fold, so up to here both names have the same
    // character starts.
    if (trail ? a[i] != b[i] : FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    trail = !trail && TakesNextByte(a[i], charset);
  }
  return true;
}

}  // namespace molvane::profile
