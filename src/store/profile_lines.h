#pragma once
// The line level of the profile (INI) format: how the bytes split into
// lines, what each line is, and how names compare.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace molvane::profile {

inline constexpr std::string_view kLineEnd = "\r\n";  // what every line we write ends with
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How the bytes of a text make characters.
enum class Charset {
  // The ANSI code page: a byte of 0x81 to 0xFE starts a double-byte
  // character and takes the byte after it (see IsLeadByte).
  kGbk,
  // A file that starts with a UTF-8 byte order mark, which a UTF-8 editor
  // leaves: no byte below 0x80 is ever part of another character, so ']',
  // '=', CR and LF are always found as single bytes, whatever the bytes
  // before them (UTF-8 text, or GBK that the program wrote into the file).
  kUtf8,
};

// kUtf8 for bytes that start with a UTF-8 byte order mark, else kGbk.
[[nodiscard]] Charset CharsetOf(std::string_view bytes);

// One line, as offsets into the file's bytes.
struct Line {
  std::size_t begin = 0;        // first byte of the line
  std::size_t content_end = 0;  // first byte of its line end, or the end of the bytes
  std::size_t end = 0;          // first byte of the next line

  [[nodiscard]] bool has_line_end() const { return end != content_end; }

  friend bool operator==(const Line&, const Line&) = default;
};

// Splits bytes into lines ended by CR LF, LF or a lone CR; the last line may
// have no line end. In GBK text a CR or LF that is the trail byte of a
// double-byte character (after a lone lead byte) ends no line, as the
// platform reads it, except a CR that an LF follows: that CR LF still ends
// the line.
// Each byte is looked at a bounded number of times, so a file of one huge
// line or of lone CRs takes linear time too.
class LineReader {
 public:
  LineReader(std::string_view bytes, std::size_t begin, Charset charset = Charset::kGbk);

  // The next line; nullopt after the last one.
  [[nodiscard]] std::optional<Line> Next();

 private:
  [[nodiscard]] std::size_t NextOf(char byte, std::size_t from) const;

  std::string_view bytes_;
  std::size_t position_;
  Charset charset_;
  std::size_t next_cr_;  // a CR at or after position_, or the end of the bytes
  std::size_t next_lf_;  // an LF at or after position_, or the end of the bytes
};

// Text is read in characters of the ANSI code page (GBK): a byte of 0x81
// to 0xFE starts a double-byte character and takes the byte after it,
// whatever that byte is, so a trail byte 0x5D is never a ']' and 0x3D never
// an '='. Every other byte (0x80 and 0xFF too) is a character of its own.
[[nodiscard]] bool IsLeadByte(char byte);

// Whether the byte at `at` is the trail byte of a double-byte character,
// where `text` starts with a character; never in UTF-8 text.
[[nodiscard]] bool IsTrailByte(std::string_view text, std::size_t at,
                               Charset charset = Charset::kGbk);

// Whether `text` ends inside a GBK double-byte character (with a lone lead
// byte), which would take the byte written after it into that character;
// never in UTF-8 text, where no character takes a byte below 0x80.
[[nodiscard]] bool EndsInsideCharacter(std::string_view text, Charset charset = Charset::kGbk);

enum class LineKind {
  kBlank,   // nothing but blanks
  kHeader,  // "[name]": first non-blank character '[', and a ']' after it
  kKey,     // "key=value"
  kText,    // anything else: a line without '=' (a comment, a stray word)
};

// What a line says, as offsets into the file's bytes.
struct LineParts {
  LineKind kind = LineKind::kBlank;
  std::size_t name_begin = 0;   // header: after '['; key and text: the line's first byte
  std::size_t name_end = 0;     // header: the last ']'; key: the first '='; text: the line's end
                                // (characters, not bytes: see IsLeadByte)
  std::size_t value_begin = 0;  // key: the byte after the first '='
};

// What `line` of `bytes` is, and where its parts lie.
[[nodiscard]] LineParts Classify(std::string_view bytes, const Line& line,
                                 Charset charset = Charset::kGbk);

// Space, TAB, VT, FF and CR: the bytes that do not count at the ends of a name.
[[nodiscard]] bool IsBlank(char byte);

// `text` without the blanks (IsBlank) at both ends.
[[nodiscard]] std::string_view TrimBlanks(std::string_view text);

// The form in which names are compared: blanks at both ends dropped, ASCII
// letters lowered. In GBK text the trail byte of a double-byte character
// stays as it is, even when it happens to be an ASCII letter.
[[nodiscard]] std::string NameKey(std::string_view name, Charset charset = Charset::kGbk);

// Whether two names are the same under NameKey.
[[nodiscard]] bool SameName(std::string_view a, std::string_view b,
                            Charset charset = Charset::kGbk);

}  // namespace molvane::profile
