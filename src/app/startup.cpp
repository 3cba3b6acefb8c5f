#include "app/startup.h"

#include <memory>
#include <utility>

#include "app/vault_lock.h"
#include "store/register_source.h"

namespace molvane {

int StartProgram(toolkit::Toolkit& toolkit, Services services, const toolkit::WindowForm& main_form,
                 const MainWindowBinder& bind) {
  // The records live until the exit routine, which owns them, has run: that
  // is after StartProgram has returned.
  auto app = std::make_shared<App>(toolkit, std::move(services));
  toolkit.SetExitRoutine([app] { ReleaseSession(*app); });
  toolkit.Load(main_form, bind(*app));
  toolkit.RunEventLoop();
  return 0;
}

std::string DataFilePathIn(std::string_view register_directory) {
  return std::string(register_directory) + "/RegInfo.dat";
}

// No prompt can be shown any more: the register is sealed at once under the
// password held. With none held it stays plain, and the next start opens it
// as it is.
void SealForLostDisplay(App& app) {
  if (app.session.VaultPassword.get().empty()) return;
  static_cast<void>(SealDataFile(app.session));
}

void ReleaseSession(App& app) {
  app.find = FindState{};
  // A register held in memory wipes its plain text as it goes.
  UseRegisterSource(app.session.DataFilePath, nullptr);
  app.session.DataFilePath.clear();
  app.session.DataFilePath.shrink_to_fit();
  app.session.VaultPassword.Wipe();
}

}  // namespace molvane
