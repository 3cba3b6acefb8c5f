// molvane-vault: opens, seals and lists the register outside the program,
// for backups, recovery and scripts. The password comes from standard input.

#include <string>
#include <string_view>
#include <vector>

#include "cli/messages.h"
#include "cli/vault_commands.h"
#include "platform/console.h"
#include "version.h"

int main(int argc, char** argv) {
  // UTF-8 text, as the platform layer takes paths.
  const std::vector<std::string> words = molvane::ProgramArguments(argc, argv);
  std::vector<const char*> arguments;
  for (const std::string& word : words) arguments.push_back(word.c_str());
  if (arguments.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
    return molvane::WriteText(molvane::OutputStream::kStandardOutput,
                              molvane::Say(molvane::Text::kUsage))
               ? molvane::kExitSuccess
               : molvane::kExitFailure;
  }
  if (arguments.size() == 1 && words[0] == "--version") {
    const std::string line = "molvane-vault " + std::string(molvane::kVersion) + "\n";
    return molvane::WriteText(molvane::OutputStream::kStandardOutput, line)
               ? molvane::kExitSuccess
               : molvane::kExitFailure;
  }
  const auto command = molvane::ParseCommand(arguments);
  if (!command) {
    [[maybe_unused]] const bool shown =
        molvane::WriteText(molvane::OutputStream::kStandardError, molvane::Say(molvane::Text::kUsage));
    return molvane::kExitUsage;
  }
  return molvane::RunCommand(*command);
}
