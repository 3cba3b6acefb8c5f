#include "bench_register.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/file_services.h"
#include "platform/temp_dir.h"
#include "register/strong_register_source.h"
#include "text/gbk_literal.h"

namespace molvane::bench {

std::string Title(int index) { return u8"站点"_gbk + std::to_string(index); }

EntryValues Values(int index, std::string_view variant) {
  const std::string n = std::to_string(index);
  const std::string v(variant);
  return {"https://www.site" + n + ".example.com/login?from=" + v,
          "user" + n,
          "Pw-" + n + "-xyz!" + v,
          "1380000" + n,
          "user" + n + "@mail.example.com",
          "192.168." + std::to_string(index % 256) + "." + std::to_string(index / 256),
          "user" + n + "@mail.example.com",
          "1380000" + n,
          u8"北京市海淀区中关村大街"_gbk,
          u8"2024年1月2日 12:34:56"_gbk,
          u8"第一行备注\\r\\n第二行备注，"_gbk + v};
}

RegisterFiles::RegisterFiles() : folder_(std::make_unique<testing::TempDir>()) {
  for (int i = 0; i < kEntries; ++i) {
    bytes_.append("[").append(Title(i)).append("]\r\n");
    const EntryValues values = Values(i, "a");
    for (std::size_t k = 0; k < values.size(); ++k) {
      bytes_.append(kFieldKeys[k]).append("=").append(values[k]).append("\r\n");
    }
  }
  for (const std::string& file : {read_path(), write_path(), scratch_path()}) {
    if (!WriteFileBytes(file, bytes_)) std::abort();
  }
  // File stamps are trusted only once the file has been still for longer
  // than the file system's clock tick; until then every call compares the
  // bytes. Measure the register at rest, as the user meets it.
  std::this_thread::sleep_for(std::chrono::seconds(3));
}

RegisterFiles::~RegisterFiles() = default;

std::string RegisterFiles::read_path() const { return *folder_ / "RegInfo.dat"; }
std::string RegisterFiles::write_path() const { return *folder_ / "Written.dat"; }
std::string RegisterFiles::scratch_path() const { return *folder_ / "Scratch.dat"; }
std::string RegisterFiles::strong_path() const { return *folder_ / "Strong.dat"; }

bool RegisterFiles::HoldStrongCopy(std::string_view password) const {
  return SealAndHoldStrong(strong_path(), bytes_, password, OwnerOnly());
}

}  // namespace molvane::bench
