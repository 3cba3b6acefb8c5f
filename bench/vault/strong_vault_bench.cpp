// One seal and one open of a 10,000-entry register (about 1.6 MB) in each
// sealed form. The strong form's time is almost all key derivation (600,000
// PBKDF2 rounds), paid once at each start and once at each exit; the legacy
// form's is all cipher work on the bytes.

#include <benchmark/benchmark.h>

#include <string>

#include "support/program_fixture.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

constexpr int kEntries = 10'000;

VaultFormat FormOf(const benchmark::State& state) { return static_cast<VaultFormat>(state.range(0)); }

void BM_SealRegister(benchmark::State& state) {
  const std::string plain = testing::PlainRegister(kEntries);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SealVaultAs(FormOf(state), plain, testing::kRegisterPassword));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(plain.size()) * state.iterations());
}

void BM_OpenRegister(benchmark::State& state) {
  const std::string sealed =
      SealVaultAs(FormOf(state), testing::PlainRegister(kEntries), testing::kRegisterPassword);
  for (auto _ : state) {
    const std::optional<OpenedVault> opened = OpenAnyVault(sealed, testing::kRegisterPassword);
    if (!opened) {
      state.SkipWithError("the register did not open");
      break;
    }
    benchmark::DoNotOptimize(opened->plain.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(sealed.size()) * state.iterations());
}

// Argument 0 is the legacy form, 1 the strong one.
BENCHMARK(BM_SealRegister)
    ->ArgName("strong")
    ->Arg(static_cast<int>(VaultFormat::kLegacy))
    ->Arg(static_cast<int>(VaultFormat::kStrong))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRegister)
    ->ArgName("strong")
    ->Arg(static_cast<int>(VaultFormat::kLegacy))
    ->Arg(static_cast<int>(VaultFormat::kStrong))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace molvane
