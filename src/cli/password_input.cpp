#include "cli/password_input.h"

#include <string>

#include "platform/console.h"
#include "text/gbk_codec.h"

namespace molvane {

namespace {

constexpr const char* kCannotRead = "molvane-vault: cannot read the password from standard input\n";

// Says so on standard error; nothing more can be done when that fails too.
void Say(const char* text) {
  [[maybe_unused]] const bool said = WriteText(OutputStream::kStandardError, text);
}

// Reads one line as ReadPassword does, asking with `prompt` on a terminal.
bool ReadPasswordLine(const std::string& prompt, SecretBytes& password) {
  SecretBytes typed;
  if (InputIsTerminal()) Say(prompt.c_str());
  // Room for any password a person types, so the line is never moved and
  // no copy is left behind unwiped.
  typed.get().reserve(1024);
  if (!ReadHiddenLine(typed.get())) return false;
  password.Wipe();
  password.get() = Utf8ToGbk(typed.get());
  return true;
}

}  // namespace

bool ReadPassword(SecretBytes& password, const std::string& prompt) {
  if (ReadPasswordLine(prompt, password)) return true;
  Say(kCannotRead);
  return false;
}

bool ReadNewPassword(SecretBytes& password, Confirmation confirm) {
  if (!ReadPassword(password)) return false;
  if (confirm == Confirmation::kOnTerminal && !InputIsTerminal()) return true;
  SecretBytes again;
  if (!ReadPasswordLine("Password again: ", again)) {
    Say(kCannotRead);
    return false;
  }
  if (again.get() == password.get()) return true;
  Say("molvane-vault: the two passwords differ; nothing was written\n");
  return false;
}

}  // namespace molvane
