#pragma once
// Questions about a register held as bytes rather than as a file.

#include <string>
#include <string_view>
#include <vector>

namespace molvane {

// Whether `bytes` read as a plain register, as the program, the store or a
// profile writer leaves one: an optional byte order mark, then nothing or
// text that ends with a line end. Text is printable ASCII, TAB, CR, LF and
// whole GBK (or four-byte GB18030) characters, with no zero byte (after a
// UTF-8 byte order mark: any byte from 0x80 up instead of the GBK
// characters, see profile::Charset); each line
// is blank, a section header, a key line (holding '=') or a comment (';' or
// '#' first). A sealed file is taken for plain all but never: its bytes look
// random. A control byte pasted into a value makes a plain file fail.
[[nodiscard]] bool IsPlainRegister(std::string_view bytes);

// Whether `leading`, the first bytes of a longer file, could start a plain
// register: false only when a byte among them is no text that IsPlainRegister
// takes, as a sealed file shows within its first bytes all but always. A
// character cut at the end of `leading` counts as text.
[[nodiscard]] bool CouldStartPlainRegister(std::string_view leading);

// The titles of the register whose plain text is `bytes`, as ListTitles
// gives them for a file holding these bytes.
[[nodiscard]] std::vector<std::string> TitlesIn(std::string_view bytes);

}  // namespace molvane
