#include "app/vault_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_strings.h"
#include "platform/file_services.h"
#include "platform/register_lock.h"
#include "platform/temp_dir.h"
#include "store/sealed_backups.h"
#include "support/program_fixture.h"
#include "text/gbk_literal.h"
#include "ui/main_window_bindings.h"
#include "ui/main_window_form.h"
#include "vault/vault_cipher.h"

namespace molvane {
namespace {

using testing::PlainRegister;
using testing::ProgramFixture;
using toolkit::HeadlessWindow;
using toolkit::MessageAnswer;
using toolkit::ShownDialog;

// What a save killed before its rename leaves beside the register: a
// temporary copy named as the file services name it.
void LeaveAKilledSavesTemporary(const ProgramFixture& program) {
  ASSERT_TRUE(WriteFileBytes(program.Directory() + "/.RegInfo.dat.molvane-k1LLed",
                             std::string(65536, 'x')));
}

constexpr std::string_view kUnlockPrompt = u8"请输入注册信息文件的密码："_gbk;
constexpr std::string_view kUnlockTitle = u8"请输入密码："_gbk;
constexpr std::string_view kSetPrompt =
    u8"请设置注册信息文件的密码(防止注册信息被泄露)：\r\n"_gbk
    u8"注：如果不设置密码就结束进程，将无法读取保存的注册信息！"_gbk;
constexpr std::string_view kSetTitle = u8"请设置密码："_gbk;
constexpr std::string_view kWrongPassword = u8"密码错误！"_gbk;
constexpr std::string_view kWriteBackFailed = u8"写出解密文件失败！"_gbk;
constexpr std::string_view kSealFailed =
    u8"写出加密文件失败！是否重试？\r\n注：取消后注册信息文件将保持未加密，直到下次启动。"_gbk;
constexpr std::string_view kLeftPlain = u8"注册信息文件未加密，已按明文打开。"_gbk;
constexpr std::string_view kInUse = u8"注册信息文件正被另一个程序使用！"_gbk;
constexpr std::string_view kConfirmPrompt = u8"请再次输入密码以确认："_gbk;
constexpr std::string_view kConfirmTitle = u8"请确认密码："_gbk;
constexpr std::string_view kMismatch = u8"两次输入的密码不一致，请重新设置！"_gbk;

const std::string kPassword = u8"正确的密码"_gbk;
const std::string kRegister = PlainRegister(2);

const std::filesystem::perms kReadOnly = std::filesystem::perms(0444);

// A user's answer to a prompt: the text confirmed, or nothing for a cancel.
using Answer = std::optional<std::string>;

void Queue(ProgramFixture& program, const std::vector<Answer>& answers) {
  for (const Answer& answer : answers) {
    if (answer) {
      program.toolkit.QueueInput(*answer);
    } else {
      program.toolkit.QueueInputCancel();
    }
  }
}

std::vector<std::string> Texts(const ProgramFixture& program, ShownDialog::Kind kind) {
  std::vector<std::string> texts;
  for (const ShownDialog& shown : program.toolkit.Dialogs()) {
    if (shown.kind == kind) texts.push_back(shown.text);
  }
  return texts;
}

std::vector<std::string> Messages(const ProgramFixture& program) {
  return Texts(program, ShownDialog::Kind::Message);
}

// The prompts shown, one letter each: U the start-up prompt, S the
// set-password prompt, C the confirmation; each with its own title.
std::string PromptLetters(const ProgramFixture& program, std::size_t from = 0) {
  std::string letters;
  const auto& dialogs = program.toolkit.Dialogs();
  for (std::size_t i = from; i < dialogs.size(); ++i) {
    const ShownDialog& shown = dialogs[i];
    if (shown.kind != ShownDialog::Kind::Input) continue;
    if (shown.text == kUnlockPrompt && shown.caption == kUnlockTitle) {
      letters += 'U';
    } else if (shown.text == kSetPrompt && shown.caption == kSetTitle) {
      letters += 'S';
    } else if (shown.text == kConfirmPrompt && shown.caption == kConfirmTitle) {
      letters += 'C';
    } else {
      letters += '?';
    }
  }
  return letters;
}

// The title list of the main window, as start-up filled it.
int TitleCount(HeadlessWindow& window) { return window.List(u8"列表框_项目列表"_gbk).Count(); }

// What is in the data folder before a start.
enum class Before {
  kNoFile,
  kEmpty,
  kSealed,              // kRegister sealed under kPassword
  kUnsealed,            // kRegister, left plain by a run that was killed
  kUnsealedBlankFirst,  // plain, with blank lines before its first header
  kNotARegister,        // plain text whose first line is no header
  kZeroByte,            // a header first, but a zero byte inside
};

std::optional<std::string> BytesOf(Before before) {
  switch (before) {
    case Before::kNoFile:
      return std::nullopt;
    case Before::kEmpty:
      return "";
    case Before::kSealed:
      return SealVault(kRegister, kPassword);
    case Before::kUnsealed:
      return kRegister;
    case Before::kUnsealedBlankFirst:
      return " \t\r\n\r\n" + kRegister;
    case Before::kNotARegister:
      return "notes\r\n" + kRegister;
    case Before::kZeroByte:
      return kRegister + std::string(1, '\0');
  }
  return std::nullopt;
}

struct StartCase {
  const char* name;
  Before before;
  bool locked_elsewhere;        // another program holds the register's lock
  std::vector<Answer> answers;  // to the start-up prompts
  bool read_only;               // the file cannot be replaced
  // What follows.
  const char* prompts;  // PromptLetters
  std::vector<std::string> messages;
  bool runs;         // the main window opens
  bool plain_after;  // the file holds kRegister, else it is byte for byte as before
  std::string held;  // VaultPassword once start-up is over
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

const std::string kNone;
const std::string kLeft(kLeftPlain);
const std::string kDiffer(kMismatch);

// clang-format off
const StartCase kStartCases[] = {
    // name                        before                       other  answers                    ro     prompts messages                             runs   plain  held
    {"NoFileAsksNothing",          Before::kNoFile,             false, {},                        false, "",     {},                                  true,  false, kNone},
    {"EmptyFileAsksNothing",       Before::kEmpty,              false, {},                        false, "",     {},                                  true,  false, kNone},
    {"CancelEndsLeavingTheFile",   Before::kSealed,             false, {std::nullopt},            false, "U",    {},                                  false, false, kNone},
    {"WrongPasswordEnds",          Before::kSealed,             false, {u8"错误"_gbk},                  false, "U",    {std::string(kWrongPassword)},       false, false, u8"错误"_gbk},
    {"RightPasswordOpens",         Before::kSealed,             false, {kPassword},               false, "U",    {},                                  true,  true,  kPassword},
    {"FailedWriteBackEnds",        Before::kSealed,             false, {kPassword},               true,  "U",    {std::string(kWriteBackFailed)},     false, false, kPassword},
    {"AnotherProgramHoldsIt",      Before::kSealed,             true,  {},                        false, "",     {std::string(kInUse)},               false, false, kNone},
    {"PlainRegisterOpensAsItIs",   Before::kUnsealed,           false, {u8"新密码"_gbk, u8"新密码"_gbk},      false, "UC",   {kLeft},                             true,  true,  u8"新密码"_gbk},
    {"PlainWithBlankLinesFirst",   Before::kUnsealedBlankFirst, false, {u8"新密码"_gbk, u8"新密码"_gbk},      false, "UC",   {kLeft},                             true,  false, u8"新密码"_gbk},
    {"PlainOpenedWithNoPassword",  Before::kUnsealed,           false, {"", ""},                  false, "UC",   {kLeft},                             true,  true,  kNone},
    {"PlainMismatchAsksAgain",     Before::kUnsealed,           false, {u8"甲"_gbk, u8"乙"_gbk, u8"丙"_gbk, u8"丙"_gbk},  false, "UCUC", {kLeft, kDiffer},                    true,  true,  u8"丙"_gbk},
    {"PlainConfirmCancelEnds",     Before::kUnsealed,           false, {u8"甲"_gbk, std::nullopt},      false, "UC",   {kLeft},                             false, false, u8"甲"_gbk},
    {"PlainAskedAgainCancelEnds",  Before::kUnsealed,           false, {u8"甲"_gbk, u8"乙"_gbk, std::nullopt}, false, "UCU",  {kLeft, kDiffer},                    false, false, u8"甲"_gbk},
    {"TextThatIsNoRegisterEnds",   Before::kNotARegister,       false, {u8"新密码"_gbk},                false, "U",    {std::string(kWrongPassword)},       false, false, u8"新密码"_gbk},
    {"ZeroByteIsNoRegister",       Before::kZeroByte,           false, {u8"新密码"_gbk},                false, "U",    {std::string(kWrongPassword)},       false, false, u8"新密码"_gbk},
};
// clang-format on

class StartUpUnlock : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUpUnlock, OpensTheRegisterOrEndsLeavingItUntouched) {
  const StartCase& c = GetParam();
  ProgramFixture program;
  const std::optional<std::string> before = BytesOf(c.before);
  if (before) program.WriteRegister(*before);
  if (c.read_only) std::filesystem::permissions(program.RegisterPath(), kReadOnly);
  RegisterLock other;
  if (c.locked_elsewhere) {
    other = RegisterLock::Take(program.RegisterPath());
    ASSERT_TRUE(other.Held());
  }
  Queue(program, c.answers);

  HeadlessWindow* window = program.LoadMainWindow();

  EXPECT_EQ(PromptLetters(program), c.prompts);
  EXPECT_EQ(Messages(program), c.messages);
  for (const ShownDialog& shown : program.toolkit.Dialogs()) {
    if (shown.kind == ShownDialog::Kind::Message) {
      EXPECT_EQ(shown.buttons, toolkit::MessageButtons::Ok);
    }
  }
  EXPECT_EQ(program.toolkit.UnusedAnswers(), 0u);
  EXPECT_EQ(window != nullptr, c.runs);
  EXPECT_EQ(program.toolkit.EndCode(), c.runs ? std::nullopt : std::optional<int>(0));
  EXPECT_EQ(program.app.session.VaultPassword.get(), c.held);
  EXPECT_EQ(std::filesystem::exists(program.RegisterPath()), before.has_value());
  if (before) {
    EXPECT_EQ(program.ReadRegister(), c.plain_after ? kRegister : *before);
  }
  if (window != nullptr && c.before != Before::kNoFile && c.before != Before::kEmpty) {
    EXPECT_EQ(TitleCount(*window), 2);
    EXPECT_EQ(PermissionsOf(program.RegisterPath()), OwnerOnly())
        << "a plain register is its owner's alone";
  }

  if (!c.runs) {
    // No handler runs after the end: the main window is never destroyed
    // through LockVault, so nothing more is asked and the file stays.
    const std::size_t shown = program.toolkit.Dialogs().size();
    HeadlessWindow* main = program.toolkit.LastWindow(u8"主窗口"_gbk);
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->CloseBox());
    program.toolkit.EndProcess();
    EXPECT_EQ(program.toolkit.Dialogs().size(), shown);
    EXPECT_EQ(program.ReadRegister(), before.value_or(""));
  }
}

INSTANTIATE_TEST_SUITE_P(Conditions, StartUpUnlock, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// How the run that is closing began, and what it did.
enum class Run {
  kFirstRun,            // no file at start; an entry is saved meanwhile
  kEmptyFile,           // a file of 0 bytes, left so
  kOpenedWithPassword,  // sealed under kPassword, opened with it
  kOpenedWithEmpty,     // sealed under the empty password, opened with it
};

struct ExitCase {
  const char* name;
  Run run;
  std::vector<Answer> answers;  // to the set-password and confirmation prompts
  bool read_only;               // the file was made read-only during the run
  std::vector<MessageAnswer> message_answers;
  // What follows.
  const char* prompts;  // PromptLetters
  std::vector<std::string> messages;
  std::optional<std::string> sealed_under;  // nothing: the file is as the run left it
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

const std::string kRetry(kSealFailed);
constexpr MessageAnswer kOk = MessageAnswer::Ok;
constexpr MessageAnswer kCancel = MessageAnswer::Cancel;

// clang-format off
const ExitCase kExitCases[] = {
    // name                           run                       answers                                                    ro     message answers  prompts   messages          sealed under
    {"EmptyFileStaysUnasked",         Run::kEmptyFile,          {},                                                        false, {},              "",       {},               std::nullopt},
    {"HeldPasswordSealsUnasked",      Run::kOpenedWithPassword, {},                                                        false, {},              "",       {},               kPassword},
    {"FirstRunAsksForAPassword",      Run::kFirstRun,           {u8"新密码"_gbk, u8"新密码"_gbk},                                      false, {},              "SC",     {},               u8"新密码"_gbk},
    {"EmptyStartPasswordAsksAgain",   Run::kOpenedWithEmpty,    {u8"新密码"_gbk, u8"新密码"_gbk},                                      false, {},              "SC",     {},               u8"新密码"_gbk},
    {"CancelAsksAgainUntilConfirmed", Run::kFirstRun,           {std::nullopt, std::nullopt, "x", std::nullopt, "x", "x"}, false, {},              "SSSCSC", {},               "x"},
    {"EmptyPasswordCanBeChosen",      Run::kFirstRun,           {"", ""},                                                  false, {},              "SC",     {},               ""},
    {"TypoAsksAgainFromTheStart",     Run::kFirstRun,           {u8"新密码"_gbk, u8"新蜜码"_gbk, u8"新密码"_gbk, u8"新密码"_gbk},                  false, {},              "SCSC",   {kDiffer},        u8"新密码"_gbk},
    {"FailedSealCancelledStaysPlain", Run::kOpenedWithPassword, {},                                                        true,  {kCancel},       "",       {kRetry},         std::nullopt},
    {"FailedSealRetriedFailsAgain",   Run::kOpenedWithPassword, {},                                                        true,  {kOk, kCancel},  "",       {kRetry, kRetry}, std::nullopt},
};
// clang-format on

class ExitLock : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitLock, SealsThePlainRegisterAsTheWindowCloses) {
  const ExitCase& c = GetParam();
  ProgramFixture program;
  switch (c.run) {
    case Run::kFirstRun:
      break;
    case Run::kEmptyFile:
      program.WriteRegister("");
      break;
    case Run::kOpenedWithPassword:
      program.WriteRegister(SealVault(kRegister, kPassword));
      program.toolkit.QueueInput(kPassword);
      break;
    case Run::kOpenedWithEmpty:
      program.WriteRegister(SealVault(kRegister, ""));
      program.toolkit.QueueInput("");
      break;
  }
  HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  if (c.run == Run::kFirstRun) program.WriteRegister(kRegister);  // as a save creates it
  if (c.read_only) std::filesystem::permissions(program.RegisterPath(), kReadOnly);
  const std::string during = program.ReadRegister();
  const std::size_t start_dialogs = program.toolkit.Dialogs().size();
  Queue(program, c.answers);
  for (const MessageAnswer answer : c.message_answers) program.toolkit.QueueMessageAnswer(answer);

  ASSERT_TRUE(window->CloseBox());

  EXPECT_EQ(PromptLetters(program, start_dialogs), c.prompts);
  std::vector<std::string> messages;
  for (std::size_t i = start_dialogs; i < program.toolkit.Dialogs().size(); ++i) {
    const ShownDialog& shown = program.toolkit.Dialogs()[i];
    if (shown.kind != ShownDialog::Kind::Message) continue;
    messages.push_back(shown.text);
    EXPECT_EQ(shown.buttons, shown.text == kSealFailed ? toolkit::MessageButtons::OkCancel
                                                       : toolkit::MessageButtons::Ok);
  }
  EXPECT_EQ(messages, c.messages);
  EXPECT_EQ(program.toolkit.UnusedAnswers(), 0u);
  if (c.sealed_under) {
    EXPECT_EQ(program.ReadRegister(), SealVault(during, *c.sealed_under));
    EXPECT_EQ(OpenVault(program.ReadRegister(), *c.sealed_under), during);
  } else {
    EXPECT_EQ(program.ReadRegister(), during);
  }
}

INSTANTIATE_TEST_SUITE_P(Conditions, ExitLock, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(LockVault, NoFileAtExitWritesNothing) {
  ProgramFixture program;
  HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->CloseBox());
  EXPECT_TRUE(program.toolkit.Dialogs().empty());
  EXPECT_FALSE(std::filesystem::exists(program.RegisterPath()));
}

// One run of the program on `file`: answers the prompts, closes the main
// window and gives the file as the run left it, with what was asked.
struct RunResult {
  std::string file;
  std::vector<std::string> prompts;
  std::vector<std::string> messages;
  int titles = 0;
};

RunResult RunOnce(const std::string& file, const std::vector<Answer>& answers) {
  ProgramFixture program;
  program.WriteRegister(file);
  Queue(program, answers);
  RunResult result;
  HeadlessWindow* window = program.LoadMainWindow();
  if (window != nullptr) {
    result.titles = TitleCount(*window);
    EXPECT_TRUE(window->CloseBox());
  }
  EXPECT_EQ(program.toolkit.UnusedAnswers(), 0u);
  result.file = program.ReadRegister();
  result.prompts = Texts(program, ShownDialog::Kind::Input);
  result.messages = Messages(program);
  return result;
}

TEST(VaultRoundTrip, ThePasswordGivenAtStartSealsTheSameFileAgain) {
  const std::string sealed = SealVault(kRegister, kPassword);
  const RunResult first = RunOnce(sealed, {kPassword});
  EXPECT_EQ(first.prompts, std::vector<std::string>{std::string(kUnlockPrompt)});
  EXPECT_EQ(first.titles, 2);
  EXPECT_EQ(first.file, sealed);  // sealing is deterministic: unchanged content, same bytes

  const RunResult second = RunOnce(first.file, {kPassword});
  EXPECT_EQ(second.titles, 2);
  EXPECT_TRUE(second.messages.empty());
}

TEST(VaultRoundTrip, AnEmptyPasswordOpensAndIsAskedForAgainAtTheNextExit) {
  const RunResult first = RunOnce(SealVault(kRegister, ""), {"", "", ""});
  EXPECT_EQ(first.prompts,
            (std::vector<std::string>{std::string(kUnlockPrompt), std::string(kSetPrompt),
                                      std::string(kConfirmPrompt)}));
  EXPECT_EQ(first.titles, 2);
  EXPECT_EQ(OpenVault(first.file, ""), kRegister);

  const RunResult second = RunOnce(first.file, {"", u8"新密码"_gbk, u8"新密码"_gbk});
  EXPECT_EQ(second.titles, 2);
  EXPECT_EQ(OpenVault(second.file, u8"新密码"_gbk), kRegister);
}

TEST(VaultRoundTrip, ARegisterLeftPlainIsSealedUnderThePasswordGivenForIt) {
  const RunResult recovered = RunOnce(kRegister, {kPassword, kPassword});
  EXPECT_EQ(recovered.messages, std::vector<std::string>{std::string(kLeftPlain)});
  EXPECT_EQ(recovered.prompts, (std::vector<std::string>{std::string(kUnlockPrompt),
                                                         std::string(kConfirmPrompt)}));
  EXPECT_EQ(recovered.titles, 2);
  EXPECT_EQ(recovered.file, SealVault(kRegister, kPassword));

  const RunResult next = RunOnce(recovered.file, {kPassword});
  EXPECT_TRUE(next.messages.empty());
  EXPECT_EQ(next.titles, 2);
}

std::string ReadsNothing(std::string_view) { return {}; }

// Makes `session` that of a run on `path` that holds `password` (and no lock).
void SetSession(AppSession& session, const std::string& path, const std::string& password) {
  session.DataFilePath = path;
  session.VaultPassword.get() = password;
}

// Seals as the end of a run on `path` holding `password` would.
bool SealAtTheEnd(const std::string& path, const std::string& password) {
  AppSession session;
  SetSession(session, path, password);
  return SealDataFile(session);
}

// A file that has content but reads as nothing (no reader fails that way
// for root, who may read any file, so a stand-in reader plays the part).
TEST(SealDataFile, NeverSealsAFailedReadOverAFileWithContent) {
  ProgramFixture program;
  program.WriteRegister(kRegister);
  AppSession session;
  SetSession(session, program.RegisterPath(), kPassword);
  EXPECT_FALSE(SealDataFile(session, {.read = ReadsNothing}));
  EXPECT_EQ(program.ReadRegister(), kRegister);
}

TEST(SealDataFile, SealsUnderTheHeldPasswordWithoutAsking) {
  ProgramFixture program;
  program.WriteRegister(kRegister);
  EXPECT_TRUE(SealAtTheEnd(program.RegisterPath(), kPassword));
  EXPECT_EQ(OpenVault(program.ReadRegister(), kPassword), kRegister);
  EXPECT_TRUE(program.toolkit.Dialogs().empty());
}

TEST(SealDataFile, HasNothingToSealForAnAbsentOrEmptyFile) {
  ProgramFixture program;
  EXPECT_TRUE(SealAtTheEnd(program.RegisterPath(), kPassword));
  EXPECT_FALSE(std::filesystem::exists(program.RegisterPath()));
  program.WriteRegister("");
  EXPECT_TRUE(SealAtTheEnd(program.RegisterPath(), kPassword));
  EXPECT_EQ(program.ReadRegister(), "");
}

TEST(SealDataFile, LeavesAFileSealedUnderTheHeldPasswordAsItIs) {
  ProgramFixture program;
  const std::string sealed = SealVault(kRegister, kPassword);
  program.WriteRegister(sealed);
  EXPECT_TRUE(SealAtTheEnd(program.RegisterPath(), kPassword));
  EXPECT_EQ(program.ReadRegister(), sealed);
}

// A control byte pasted into a value makes the plain-register test refuse
// the register; it is sealed at exit all the same.
TEST(SealDataFile, SealsARegisterThatThePlainTestMisjudges) {
  ProgramFixture program;
  const std::string pasted = kRegister + u8"[粘贴]\r\n网址=a\x01b\r\n"_gbk;
  program.WriteRegister(pasted);
  EXPECT_TRUE(SealAtTheEnd(program.RegisterPath(), kPassword));
  EXPECT_EQ(OpenVault(program.ReadRegister(), kPassword), pasted);
}

// A file larger than any register is refused as one that no password
// opens, without being read, and is left exactly as it is.
TEST(UnlockVault, AFileTooLargeForARegisterEndsTheStartUntouched) {
  ProgramFixture program;
  program.WriteRegister("");
  const auto huge = static_cast<std::uintmax_t>(kLargestRegisterFile) + 1;
  std::filesystem::resize_file(program.RegisterPath(), huge);
  std::filesystem::permissions(program.RegisterPath(), std::filesystem::perms(0644));
  program.toolkit.QueueInput(kPassword);
  program.app.session.DataFilePath = program.RegisterPath();
  EXPECT_FALSE(UnlockVault(program.app));
  EXPECT_EQ(Messages(program), std::vector<std::string>{std::string(kWrongPassword)});
  EXPECT_EQ(std::filesystem::file_size(program.RegisterPath()), huge);
}

// A large file whose start no password but the right one opens is refused
// under a wrong password on that start, as any wrong password is, and left
// as it is.
TEST(UnlockVault, ALargeFileIsRefusedUnderAWrongPasswordOnItsStart) {
  ProgramFixture program;
  constexpr long long kLarge = 900'000'032;
  program.WriteRegister(test::LegacyFileStart(kLarge, kPassword));
  std::filesystem::resize_file(program.RegisterPath(), kLarge);
  program.toolkit.QueueInput("wrong");
  program.app.session.DataFilePath = program.RegisterPath();
  EXPECT_FALSE(UnlockVault(program.app));
  EXPECT_EQ(Messages(program), std::vector<std::string>{std::string(kWrongPassword)});
  EXPECT_EQ(std::filesystem::file_size(program.RegisterPath()), static_cast<std::uintmax_t>(kLarge));
  EXPECT_EQ(FileSizeOf(BackupPath(program.RegisterPath(), 1)), -1) << "no backup of it kept";
}

TEST(UnlockVault, AnotherProgramsLockEndsTheStartEvenWithNoFile) {
  ProgramFixture program;
  const RegisterLock other = RegisterLock::Take(program.RegisterPath());
  ASSERT_TRUE(other.Held());
  program.app.session.DataFilePath = program.RegisterPath();
  EXPECT_FALSE(UnlockVault(program.app));
  EXPECT_EQ(Messages(program), std::vector<std::string>{std::string(kInUse)});
  EXPECT_EQ(program.toolkit.EndCode(), std::optional<int>(0));
  EXPECT_FALSE(std::filesystem::exists(program.RegisterPath()));
}

TEST(UnlockVault, HoldsTheLockForTheWholeRun) {
  ProgramFixture program;
  program.WriteSealedRegister(kRegister);
  HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(RegisterLock::Take(program.RegisterPath()).State(), LockState::kHeldElsewhere);
  ASSERT_TRUE(window->CloseBox());
  EXPECT_EQ(RegisterLock::Take(program.RegisterPath()).State(), LockState::kHeldElsewhere);
  program.toolkit.EndProcess();
}

// A save killed before its rename left a temporary copy of the plain
// register; the next start removes it once it holds the lock.
TEST(UnlockVault, RemovesTheTemporaryFilesOfAKilledSave) {
  ProgramFixture program;
  program.WriteSealedRegister(kRegister);
  LeaveAKilledSavesTemporary(program);
  ASSERT_EQ(testing::CountEntries(program.Directory()), 2u);

  ASSERT_NE(program.LoadMainWindow(), nullptr);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(program.Directory())) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"RegInfo.dat", "RegInfo.dat.bak1",
                                             "RegInfo.dat.lock"}));
}

TEST(VaultRoundTrip, APlainRegisterIsTheOwnersAloneAndTheSealedOneKeepsItsMode) {
  ProgramFixture program;
  program.WriteSealedRegister(kRegister);
  std::filesystem::permissions(program.RegisterPath(), std::filesystem::perms(0644));
  const auto sealed_permissions = PermissionsOf(program.RegisterPath());
  ASSERT_TRUE(sealed_permissions);
  HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(PermissionsOf(program.RegisterPath()), OwnerOnly());
  ASSERT_TRUE(window->CloseBox());
  EXPECT_EQ(PermissionsOf(program.RegisterPath()), sealed_permissions);
  EXPECT_EQ(OpenVault(program.ReadRegister(), testing::kRegisterPassword), kRegister);
}

TEST(SealDataFile, RemovesStaleTemporariesOnceSealed) {
  ProgramFixture program;
  program.WriteRegister(kRegister);
  LeaveAKilledSavesTemporary(program);
  AppSession session;
  SetSession(session, program.RegisterPath(), kPassword);
  session.Lock = RegisterLock::Take(program.RegisterPath());
  ASSERT_TRUE(session.Lock.Held());
  EXPECT_TRUE(SealDataFile(session));
  EXPECT_EQ(testing::CountEntries(program.Directory()), 2u);  // the register and its lock file
}

// Four starts, each on a register changed by the run before: the sealed
// file of each start is kept, the newest as bak1, three generations deep.
// A start on an unchanged register keeps the generations as they are.
TEST(VaultRoundTrip, EachStartKeepsTheSealedFileAsTheNewestOfThreeBackups) {
  ProgramFixture program;
  std::vector<std::string> sealed;
  for (int run = 1; run <= 5; ++run) {
    const int entries = run == 5 ? 4 : run;  // the fifth start finds the fourth's register
    sealed.push_back(SealVault(PlainRegister(entries), kPassword));
    program.WriteRegister(sealed.back());
    App app(program.toolkit, program.TestServices());
    app.session.DataFilePath = program.RegisterPath();
    program.toolkit.QueueInput(kPassword);
    ASSERT_TRUE(UnlockVault(app));
    EXPECT_EQ(program.ReadRegister(), PlainRegister(entries));
  }
  // bak1 holds the fourth (and fifth) start's file, bak2 the third, bak3 the second.
  for (int generation = 1; generation <= kBackupGenerations; ++generation) {
    SCOPED_TRACE(generation);
    const std::string backup = BackupPath(program.RegisterPath(), generation);
    const std::size_t start = static_cast<std::size_t>(4 - generation);
    EXPECT_EQ(ReadFileBytes(backup), sealed[start]);
    EXPECT_EQ(OpenVault(ReadFileBytes(backup), kPassword),
              PlainRegister(static_cast<int>(start) + 1));
  }
  EXPECT_FALSE(std::filesystem::exists(BackupPath(program.RegisterPath(), 4)));
}

}  // namespace
}  // namespace molvane
