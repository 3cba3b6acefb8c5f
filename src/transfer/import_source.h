#pragma once
// The entries of a file to import, in the register's own terms. Two kinds of
// file are known, told apart by their header line: the CSV that this
// program exports ("标题" and the eleven keys) and the CSV that KeePassXC
// exports ("Group","Title","Username","Password","URL","Notes", and since
// version 2.7 "TOTP","Icon","Last Modified","Created").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_store.h"

namespace molvane {

// One entry as a Save would store it: GBK text, a title that is not blank,
// eleven values that are one line each and none empty.
struct ImportedEntry {
  std::size_t line = 0;  // where its record starts in the file
  std::string title;
  EntryValues values;
  // What had to change to get there, one note each ("密码: was empty, now 无").
  std::vector<std::string> changes;
};

struct ImportSource {
  std::vector<ImportedEntry> entries;
  std::string error;  // empty when the whole file was read
  std::size_t error_line = 0;

  [[nodiscard]] bool ok() const { return error.empty(); }
};

// The entries of the UTF-8 CSV `bytes`, in file order. Values go where the
// register has a field for them; every other non-empty value of a KeePassXC
// export becomes a line of the remarks ("分组：" with the group path less its
// root group, "TOTP：", "修改时间：", "创建时间："), and its icon number is
// dropped. Line breaks in the remarks become the remarks' escape "\r\n"; a
// line break in any other field, and any control byte but TAB anywhere,
// becomes a blank and is noted. Empty values are filled as a Save fills them
// ("无", "未知"); an empty 网址, 账号 or 密码 becomes "无" and is noted, and a
// blank title "无标题". Text outside GBK is kept in its GB18030 form. A file
// that cannot be read whole, whose header is neither kind, or that has a
// record with another number of fields than its header, gives an error.
[[nodiscard]] ImportSource ReadImportSource(std::string_view bytes);

}  // namespace molvane
