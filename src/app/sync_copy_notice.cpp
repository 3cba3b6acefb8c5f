#include "app/sync_copy_notice.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs.h"
#include "store/sync_copies.h"
#include "text/gbk_codec.h"
#include "text/gbk_literal.h"

namespace molvane {

void NoteSyncCopy(App& app) {
  const std::string_view path = app.session.DataFilePath;
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos) return;
  const std::optional<std::vector<std::string>> copies =
      SyncCopiesIn(path.substr(0, separator), path.substr(separator + 1));
  if (!copies || copies->empty()) return;
  // File names are UTF-8 text; the window's text is GBK.
  const std::string message = u8"发现同步软件留下的注册信息副本：\r\n"_gbk +
                              Utf8ToGbk(copies->front()) +
                              u8"\r\n请用 molvane-vault merge 合并后删除。"_gbk;
  static_cast<void>(ShowMessage(app.toolkit, message, toolkit::MessageButtons::Ok));
}

}  // namespace molvane
