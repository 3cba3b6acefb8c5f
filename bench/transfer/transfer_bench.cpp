// Importing 100,000 records into a register of 1,000 entries, the whole way
// an import goes in memory: reading and mapping the CSV, adding the entries
// by name, sealing the result once. Exporting the result to both formats.
// Each step should take time in proportion to the bytes (a few seconds at
// most for the whole import); a step that grows faster shows here first.

#include <benchmark/benchmark.h>

#include <string>

#include "text/gbk_codec.h"
#include "text/gbk_literal.h"
#include "transfer/csv_writer.h"
#include "transfer/import_source.h"
#include "transfer/register_export.h"
#include "transfer/register_import.h"
#include "vault/vault_cipher.h"

namespace molvane {
namespace {

constexpr int kRecords = 100000;
constexpr int kRegisterEntries = 1000;

// A KeePassXC export of `count` entries, a few of them in the register already.
std::string KeePassCsv(int count) {
  CsvWriter csv;
  csv.AddRecord(std::vector<std::string>{"Group", "Title", "Username", "Password", "URL", "Notes",
                                         "TOTP", "Icon", "Last Modified", "Created"});
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    csv.AddRecord(std::vector<std::string>{
        GbkToUtf8(u8"Root/网站/常用"_gbk), GbkToUtf8(u8"站点"_gbk) + n, "user" + n, "Pw,\"" + n + "\"!",
        "https://www.site" + n + ".example.com/login", GbkToUtf8(u8"第一行备注\r\n第二行备注"_gbk), "",
        "0", "2024-01-02T12:34:56Z", "2023-05-06T07:08:09Z"});
  }
  return csv.Text();
}

std::string StartingRegister() {
  std::vector<ImportedEntry> entries(kRegisterEntries);
  for (int i = 0; i < kRegisterEntries; ++i) {
    entries[static_cast<std::size_t>(i)].title = u8"站点"_gbk + std::to_string(i * 97);
    entries[static_cast<std::size_t>(i)].values = {"w", "a", "p", u8"无"_gbk, u8"无"_gbk, u8"未知"_gbk,
                                                   u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"无"_gbk};
  }
  return AddEntries("", entries, TakenTitle::kSkip).plain;
}

const std::string& Csv() {
  static const std::string csv = KeePassCsv(kRecords);
  return csv;
}

void BM_ReadImportSource(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadImportSource(Csv()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Csv().size()));
}
BENCHMARK(BM_ReadImportSource)->Unit(benchmark::kMillisecond);

void BM_AddEntries(benchmark::State& state) {
  const ImportSource source = ReadImportSource(Csv());
  const std::string plain = StartingRegister();
  for (auto _ : state) {
    benchmark::DoNotOptimize(AddEntries(plain, source.entries, TakenTitle::kRename));
  }
}
BENCHMARK(BM_AddEntries)->Unit(benchmark::kMillisecond);

// What `molvane-vault import` does between reading the file and writing the register.
void BM_WholeImport(benchmark::State& state) {
  const std::string plain = StartingRegister();
  for (auto _ : state) {
    const ImportSource source = ReadImportSource(Csv());
    const ImportOutcome outcome = AddEntries(plain, source.entries, TakenTitle::kRename);
    benchmark::DoNotOptimize(SealVault(outcome.plain, u8"口令"_gbk));
  }
  state.counters["records"] = kRecords;
}
BENCHMARK(BM_WholeImport)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
  const ImportSource source = ReadImportSource(Csv());
  const std::string plain = AddEntries(StartingRegister(), source.entries, TakenTitle::kRename).plain;
  const bool as_xml = state.range(0) == 1;
  for (auto _ : state) {
    const std::vector<RegisterEntry> entries = EntriesIn(plain);
    if (as_xml) {
      benchmark::DoNotOptimize(ExportKeePassXml(entries, RandomUuid));
    } else {
      benchmark::DoNotOptimize(ExportCsv(entries));
    }
  }
  state.SetLabel(as_xml ? "keepass-xml" : "csv");
}
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace molvane
