#include "transfer/csv_reader.h"

#include <algorithm>

#include "text/gbk_codec.h"

namespace molvane {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Steps through the bytes once, keeping the line number current.
class CsvScanner {
 public:
  explicit CsvScanner(std::string_view bytes)
      : bytes_(bytes), position_(bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

  CsvTable ReadAll() {
    CsvTable table;
    while (!AtEnd()) {
      if (SkipLineEnd()) continue;  // an empty line
      CsvRecord record;
      record.line = line_;
      if (!ReadRecord(record.fields)) return Fail();
      table.records.push_back(std::move(record));
    }
    return table;
  }

 private:
  [[nodiscard]] bool AtEnd() const { return position_ >= bytes_.size(); }

  [[nodiscard]] bool AtLineEnd() const {
    return !AtEnd() && (bytes_[position_] == '\r' || bytes_[position_] == '\n');
  }

  // Steps over one line end (CR LF, LF or a lone CR) if one is here.
  bool SkipLineEnd() {
    if (!AtLineEnd()) return false;
    if (bytes_[position_] == '\r' && position_ + 1 < bytes_.size() && bytes_[position_ + 1] == '\n')
      ++position_;
    ++position_;
    ++line_;
    return true;
  }

  // Reads fields up to and over the record's line end, or to the end of the bytes.
  bool ReadRecord(std::vector<std::string>& fields) {
    for (;;) {
      std::string field;
      if (!ReadField(field)) return false;
      fields.push_back(std::move(field));
      if (AtEnd() || SkipLineEnd()) return true;
      ++position_;  // the comma
    }
  }

  bool ReadField(std::string& field) {
    if (!AtEnd() && bytes_[position_] == '"') return ReadQuotedField(field);
    const std::size_t end = std::min(bytes_.find_first_of(std::string_view(",\r\n", 3), position_),
                                     bytes_.size());
    field.assign(bytes_, position_, end - position_);
    position_ = end;
    return true;
  }

  bool ReadQuotedField(std::string& field) {
    const std::size_t opened_on = line_;
    ++position_;
    for (;;) {
      const std::size_t stop =
          std::min(bytes_.find_first_of(std::string_view("\"\r\n", 3), position_), bytes_.size());
      field.append(bytes_, position_, stop - position_);
      position_ = stop;
      if (AtEnd()) {
        error_ = "a quoted field is never closed";
        error_line_ = opened_on;
        return false;
      }
      if (AtLineEnd()) {
        const std::size_t from = position_;
        SkipLineEnd();
        field.append(bytes_, from, position_ - from);
        continue;
      }
      ++position_;  // the quote
      if (!AtEnd() && bytes_[position_] == '"') {
        field += '"';
        ++position_;
        continue;
      }
      if (AtEnd() || AtLineEnd() || bytes_[position_] == ',') return true;
      error_ = "text after the closing quote of a field";
      error_line_ = line_;
      return false;
    }
  }

  CsvTable Fail() const {
    CsvTable table;
    table.error = error_;
    table.error_line = error_line_;
    return table;
  }

  std::string_view bytes_;
  std::size_t position_;
  std::size_t line_ = 1;
  std::string error_;
  std::size_t error_line_ = 0;
};

// The 1-based line of the byte at `position`, counting line ends as the scanner does.
std::size_t LineOf(std::string_view bytes, std::size_t position) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < position; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
      ++line;
  }
  return line;
}

CsvTable Refuse(std::string_view bytes, std::size_t position, std::string error) {
  CsvTable table;
  table.error = std::move(error);
  table.error_line = LineOf(bytes, position);
  return table;
}

}  // namespace

CsvTable ReadCsv(std::string_view bytes) {
  if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
    return Refuse(bytes, zero,
                  "a zero byte: this is no text file, or one in UTF-16 (save it as UTF-8)");
  }
  // Bytes that are no UTF-8 would pass into the register as they are, where
  // they are no text either and can join the bytes after them.
  if (const std::size_t bad = FirstInvalidUtf8(bytes); bad != std::string_view::npos) {
    return Refuse(bytes, bad, "bytes that are not UTF-8 text (save the file as UTF-8)");
  }
  return CsvScanner(bytes).ReadAll();
}

}  // namespace molvane
