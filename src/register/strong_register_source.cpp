#include "register/strong_register_source.h"

#include <utility>

#include "register/sealed_register.h"
#include "store/own_writes.h"
#include "store/plain_register.h"
#include "store/profile_cache.h"
#include "vault/vault_format.h"
#include "vault/wipe.h"

namespace molvane {

namespace {

// A document of `plain` whose bytes are wiped when its last holder lets go
// of it.
std::shared_ptr<ProfileDocument> WipedWhenReleased(std::string plain) {
  return {new ProfileDocument(std::move(plain)), [](ProfileDocument* document) {
            std::string released = document->Reset(std::string());
            WipeString(released);
            delete document;
          }};
}

// The plain text of what another program left at a register's path: a
// register in either sealed form under the run's key or password, or a
// plain one. Nothing for anything else.
std::optional<SecretBytes> OpenChangedFile(std::string_view bytes, const StrongKey& key,
                                           std::string_view password) {
  if (std::optional<std::string> plain = OpenStrongVaultUnder(bytes, key)) {
    return std::optional<SecretBytes>(std::in_place, std::move(*plain));
  }
  if (std::optional<OpenedVault> opened = OpenAnyVault(bytes, password)) {
    return std::optional<SecretBytes>(std::in_place, std::move(opened->plain));
  }
  if (IsPlainRegister(bytes)) return std::optional<SecretBytes>(std::in_place, std::string(bytes));
  return std::nullopt;
}

}  // namespace

StrongRegisterSource::StrongRegisterSource(std::string path, std::string_view plain,
                                           std::unique_ptr<const StrongKey> key,
                                           std::string_view password, FilePermissions permissions)
    : path_(std::move(path)),
      key_(std::move(key)),
      password_(std::string(password)),
      permissions_(std::move(permissions)),
      held_(WipedWhenReleased(std::string(plain))) {}

std::shared_ptr<const ProfileDocument> StrongRegisterSource::Load() {
  if (!ChangedOutside(path_)) return held_;
  return LoadChangedFile();
}

std::shared_ptr<const ProfileDocument> StrongRegisterSource::LoadChangedFile() {
  const std::optional<FileStamp> stamp = StampOf(path_);
  if (outside_.document && outside_.stamp == stamp) return outside_.document;
  outside_ = {};
  if (!stamp) {
    outside_ = {stamp, std::make_shared<const ProfileDocument>(std::string())};
    return outside_.document;
  }
  const SecretBytes bytes(ReadFileBytes(path_));
  // A file that changes again while it is read is read at the next call.
  if (StampOf(path_) != stamp || bytes.get().size() != static_cast<std::size_t>(stamp->size)) {
    return nullptr;
  }
  const std::optional<SecretBytes> plain = OpenChangedFile(bytes.get(), *key_, password_.get());
  if (!plain) return nullptr;
  outside_ = {stamp, WipedWhenReleased(std::string(plain->get()))};
  return outside_.document;
}

bool StrongRegisterSource::Replace(std::string_view plain) {
  // Another program's file is not written over (the window says so).
  if (ChangedOutside(path_)) return false;
  if (!SealStrongVaultUnder(plain, *key_, sealed_) ||
      !WriteFileBytes(path_, sealed_, permissions_)) {
    return false;
  }
  RememberOwnWrite(path_);
  Hold(plain);
  return true;
}

void StrongRegisterSource::Hold(std::string_view plain) {
  std::string bytes = TakeBlock();
  bytes.assign(plain);
  std::shared_ptr<ProfileDocument> document = previous_ && previous_.use_count() == 1
                                                  ? std::move(previous_)
                                                  : WipedWhenReleased(std::string());
  // The text differs from the held one in the entry just saved: the rest
  // of the held document's parse is taken over.
  std::string released = document->ResetLike(std::move(bytes), *held_);
  WipeBytes(released.data(), released.size());
  GiveBackBlock(std::move(released));
  previous_ = std::exchange(held_, std::move(document));
}

void HoldStrongRegister(std::string_view path, std::string_view plain,
                        std::unique_ptr<const StrongKey> key, std::string_view password,
                        FilePermissions permissions) {
  RememberOwnWrite(path);
  UseRegisterSource(path, std::make_unique<StrongRegisterSource>(
                              std::string(path), plain, std::move(key), password,
                              std::move(permissions)));
}

bool SealAndHoldStrong(std::string_view path, std::string_view plain, std::string_view password,
                       FilePermissions permissions) {
  std::unique_ptr<const StrongKey> key = FreshStrongKey(password);
  std::string sealed;
  if (!key || !SealStrongVaultUnder(plain, *key, sealed) ||
      !WriteChecked(path, sealed, permissions)) {
    return false;
  }
  HoldStrongRegister(path, plain, std::move(key), password, std::move(permissions));
  return true;
}

bool HeldStrong(std::string_view path) {
  return dynamic_cast<StrongRegisterSource*>(RegisterSourceFor(path)) != nullptr;
}

}  // namespace molvane
