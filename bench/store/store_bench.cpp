// The record store on a register of 10,000 entries (about 3 MB), each
// operation beside the whole-file read or write it is measured against.
// Ratios to read: SelectEntry / ReadFileBytes and ListTitles / ReadFileBytes
// (target at most 3), WriteEntry / WriteFileBytes (target at most 2). The
// same on the register kept in the strong form: SelectEntry/strong as
// SelectEntry/plain, WriteEntry/strong at most 2 WriteFileBytes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_register.h"
#include "platform/file_services.h"
#include "store/record_store.h"
#include "text/gbk_literal.h"

namespace molvane {
namespace {

using bench::kEntries;
using bench::Title;
using bench::Values;

const bench::RegisterFiles& TheRegister() {
  static const bench::RegisterFiles the_register;
  return the_register;
}

enum Form { kPlain, kStrong };

// The path of the register in the given form; the strong one is sealed and
// held at the first call.
std::string RegisterIn(Form form, const std::string& plain_path) {
  if (form == kPlain) return plain_path;
  static const bool held = TheRegister().HoldStrongCopy(u8"基准口令"_gbk);
  if (!held) std::abort();
  return TheRegister().strong_path();
}

void BM_ReadFileBytes(benchmark::State& state) {
  const std::string path = TheRegister().read_path();
  for (auto _ : state) benchmark::DoNotOptimize(ReadFileBytes(path));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(TheRegister().bytes().size()));
}
BENCHMARK(BM_ReadFileBytes);

// What selecting an entry costs: its eleven values.
void BM_SelectEntry(benchmark::State& state) {
  const std::string path = RegisterIn(Form(state.range(0)), TheRegister().read_path());
  int index = 0;
  for (auto _ : state) {
    const std::string title = Title(index);
    for (const std::string_view key : kFieldKeys)
      benchmark::DoNotOptimize(ReadValue(path, title, key));
    index = (index + 7919) % kEntries;
  }
}
BENCHMARK(BM_SelectEntry)->ArgName("strong")->Arg(kPlain)->Arg(kStrong);

void BM_ListTitles(benchmark::State& state) {
  const std::string path = TheRegister().read_path();
  for (auto _ : state) {
    const auto titles = ListTitles(path);
    if (titles.size() != kEntries) state.SkipWithError("wrong number of titles");
    benchmark::DoNotOptimize(titles.data());
  }
}
BENCHMARK(BM_ListTitles);

// The first read after the file changed: the file is read and parsed again.
void BM_SelectEntryAfterChange(benchmark::State& state) {
  const bench::RegisterFiles& the_register = TheRegister();
  const std::string path = the_register.scratch_path();
  std::string bytes = the_register.bytes();
  int index = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bytes[bytes.size() - 3] = static_cast<char>('a' + index % 2);
    if (!WriteFileBytes(path, bytes)) state.SkipWithError("write failed");
    state.ResumeTiming();
    const std::string title = Title(index);
    for (const std::string_view key : kFieldKeys)
      benchmark::DoNotOptimize(ReadValue(path, title, key));
    ++index;
  }
}
BENCHMARK(BM_SelectEntryAfterChange)->Unit(benchmark::kMillisecond);

void BM_WriteFileBytes(benchmark::State& state) {
  const bench::RegisterFiles& the_register = TheRegister();
  const std::string path = the_register.scratch_path();
  for (auto _ : state) {
    if (!WriteFileBytes(path, the_register.bytes())) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteFileBytes)->Unit(benchmark::kMillisecond);

// A save of an existing entry: all eleven values change, in one replacement.
void BM_WriteEntry(benchmark::State& state) {
  const std::string path = RegisterIn(Form(state.range(0)), TheRegister().write_path());
  int index = 0;
  bool second_variant = false;
  for (auto _ : state) {
    second_variant = !second_variant;
    if (!WriteEntry(path, Title(index), Values(index, second_variant ? "b" : "a"))) {
      state.SkipWithError("write failed");
    }
    index = (index + 7919) % kEntries;
  }
}
BENCHMARK(BM_WriteEntry)->ArgName("strong")->Arg(kPlain)->Arg(kStrong)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace molvane
