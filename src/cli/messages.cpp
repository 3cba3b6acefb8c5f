#include "cli/messages.h"

#include <array>

#include "text/gbk_codec.h"
#include "text/gbk_literal.h"

namespace molvane {

namespace {

struct Entry {
  Text text;
  std::string_view english;
  std::string_view chinese;
};

// clang-format off
constexpr Entry kTexts[] = {
    {Text::kUsage,
     "usage: molvane-vault open SEALED PLAIN     write the plain register of SEALED to PLAIN\n"
     "       molvane-vault seal [--force] [--strong] PLAIN SEALED\n"
     "                                           write PLAIN sealed to SEALED\n"
     "       molvane-vault titles SEALED         print the titles of SEALED, one per line\n"
     "       molvane-vault passwd SEALED         seal SEALED under a new password\n"
     "       molvane-vault export SEALED OUT [--format csv|keepass-xml]\n"
     "                                           write the entries of SEALED, plain, to OUT\n"
     "       molvane-vault import [--rename] SEALED FILE\n"
     "                                           add the entries of the CSV FILE to SEALED\n"
     "       molvane-vault upgrade SEALED        seal SEALED again in the strong form\n"
     "       molvane-vault downgrade SEALED      seal SEALED again in the legacy form\n"
     "       molvane-vault merge [--rename] TARGET SOURCE\n"
     "                                           add the entries of SOURCE to TARGET\n"
     "       molvane-vault conflicts [FOLDER]    list the sync clients' copies of\n"
     "                                           RegInfo.dat in FOLDER (default: here)\n"
     "The password is read from standard input: one line, not echoed on a terminal\n"
     "(seal asks for it twice there). seal refuses a PLAIN that the password opens\n"
     "(sealed already) or that is no plain register, unless --force is given.\n"
     "open writes what one layer of sealing hides: a file sealed twice opens to\n"
     "another sealed file, which open opens in turn.\n"
     "passwd reads the current password, then the new one twice; import into a\n"
     "SEALED that does not exist makes it, reading its new password twice.\n"
     "export writes this program's CSV or KeePass 2 XML, by OUT's extension\n"
     "(.csv, .xml) unless --format is given. import reads this program's CSV or a\n"
     "KeePassXC CSV export; an entry whose title SEALED has is skipped, or with\n"
     "--rename added as \"title (2)\".\n"
     "Every command reads both sealed forms. seal writes the legacy form, which\n"
     "every copy of Molvane reads, unless --strong is given: PBKDF2 and AES-256-GCM,\n"
     "which older copies cannot open. passwd and import keep the form SEALED is\n"
     "in (a new SEALED is legacy); upgrade and downgrade change it. All four keep\n"
     "the sealed file as it was as SEALED.bak1 before they replace it; the program\n"
     "then keeps the register in the form it finds: a legacy register lies plain\n"
     "on disk while the program runs and is sealed when it ends; a strong one is\n"
     "sealed on disk at every instant, each save sealed afresh, so that no other\n"
     "program can read or edit it while the window is open.\n"
     "Each command holds the lock of the registers it reads and writes, and stops\n"
     "when another program holds one of them.\n"
     "merge reads TARGET's password, then SOURCE's, and adds each entry of SOURCE\n"
     "whose title TARGET lacks; an entry whose title TARGET has with other values\n"
     "is a conflict, listed by title and fields and skipped, or with --rename added\n"
     "as \"title (2)\". TARGET keeps its form and password and is kept as\n"
     "TARGET.bak1 first; SOURCE is never changed. conflicts opens no file.\n",
     u8"用法：molvane-vault open 加密文件 明文文件   把加密文件解密，写入明文文件\n"
     u8"      molvane-vault seal [--force] [--strong] 明文文件 加密文件\n"
     u8"                                            把明文文件加密，写入加密文件\n"
     u8"      molvane-vault titles 加密文件         逐行列出加密文件中的标题\n"
     u8"      molvane-vault passwd 加密文件         用新密码重新加密\n"
     u8"      molvane-vault export 加密文件 输出文件 [--format csv|keepass-xml]\n"
     u8"                                            把加密文件中的项目以明文写入输出文件\n"
     u8"      molvane-vault import [--rename] 加密文件 文件\n"
     u8"                                            把 CSV 文件中的项目加入加密文件\n"
     u8"      molvane-vault upgrade 加密文件        以强加密形式重新加密\n"
     u8"      molvane-vault downgrade 加密文件      以传统形式重新加密\n"
     u8"      molvane-vault merge [--rename] 目标文件 来源文件\n"
     u8"                                            把来源文件中的项目加入目标文件\n"
     u8"      molvane-vault conflicts [文件夹]      列出文件夹中同步软件留下的 RegInfo.dat\n"
     u8"                                            副本（默认为当前文件夹）\n"
     u8"密码从标准输入读取：一行，在终端上输入时不显示（seal 在终端上要求输入两次）。\n"
     u8"明文文件用这个密码能打开（已经加密过）或者不是注册信息明文时，seal 拒绝加密，\n"
     u8"除非给出 --force。\n"
     u8"open 只解开一层加密：加密过两次的文件解开后仍是加密文件，可以再用 open 解开。\n"
     u8"passwd 先读当前密码，再读两次新密码；import 的加密文件不存在时会新建它，并读\n"
     u8"两次新密码。\n"
     u8"export 按输出文件的扩展名（.csv、.xml）写出本程序的 CSV 或 KeePass 2 XML，\n"
     u8"也可以用 --format 指定。import 读取本程序的 CSV 或 KeePassXC 导出的 CSV；\n"
     u8"加密文件中已有同一标题的项目被跳过，给出 --rename 时改名为“标题 (2)”加入。\n"
     u8"每个命令都能读取两种加密形式。seal 默认写传统形式，所有版本的 Molvane 都能\n"
     u8"打开；给出 --strong 时写强加密形式（PBKDF2 和 AES-256-GCM），旧版本无法打开。\n"
     u8"passwd 和 import 保持加密文件原来的形式（新建的为传统形式）；upgrade 和\n"
     u8"downgrade 改变它的形式。这四个命令替换加密文件之前，都把原来的加密文件保留为\n"
     u8"“加密文件.bak1”；程序以后按它找到的形式保存注册信息：传统形式的注册信息在程序\n"
     u8"运行期间以明文留在磁盘上，程序结束时才加密；强加密形式的注册信息在磁盘上始终是\n"
     u8"加密的，每次保存都重新加密，因此程序窗口打开期间其他程序无法读取或修改它。\n"
     u8"每个命令执行期间都持有它读写的注册信息的锁，另一个程序持有其中的锁时即停止。\n"
     u8"merge 先读目标文件的密码，再读来源文件的密码，把目标文件中没有的标题的项目加入；\n"
     u8"目标文件中有同一标题但内容不同的项目是冲突，按标题和字段列出并跳过，给出\n"
     u8"--rename 时改名为“标题 (2)”加入。目标文件保持原来的形式和密码，替换前保留为\n"
     u8"“目标文件.bak1”；来源文件从不改动。conflicts 不打开任何文件。\n"_gbk},
    {Text::kPasswordPrompt,         "Password: ",            u8"密码："_gbk},
    {Text::kPasswordAgainPrompt,    "Password again: ",      u8"再次输入密码："_gbk},
    {Text::kCurrentPasswordPrompt,  "Current password: ",    u8"当前密码："_gbk},
    {Text::kNewPasswordPrompt,      "New password: ",        u8"新密码："_gbk},
    {Text::kNewPasswordAgainPrompt, "New password again: ",  u8"再次输入新密码："_gbk},
    {Text::kTargetPasswordPrompt,   "Password of the register to merge into: ",
     u8"要合并到的注册信息文件的密码："_gbk},
    {Text::kSourcePasswordPrompt,   "Password of the register to merge from: ",
     u8"要合并进来的注册信息文件的密码："_gbk},
    {Text::kCannotReadPassword,
     "cannot read the password from standard input",
     u8"无法从标准输入读取密码"_gbk},
    {Text::kPasswordsDiffer,
     "the two passwords differ; nothing was written",
     u8"两次输入的密码不同；没有写入任何文件"_gbk},
    {Text::kNoSuchInput,
     "cannot read {1}: no such file, or not a regular file",
     u8"无法读取 {1}：文件不存在，或不是普通文件"_gbk},
    {Text::kInputEmpty,
     "{1} is empty: it holds no register",
     u8"{1} 是空文件：其中没有注册信息"_gbk},
    {Text::kInputTooLarge,
     "{1} is larger than 1 GiB: no register is, so it is not read",
     u8"{1} 大于 1 GiB：注册信息文件不会这么大，因此没有读取它"_gbk},
    {Text::kCannotRead,
     "cannot read {1}",
     u8"无法读取 {1}"_gbk},
    {Text::kAlreadyPlain,
     "{1} is not sealed: it is already a plain register",
     u8"{1} 没有加密：它已经是注册信息明文"_gbk},
    {Text::kWrongPassword,
     "wrong password, or {1} is not a sealed register or is damaged",
     u8"密码错误，或者 {1} 不是加密的注册信息，或者已经损坏"_gbk},
    {Text::kCannotWrite,
     "cannot write {1}",
     u8"无法写入 {1}"_gbk},
    {Text::kCannotKeepBackup,
     "cannot keep a backup of {1} beside it: the register is not changed",
     u8"无法在 {1} 旁边保留备份：注册信息没有改动"_gbk},
    {Text::kInUse,
     "{1} is in use by another program ({2} is locked)",
     u8"{1} 正被另一个程序使用（{2} 已锁定）"_gbk},
    {Text::kLockRefused,
     "{1} cannot be locked: {2} cannot be opened or locked, or is not a plain file; another"
     " program may hold it",
     u8"无法锁定 {1}：{2} 无法打开或锁定，或者不是普通文件；可能有另一个程序持有它"_gbk},
    {Text::kSameFile,
     "the two files must not be one: {1}",
     u8"两个文件不能是同一个文件：{1}"_gbk},
    {Text::kOpenedToNonPlain,
     "note: {1} opened to something that is not a plain register; if it was sealed more than"
     " once, open {2} in turn",
     u8"注意：{1} 解开后不是注册信息明文；如果它加密过不止一次，请再用 open 解开 {2}"_gbk},
    {Text::kSealedAlready,
     "{1} opens with this password: it is sealed already (--force seals it once more)",
     u8"{1} 用这个密码能打开：它已经加密过（给出 --force 可再加密一次）"_gbk},
    {Text::kNotPlainRegister,
     "{1} is not a plain register (--force seals it all the same)",
     u8"{1} 不是注册信息明文（给出 --force 仍可加密）"_gbk},
    {Text::kCannotSeal,
     "cannot seal {1}",
     u8"无法加密 {1}"_gbk},
    {Text::kTitlesOfNonPlain,
     "{1} opens to something that is not a plain register: it may be sealed more than once"
     " (peel it with open)",
     u8"{1} 解开后不是注册信息明文：它可能加密过不止一次（请用 open 逐层解开）"_gbk},
    {Text::kStrongForm,             "strong",                u8"强加密"_gbk},
    {Text::kLegacyForm,             "legacy",                u8"传统"_gbk},
    {Text::kInFormAlready,
     "{1} is in the {2} form already; left as it is",
     u8"{1} 已经是{2}形式；没有改动"_gbk},
    {Text::kCannotSealInForm,
     "cannot seal {1} in the {2} form; left as it is",
     u8"无法以{2}形式加密 {1}；没有改动"_gbk},
    {Text::kCannotSealUnchanged,
     "cannot seal {1}: the register is not changed",
     u8"无法加密 {1}：注册信息没有改动"_gbk},
    {Text::kPasswordChanged,
     "the password of {1} is changed; the register under the old one is kept as {2}",
     u8"{1} 的密码已更改；使用旧密码的注册信息保留为 {2}"_gbk},
    {Text::kExportIsPlain,
     "{1} is plain, not sealed: whoever can read it sees every password; delete it when you are"
     " done with it (imported into the other program, or looked at in a spreadsheet)",
     u8"{1} 是没有加密的明文：能读取它的人都能看到全部密码；用完后（导入其他程序，"
     u8"或在电子表格中查看之后）请删除它"_gbk},
    {Text::kImportRefused,
     "{1}, line {2}: {3}; nothing is imported",
     u8"{1}，第 {2} 行：{3}；没有导入任何项目"_gbk},
    {Text::kImportIntoNonPlain,
     "{1} opens to something that is not a plain register: nothing is imported",
     u8"{1} 解开后不是注册信息明文：没有导入任何项目"_gbk},
    {Text::kImportSummary,
     "{1} added, {2} skipped, {3} renamed, {4} changes reported",
     u8"加入 {1} 项，跳过 {2} 项，改名 {3} 项，报告改动 {4} 处"_gbk},
    {Text::kMergeIntoNonPlain,
     "{1} opens to something that is not a plain register: nothing is merged",
     u8"{1} 解开后不是注册信息明文：没有合并任何项目"_gbk},
    {Text::kMergeRefused,
     "an entry of {1} cannot be added to {2} as it is: nothing is merged",
     u8"{1} 中有项目无法原样加入 {2}：没有合并任何项目"_gbk},
    {Text::kMergeConflictSkipped,
     "conflict: {1}: {2} differ; skipped",
     u8"冲突：{1}：{2} 不同；已跳过"_gbk},
    {Text::kMergeConflictRenamed,
     "conflict: {1}: {2} differ; added as {3}",
     u8"冲突：{1}：{2} 不同；已改名为 {3} 加入"_gbk},
    {Text::kMergeSummary,
     "{1} added, {2} identical, {3} conflicting, {4} renamed",
     u8"加入 {1} 项，相同 {2} 项，冲突 {3} 项，改名 {4} 项"_gbk},
    {Text::kCannotReadFolder,
     "cannot read the folder {1}",
     u8"无法读取文件夹 {1}"_gbk},
};
// clang-format on

// The table holds every text once, in the order of the enumeration.
consteval bool InEnumerationOrder() {
  if (std::size(kTexts) != static_cast<std::size_t>(kTextCount)) return false;
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    if (static_cast<std::size_t>(kTexts[i].text) != i) return false;
  }
  return true;
}
static_assert(InEnumerationOrder(), "every text once, in the order of enum class Text");

}  // namespace

std::string_view TextIn(UserLanguage language, Text text) {
  const Entry& entry = kTexts[static_cast<std::size_t>(text)];
  return language == UserLanguage::kChinese ? entry.chinese : entry.english;
}

std::string Say(UserLanguage language, Text text,
                std::initializer_list<std::string_view> arguments) {
  const std::string_view pattern = TextIn(language, text);
  std::string said = language == UserLanguage::kChinese ? GbkToUtf8(pattern) : std::string(pattern);
  // Placeholders are "{1}" to "{9}"; an argument's own text is never looked at again.
  std::string filled;
  for (std::size_t at = 0; at < said.size(); ++at) {
    const bool placeholder = said[at] == '{' && at + 2 < said.size() && said[at + 2] == '}' &&
                             said[at + 1] >= '1' && said[at + 1] <= '9';
    const std::size_t index = placeholder ? static_cast<std::size_t>(said[at + 1] - '1') : 0;
    if (placeholder && index < arguments.size()) {
      filled.append(arguments.begin()[index]);
      at += 2;
    } else {
      filled += said[at];
    }
  }
  return filled;
}

std::string Say(Text text, std::initializer_list<std::string_view> arguments) {
  static const UserLanguage language = CurrentUserLanguage();
  return Say(language, text, arguments);
}

}  // namespace molvane
