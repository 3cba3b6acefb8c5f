#include "support/program_fixture.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "text/gbk_literal.h"
#include "ui/main_window_bindings.h"
#include "ui/main_window_form.h"
#include "vault/vault_cipher.h"

namespace molvane::testing {

ProgramFixture::ProgramFixture() : app(toolkit, {}) { app.services = TestServices(); }

void ProgramFixture::WriteRegister(std::string_view bytes) const {
  std::ofstream(FsPath(RegisterPath()), std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ProgramFixture::WriteSealedRegister(std::string_view plain) {
  WriteRegister(SealVault(plain, kRegisterPassword));
  toolkit.QueueInput(std::string(kRegisterPassword));
}

std::string ProgramFixture::ReadRegister() const {
  std::ifstream in(FsPath(RegisterPath()), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ProgramFixture::Messages() const {
  std::vector<std::string> messages;
  for (const toolkit::ShownDialog& shown : toolkit.Dialogs()) {
    if (shown.kind == toolkit::ShownDialog::Kind::Message) messages.push_back(shown.text);
  }
  return messages;
}

Services ProgramFixture::TestServices() {
  Services services;
  services.register_directory = directory_.path();
  services.now = [this] { return now; };
  services.open_address = [this](const std::string& address) {
    opened_addresses.push_back(address);
  };
  return services;
}

toolkit::HeadlessWindow* ProgramFixture::LoadMainWindow() {
  return static_cast<toolkit::HeadlessWindow*>(toolkit.Load(kMainWindowForm, BindMainWindow(app)));
}

bool SaveNewEntry(toolkit::HeadlessWindow& window, const std::string& title) {
  if (!window.Click(u8"按钮_新建项"_gbk)) return false;
  const std::pair<const char*, std::string> typed[] = {
      {u8"编辑框_标题"_gbk, title},
      {u8"编辑框_网址"_gbk, "site.example"},
      {u8"编辑框_账号"_gbk, "carol"},
      {u8"编辑框_密码"_gbk, "secret"},
  };
  for (const auto& [box, text] : typed) {
    window.EditState(box).SelectAll();
    if (!window.Type(box, text)) return false;
  }
  return window.Click(u8"按钮_编辑项"_gbk);
}

std::string PlainRegister(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    text += u8"[项目"_gbk + n + "]\r\n";
    text += u8"网址=https://site"_gbk + n + u8".example/\r\n账号=user"_gbk + n + u8"\r\n密码=pw"_gbk + n + "\r\n";
    text += u8"手机=无\r\n邮箱=无\r\n注册IP=未知\r\n注册邮箱=无\r\n注册手机=无\r\n"_gbk;
    text += u8"注册地点=未知\r\n注册时间=未知\r\n备注信息=无\r\n"_gbk;
  }
  return text;
}

}  // namespace molvane::testing
