#include "ui/main_window_lifecycle.h"

#include <string>
#include <vector>

#include "app/startup.h"
#include "app/sync_copy_notice.h"
#include "app/vault_lock.h"
#include "store/record_store.h"
#include "text/gbk_literal.h"
#include "ui/main_window_names.h"

namespace molvane {

namespace {

// From here until the lock begins the register is plain and this run's to
// seal, so a lost display seals it at once.
void ArmSealOnDisplayLoss(App& app) {
  app.toolkit.SetDisplayLostRoutine([&app] { SealForLostDisplay(app); });
}

void ListRegister(App& app, toolkit::Window& window) {
  const std::vector<std::string> titles = ListTitles(app.session.DataFilePath);
  if (titles.empty()) return;
  toolkit::ListBox& list = window.List(kTitleList);
  list.AddItems(titles);
  UpdateTitleCounter(window);
}

}  // namespace

void OnMainWindowCreated(App& app, const toolkit::Event& event) {
  app.main_window = &event.window;
  app.session.DataFilePath = DataFilePathIn(app.services.register_directory);
  // The unlock takes the register's lock even when there is no register
  // yet, so that a second program on a new register ends at once too.
  if (!UnlockVault(app)) return;
  ListRegister(app, event.window);
  ArmSealOnDisplayLoss(app);
  NoteSyncCopy(app);
}

void OnMainWindowDestroying(App& app, const toolkit::Event& event) {
  app.toolkit.SetDisplayLostRoutine({});
  LockVault(app, event);
  app.main_window = nullptr;
}

void UpdateTitleCounter(toolkit::Window& main_window) {
  const int count = main_window.List(kTitleList).Count();
  main_window.SetCaption("Molvane " + std::to_string(count) + u8"个项目"_gbk);
}

}  // namespace molvane
