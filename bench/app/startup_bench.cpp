// Start-up cost: the main window is loaded on a register that a previous run
// sealed, so the start-up opens it, writes it back plain (the legacy form)
// or keeps it in memory (the strong form) and fills the title list from it.
// The cost should grow linearly with the number of entries, and a strong
// start-up should cost one key derivation more than a legacy one.
#include <benchmark/benchmark.h>

#include "support/program_fixture.h"
#include "toolkit/headless/headless_toolkit.h"
#include "ui/main_window_bindings.h"
#include "ui/main_window_form.h"
#include "ui/main_window_names.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

void BM_StartUpOnASealedRegister(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const auto form = static_cast<VaultFormat>(state.range(1));
  const std::string sealed =
      SealVaultAs(form, testing::PlainRegister(entries), testing::kRegisterPassword);
  testing::ProgramFixture program;
  for (auto _ : state) {
    state.PauseTiming();
    program.WriteRegister(sealed);  // each start finds the file as the last exit left it
    toolkit::HeadlessToolkit toolkit;
    toolkit.QueueInput(std::string(testing::kRegisterPassword));
    App app{toolkit, program.TestServices()};
    state.ResumeTiming();

    toolkit::Window* window = toolkit.Load(kMainWindowForm, BindMainWindow(app));
    if (window == nullptr || window->List(kTitleList).Count() != entries) {
      state.SkipWithError("the register was not listed");
      break;
    }
  }
}
BENCHMARK(BM_StartUpOnASealedRegister)
    ->ArgNames({"entries", "strong"})
    ->ArgsProduct({{1'000, 10'000, 100'000},
                   {static_cast<int>(VaultFormat::kLegacy), static_cast<int>(VaultFormat::kStrong)}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace molvane
