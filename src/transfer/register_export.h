#pragma once
// The register's entries written out for another program: this program's
// own CSV, or the KeePass 2 XML that password managers of that family import.
// Both are plain text: whoever can read them sees every password.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_store.h"
#include "transfer/keepass_xml.h"

namespace molvane {

// An entry of the register: its title and its eleven values, GBK.
struct RegisterEntry {
  std::string title;
  EntryValues values;  // "" for a key the section lacks
};

// The entries of the plain register `plain`, in file order.
[[nodiscard]] std::vector<RegisterEntry> EntriesIn(std::string_view plain);

// UTF-8 CSV with a byte order mark and CR LF line ends: a header of "标题"
// and the eleven keys in key order, then one record per entry, the remarks
// with real line breaks (CR LF) where they hold the escape "\r\n".
[[nodiscard]] std::string ExportCsv(const std::vector<RegisterEntry>& entries);

struct XmlExport {
  std::string xml;
  // One note per field in which characters XML cannot hold became blanks.
  std::vector<std::string> notes;
};

// KeePass 2 XML: one root group "Molvane" with one entry per register
// entry: Title, UserName (账号), Password, URL (网址), Notes (备注信息, its
// line breaks real), and each other value as a custom field named by its
// key. `new_uuid` gives each group and entry its identity.
[[nodiscard]] XmlExport ExportKeePassXml(const std::vector<RegisterEntry>& entries,
                                         const std::function<KeePassUuid()>& new_uuid);

// A fresh random (version 4) identity.
[[nodiscard]] KeePassUuid RandomUuid();

}  // namespace molvane
