#include "app/startup.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/program_fixture.h"
#include "text/gbk_literal.h"
#include "ui/main_window_bindings.h"
#include "ui/main_window_form.h"
#include "vault/vault_cipher.h"

namespace molvane {
namespace {

using testing::PlainRegister;
using testing::ProgramFixture;

// StartProgram with the production form, keeping hold of the App that it
// creates (the exit routine owns it).
struct StartedProgram {
  ProgramFixture program;
  App* app = nullptr;
  int Start() {
    return StartProgram(program.toolkit, program.TestServices(), kMainWindowForm, [this](App& a) {
      app = &a;
      return BindMainWindow(a);
    });
  }
};

TEST(StartProgram, ShowsTheRegisterUntilTheUserClosesTheWindow) {
  StartedProgram started;
  started.program.WriteSealedRegister(PlainRegister(3));
  std::string caption_while_running;
  bool shown = false;
  started.program.toolkit.QueueLoopScript([&] {
    toolkit::HeadlessWindow* window = started.program.toolkit.LastWindow(u8"主窗口"_gbk);
    shown = window->IsShown();
    caption_while_running = window->Caption();
  });
  EXPECT_EQ(started.Start(), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(caption_while_running, u8"Molvane 3个项目"_gbk);
  EXPECT_FALSE(started.program.toolkit.LastWindow(u8"主窗口"_gbk)->IsOpen());
  ASSERT_NE(started.app, nullptr);
  EXPECT_EQ(started.app->main_window, nullptr);
  EXPECT_EQ(started.program.toolkit.ExitRoutineRuns(), 0);  // the process has not ended yet
  EXPECT_EQ(OpenVault(started.program.ReadRegister(), testing::kRegisterPassword),
            PlainRegister(3));  // sealed again as the window closed
}

TEST(StartProgram, ReleaseSessionRunsOnceAsTheProcessEnds) {
  StartedProgram started;
  EXPECT_EQ(started.Start(), 0);
  ASSERT_NE(started.app, nullptr);
  App& app = *started.app;
  EXPECT_EQ(app.session.DataFilePath, started.program.RegisterPath());
  app.session.VaultPassword.get() = "secret";
  app.find = {true, 4, "abc"};

  started.program.toolkit.EndProcess();
  EXPECT_EQ(started.program.toolkit.ExitRoutineRuns(), 1);
  EXPECT_TRUE(app.session.DataFilePath.empty());
  EXPECT_TRUE(app.session.VaultPassword.get().empty());
  EXPECT_FALSE(app.find.Active);
  EXPECT_EQ(app.find.NextIndex, 0);
  EXPECT_TRUE(app.find.Pattern.empty());

  app.find.Pattern = "left alone";
  started.program.toolkit.EndProcess();
  EXPECT_EQ(started.program.toolkit.ExitRoutineRuns(), 1);
  EXPECT_EQ(app.find.Pattern, "left alone");
}

// The handler bound to the window's own `kind` in `bindings`.
toolkit::Handler& WindowHandler(toolkit::Bindings& bindings, toolkit::EventKind kind) {
  for (toolkit::Binding& binding : bindings) {
    if (binding.source.empty() && binding.kind == kind) return binding.handler;
  }
  throw std::logic_error("the main window binds no such event of its own");
}

// The program ends while the main window's Created handler runs (as a
// failed unlock ends it): the window is never shown and never destroyed.
TEST(StartProgram, AnEndDuringCreationShowsNoWindowAndStillReturnsZero) {
  StartedProgram started;
  started.program.WriteSealedRegister(PlainRegister(1));
  const int code = StartProgram(
      started.program.toolkit, started.program.TestServices(), kMainWindowForm, [](App& app) {
        toolkit::Bindings bindings = BindMainWindow(app);
        toolkit::Handler& created = WindowHandler(bindings, toolkit::EventKind::Created);
        created = [&app, opened = created](const toolkit::Event& event) {
          opened(event);
          app.toolkit.EndProgram(0);
        };
        WindowHandler(bindings, toolkit::EventKind::Destroying) = [](const toolkit::Event&) {
          ADD_FAILURE() << "destroyed after the end";
        };
        return bindings;
      });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(started.program.toolkit.EndCode(), 0);
  EXPECT_FALSE(started.program.toolkit.LastWindow(u8"主窗口"_gbk)->IsShown());
  started.program.toolkit.EndProcess();
  EXPECT_EQ(started.program.toolkit.ExitRoutineRuns(), 1);
}

}  // namespace
}  // namespace molvane
