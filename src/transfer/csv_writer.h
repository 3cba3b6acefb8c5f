#pragma once
// Writes comma-separated values in the form that spreadsheet programs on
// every system open as UTF-8: a byte order mark first, CR LF after every
// record, RFC 4180 quoting.

#include <span>
#include <string>

namespace molvane {

class CsvWriter {
 public:
  CsvWriter();

  // Appends one record. A field holding a comma, a quote, CR or LF is
  // quoted, with each quote doubled, and so is the one field of a record
  // that holds nothing else; every other field is written as it is.
  void AddRecord(std::span<const std::string> fields);

  [[nodiscard]] const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace molvane
