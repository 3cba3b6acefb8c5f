#include "cli/password_input.h"

#include <string>

#include "platform/console.h"
#include "text/gbk_codec.h"

namespace molvane {

namespace {

// Says so on standard error; nothing more can be done when that fails too.
void Tell(const std::string& text) {
  [[maybe_unused]] const bool said = WriteText(OutputStream::kStandardError, text);
}

void TellCannotRead() { Tell("molvane-vault: " + Say(Text::kCannotReadPassword) + "\n"); }

// Reads one line as ReadPassword does, asking with `prompt` on a terminal.
bool ReadPasswordLine(Text prompt, SecretBytes& password) {
  SecretBytes typed;
  if (InputIsTerminal()) Tell(Say(prompt));
  // Room for any password a person types, so the line is never moved and
  // no copy is left behind unwiped.
  typed.get().reserve(1024);
  if (!ReadHiddenLine(typed.get())) return false;
  password.Wipe();
  password.get() = Utf8ToGbk(typed.get());
  return true;
}

}  // namespace

bool ReadPassword(SecretBytes& password, Text prompt) {
  if (ReadPasswordLine(prompt, password)) return true;
  TellCannotRead();
  return false;
}

bool ReadNewPassword(SecretBytes& password, Confirmation confirm, Text prompt, Text again) {
  if (!ReadPassword(password, prompt)) return false;
  if (confirm == Confirmation::kOnTerminal && !InputIsTerminal()) return true;
  SecretBytes second;
  if (!ReadPasswordLine(again, second)) {
    TellCannotRead();
    return false;
  }
  if (second.get() == password.get()) return true;
  Tell("molvane-vault: " + Say(Text::kPasswordsDiffer) + "\n");
  return false;
}

}  // namespace molvane
