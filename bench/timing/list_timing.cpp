// How long the main window takes to list a 100,000-entry register on the
// backend of this build (FLTK on Linux, Win32 on Windows), taken with the
// clock alone so that it can be taken under Wine too: reading the titles,
// and loading the window whose list is filled with them, as the program
// does after the password prompt. Needs a display. A measurement, not a
// test; scripts/timing-side-by-side.sh sets its figures beside those of
// the other system.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_register.h"
#include "platform/file_services.h"
#include "platform/temp_dir.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"
#include "ui/main_window_form.h"
#include "ui/main_window_names.h"

namespace molvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListedEntries = 100'000;
constexpr int kRounds = 5;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "list timing: %s failed\n", what);
  std::exit(1);
}

std::string RegisterBytes() {
  std::string bytes;
  for (int i = 0; i < kListedEntries; ++i) {
    bytes.append("[").append(Title(i)).append("]\r\n");
    const EntryValues values = Values(i, "a");
    for (std::size_t k = 0; k < values.size(); ++k) {
      bytes.append(kFieldKeys[k]).append("=").append(values[k]).append("\r\n");
    }
  }
  return bytes;
}

void Run() {
  // Two copies read in turn: the store keeps the last file it read, and
  // the program reads a register it has just unlocked.
  const testing::TempDir folder;
  const std::string paths[] = {folder / "RegInfo.dat", folder / "Copy.dat"};
  const std::string bytes = RegisterBytes();
  for (const std::string& path : paths) {
    if (!WriteFileBytes(path, bytes)) Fail("WriteFileBytes");
  }
  std::printf("List timing on the %s system: %d entries, %zu bytes\n", MOLVANE_TIMING_SYSTEM,
              kListedEntries, bytes.size());

  const std::unique_ptr<toolkit::Toolkit> toolkit = toolkit::MakeToolkit();
  std::vector<double> reads;
  std::vector<double> fills;
  std::vector<double> totals;
  for (int round = 0; round < kRounds; ++round) {
    const std::string& path = paths[round % 2];
    const Clock::time_point start = Clock::now();
    toolkit::Bindings bindings;
    bindings.push_back({"", toolkit::EventKind::Created, [&](const toolkit::Event& event) {
                          const Clock::time_point read_start = Clock::now();
                          const std::vector<std::string> titles = ListTitles(path);
                          reads.push_back(MillisecondsSince(read_start));
                          const Clock::time_point fill_start = Clock::now();
                          toolkit::ListBox& list = event.window.List(kTitleList);
                          list.AddItems(titles);
                          fills.push_back(MillisecondsSince(fill_start));
                          if (list.Count() != kListedEntries) Fail("listing every title");
                        }});
    toolkit::Window* window = toolkit->Load(kMainWindowForm, std::move(bindings));
    if (window == nullptr) Fail("loading the window");
    totals.push_back(MillisecondsSince(start));
    window->Close();
    toolkit->RunEventLoop();
  }

  std::printf("%-36s %10.3f ms\n", "read the titles (ListTitles)", Median(reads));
  std::printf("%-36s %10.3f ms\n", "fill the list (AddItems)", Median(fills));
  std::printf("%-36s %10.3f ms\n", "window listing every title", Median(totals));
}

}  // namespace
}  // namespace molvane::bench

int main() {
  molvane::bench::Run();
  return 0;
}
