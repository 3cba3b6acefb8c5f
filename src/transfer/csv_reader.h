#pragma once
// A reader of comma-separated values as RFC 4180 describes them, with the
// leniencies that files from the field need: a UTF-8 byte order mark, LF or
// lone CR line ends as well as CR LF, mixed in one file. The bytes must be
// UTF-8 but are not decoded: fields come back byte for byte.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace molvane {

// One record: its fields, and the line of the file on which it starts.
struct CsvRecord {
  std::size_t line = 0;  // 1-based
  std::vector<std::string> fields;
};

// The records of a file, or why it cannot be read (then `records` is empty).
struct CsvTable {
  std::vector<CsvRecord> records;
  std::string error;           // empty when the file was read whole
  std::size_t error_line = 0;  // 1-based line of the fault

  [[nodiscard]] bool ok() const { return error.empty(); }
};

// Reads every record of `bytes`. A field is quoted when it starts with '"':
// it then runs to the next lone '"', "" stands for one '"', and commas and
// line ends inside it are text. A '"' inside an unquoted field is text. A
// line with no bytes at all is no record, and a final line end is optional.
// Refused, naming the line: a zero byte (the file is not text, or is
// UTF-16), bytes that are not UTF-8 (another encoding), a quoted field that
// is never closed, and anything but a comma or a line end right after a
// closing quote.
[[nodiscard]] CsvTable ReadCsv(std::string_view bytes);

}  // namespace molvane
