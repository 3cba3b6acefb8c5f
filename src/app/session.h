#pragma once
// The process-wide records and the services the handlers reach the outside
// world through. StartProgram creates one App for the whole run; handlers
// get it by reference and keep no state of their own.

#include <functional>
#include <string>
#include <utility>

#include "platform/file_services.h"
#include "platform/register_lock.h"
#include "register/sealed_register.h"
#include "toolkit/toolkit.h"
#include "vault/secret_bytes.h"

namespace molvane {

struct AppSession {
  std::string DataFilePath;   // "RegInfo.dat" in the register's folder; fixed once set
  SecretBytes VaultPassword;  // empty until a prompt sets it; wiped when it goes
  // How the seal at exit keeps the register: the sealed form it was opened
  // in (the legacy form for a register the program creates) and the
  // permissions the sealed file had at start-up (the owner's alone when the
  // register was new or found plain).
  SealedForm Sealed;
  // The lock of the register, taken by the unlock and held to the end of
  // the process, so that no second program works on the same file.
  RegisterLock Lock;
};

// The search position of find and find next.
struct FindState {
  bool Active = false;  // a search has found something and may be continued
  int NextIndex = 0;    // list index at which find next resumes
  std::string Pattern;  // the text of the last find that hit
};

// What the handlers need from the operating system, replaceable in tests.
struct Services {
  // Folder of the register, no trailing separator: the executable's own for
  // a portable copy, the user's data folder for an installed one.
  std::string register_directory;
  std::function<double()> now;                      // current local time as an automation date
  // Hands a web address to the browser; callers check that it is set.
  std::function<void(const std::string&)> open_address;
  std::string ip_lookup_url;  // address of the public IP lookup page
};

struct App {
  // Spelled out so that `App app{toolkit, services}` compiles warning-free.
  App(toolkit::Toolkit& tk, Services svc) : toolkit(tk), services(std::move(svc)) {}

  toolkit::Toolkit& toolkit;
  Services services;
  AppSession session;
  FindState find;
  toolkit::Window* main_window = nullptr;  // set while the main window exists
};

}  // namespace molvane
