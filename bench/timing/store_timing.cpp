// The store's timings on a 10,000-entry register, taken with the clock
// alone so that they can be taken on every system (Google Benchmark builds
// on Linux only): selecting an entry (its eleven values) beside one read of
// the whole file, saving an entry beside one write of the whole file, and
// sealing 1 MB in each sealed form; then selecting and saving on the same
// register kept in the strong form, opening it in each form and one key
// derivation, which is what a strong start-up costs beyond a legacy one.
// Prints the figures and whether each target holds: selecting at most 3
// times one read, saving at most 2 times one write, in either form. A
// measurement, not a test: a missed target does not fail it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_register.h"
#include "platform/file_services.h"
#include "store/record_store.h"
#include "text/gbk_literal.h"
#include "vault/strong_vault.h"
#include "vault/vault_format.h"

namespace molvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr auto kRoundTime = std::chrono::milliseconds(300);
constexpr std::size_t kSealedSize = 1 << 20;

// The time one call of `operation` takes, in milliseconds: the median over
// several rounds of the mean of a round, each round calling it for at least
// kRoundTime and at least 3 times.
double MillisecondsPerCall(const std::function<void()>& operation) {
  std::vector<double> means;
  for (int round = 0; round < kRounds; ++round) {
    int calls = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    while (calls < 3 || elapsed < kRoundTime) {
      operation();
      ++calls;
      elapsed = Clock::now() - start;
    }
    means.push_back(std::chrono::duration<double, std::milli>(elapsed).count() / calls);
  }
  std::nth_element(means.begin(), means.begin() + kRounds / 2, means.end());
  return means[kRounds / 2];
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "store timing: %s failed\n", what);
  std::exit(1);
}

void PrintTime(const char* what, double milliseconds) {
  std::printf("%-36s %10.3f ms\n", what, milliseconds);
}

void PrintRatio(const char* what, double milliseconds, double base, double target) {
  const double ratio = milliseconds / base;
  std::printf("%-36s %10.3f ms  %6.2fx  target at most %.0fx: %s\n", what, milliseconds, ratio,
              target, ratio <= target ? "holds" : "MISSED");
}

void Run() {
  const RegisterFiles files;
  std::printf("Store timing on the %s system: %d entries, %zu bytes\n", MOLVANE_TIMING_SYSTEM,
              kEntries, files.bytes().size());

  const double read = MillisecondsPerCall([&] {
    if (ReadFileBytes(files.read_path()).size() != files.bytes().size()) Fail("ReadFileBytes");
  });
  int index = 0;
  const double select = MillisecondsPerCall([&] {
    const std::string title = Title(index);
    for (const std::string_view key : kFieldKeys) {
      if (ReadValue(files.read_path(), title, key).empty()) Fail("ReadValue");
    }
    index = (index + 7919) % kEntries;
  });
  const double write = MillisecondsPerCall([&] {
    if (!WriteFileBytes(files.scratch_path(), files.bytes())) Fail("WriteFileBytes");
  });
  bool second_variant = false;
  const double save = MillisecondsPerCall([&] {
    second_variant = !second_variant;
    if (!WriteEntry(files.write_path(), Title(index), Values(index, second_variant ? "b" : "a"))) {
      Fail("WriteEntry");
    }
    index = (index + 7919) % kEntries;
  });

  const std::string plain = files.bytes().substr(0, kSealedSize);
  const std::string password = u8"口令"_gbk;
  const double seal_legacy = MillisecondsPerCall([&] {
    if (SealVaultAs(VaultFormat::kLegacy, plain, password).empty()) Fail("the legacy seal");
  });
  const double seal_strong = MillisecondsPerCall([&] {
    if (SealVaultAs(VaultFormat::kStrong, plain, password).empty()) Fail("the strong seal");
  });

  if (!files.HoldStrongCopy(password)) Fail("holding the strong register");
  const double select_strong = MillisecondsPerCall([&] {
    const std::string title = Title(index);
    for (const std::string_view key : kFieldKeys) {
      if (ReadValue(files.strong_path(), title, key).empty()) Fail("ReadValue, strong");
    }
    index = (index + 7919) % kEntries;
  });
  const double save_strong = MillisecondsPerCall([&] {
    second_variant = !second_variant;
    if (!WriteEntry(files.strong_path(), Title(index),
                    Values(index, second_variant ? "b" : "a"))) {
      Fail("WriteEntry, strong");
    }
    index = (index + 7919) % kEntries;
  });
  const double derive = MillisecondsPerCall([&] {
    if (!FreshStrongKey(password)) Fail("the key derivation");
  });
  const std::unique_ptr<const StrongKey> key = FreshStrongKey(password);
  if (!key) Fail("the key derivation");
  std::string sealed_register;
  const double seal_under_key = MillisecondsPerCall([&] {
    if (!SealStrongVaultUnder(files.bytes(), *key, sealed_register)) Fail("the seal under a key");
  });
  const auto open_time = [&](VaultFormat form) {
    const std::string sealed = SealVaultAs(form, files.bytes(), password);
    return MillisecondsPerCall([&] {
      if (!OpenAnyVault(sealed, password)) Fail("opening the register");
    });
  };
  const double open_legacy = open_time(VaultFormat::kLegacy);
  const double open_strong = open_time(VaultFormat::kStrong);

  PrintTime("ReadFileBytes (whole register)", read);
  PrintRatio("select an entry (11 ReadValue)", select, read, 3);
  PrintTime("WriteFileBytes (whole register)", write);
  PrintRatio("save an entry (WriteEntry)", save, write, 2);
  PrintTime("seal 1 MB, legacy form", seal_legacy);
  PrintTime("seal 1 MB, strong form", seal_strong);
  PrintRatio("select an entry, strong register", select_strong, read, 3);
  PrintRatio("save an entry, strong register", save_strong, write, 2);
  PrintTime("seal the register under its key", seal_under_key);
  PrintTime("open the register, legacy form", open_legacy);
  PrintTime("open the register, strong form", open_strong);
  PrintTime("one key derivation", derive);
}

}  // namespace
}  // namespace molvane::bench

int main() {
  molvane::bench::Run();
  return 0;
}
