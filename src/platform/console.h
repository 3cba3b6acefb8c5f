#pragma once
// The console of a command-line program: its arguments, its standard output
// and error, and a line typed on standard input without being shown. Text
// crosses here as UTF-8, whatever form the system gives or takes.

#include <string>
#include <string_view>
#include <vector>

namespace molvane {

// The arguments after the program's name, as UTF-8 text. `argc` and `argv`
// are main's; where the system holds the command line in a wider form than
// main is given (UTF-16 on Windows, where main's arguments lose every
// character outside the code page), the arguments come from that form.
[[nodiscard]] std::vector<std::string> ProgramArguments(int argc, char** argv);

enum class OutputStream { kStandardOutput, kStandardError };

// Writes the UTF-8 `text` to standard output or error: as its characters
// on a terminal or console, as its UTF-8 bytes on a pipe or file, line ends
// as given. False when it cannot be written whole.
[[nodiscard]] bool WriteText(OutputStream stream, std::string_view text);

// Whether standard input is a terminal or console that a person types on,
// rather than a pipe or file.
[[nodiscard]] bool InputIsTerminal();

// Appends one line of standard input to `line` as UTF-8 text, without its
// line end (LF or CR LF); the end of input also ends the line. A line typed
// on a terminal is not shown; the terminal is set back once the line is
// read, and also when the program is interrupted (Ctrl+C) meanwhile. Nothing
// after the line is taken from the input, and no copy of the line is left
// in memory beyond `line` (reserve room in it beforehand). False when
// standard input cannot be read.
[[nodiscard]] bool ReadHiddenLine(std::string& line);

}  // namespace molvane
