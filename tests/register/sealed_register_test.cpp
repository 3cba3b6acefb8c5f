#include "register/sealed_register.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "byte_strings.h"
#include "platform/temp_dir.h"
#include "store/record_store.h"
#include "store/sealed_backups.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

using namespace std::chrono_literals;
using testing::CountEntries;
using testing::TempDir;

constexpr std::string_view kPlain = "[a]\r\nk=1\r\n";

class SealedRegisterTest : public ::testing::Test {
 protected:
  [[nodiscard]] std::string Sealed(std::string_view plain, std::string_view password,
                                   VaultFormat format = VaultFormat::kLegacy) const {
    return SealVaultAs(format, plain, password);
  }
  // What the file at the path opens to under `password`; "<sealed no more>" when it does not open.
  [[nodiscard]] std::string OpenedUnder(std::string_view password) const {
    SecretBytes plain;
    VaultFormat format{};
    if (OpenRegisterBytes(ReadFileBytes(path_), password, plain, format) !=
        RegisterContent::kSealed) {
      return "<sealed no more>";
    }
    return plain.get();
  }

  TempDir dir_;
  const std::string path_ = dir_ / "RegInfo.dat";
};

// A program holds the register, plain while it runs; a clean-up tool
// deletes the lock file and a second program comes in. The first one never
// writes over what the second did, and leaves the seal to it.
TEST_F(SealedRegisterTest, ADeletedLockFileNeverLetsTwoProgramsBuryTheRegister) {
  RegisterLock first = LockRegisterFile(path_, 0ms);
  ASSERT_TRUE(first.Held());
  ASSERT_TRUE(WritePlainRegister(path_, kPlain));
  if (!RemoveFile(LockPathFor(path_))) {
    // Where a held lock file cannot be deleted (Windows), nobody else gets in.
    EXPECT_TRUE(LockedOut(LockRegisterFile(path_, 0ms)));
    return;
  }
  RegisterLock second = LockRegisterFile(path_, 0ms);
  ASSERT_TRUE(second.Held()) << "a new lock file is a new lock";
  EXPECT_FALSE(first.Confirm()) << "the first program still thinks it holds the register";

  ASSERT_TRUE(SealRegisterInPlace(path_, "second", {}, second));
  const std::string sealed_by_second = ReadFileBytes(path_);
  EXPECT_FALSE(WriteValue(path_, "b", "k", "2")) << "a save wrote over the other program's file";
  EXPECT_TRUE(SealRegisterInPlace(path_, "first", {}, first));
  EXPECT_EQ(ReadFileBytes(path_), sealed_by_second);
  EXPECT_EQ(OpenedUnder("second"), kPlain);
}

// With nobody else in, a deleted lock file is made again and locked anew.
TEST_F(SealedRegisterTest, ADeletedLockFileIsTakenAgain) {
  RegisterLock lock = LockRegisterFile(path_, 0ms);
  ASSERT_TRUE(lock.Held());
  if (!RemoveFile(LockPathFor(path_))) GTEST_SKIP() << "a held lock file cannot be deleted here";
  EXPECT_TRUE(lock.Confirm());
  EXPECT_GE(FileSizeOf(LockPathFor(path_)), 0);
  EXPECT_TRUE(LockedOut(LockRegisterFile(path_, 0ms)));
}

// A program that has just closed may still be sealing: a start waits for it.
TEST_F(SealedRegisterTest, AStartWaitsAMomentForALockAboutToGo) {
  RegisterLock closing = RegisterLock::Take(path_);
  ASSERT_TRUE(closing.Held());
  EXPECT_EQ(LockRegisterFile(path_, 0ms).State(), LockState::kHeldElsewhere);
  std::thread sealer([&closing] {
    std::this_thread::sleep_for(300ms);
    closing = RegisterLock();
  });
  const auto began = std::chrono::steady_clock::now();
  const RegisterLock started = LockRegisterFile(path_);
  sealer.join();
  EXPECT_TRUE(started.Held());
  EXPECT_GE(std::chrono::steady_clock::now() - began, 250ms);
}

// Leftovers of killed runs: a save's and a backup's temporaries, a staged
// backup. They go once the lock is held, and never while another program
// holds it, whose write may be under way.
TEST_F(SealedRegisterTest, LeftoversGoOnlyWithTheLockHeld) {
  const std::vector<std::string> leftovers = {
      dir_ / ".RegInfo.dat.molvane-a1B2c3", dir_ / ".RegInfo.dat.bak1.molvane-Zz9yX8",
      dir_ / ".RegInfo.dat.bak3.molvane-000000", StagedBackupPath(path_)};
  for (const std::string& leftover : leftovers) ASSERT_TRUE(WriteFileBytes(leftover, "x"));
  ASSERT_TRUE(WriteFileBytes(path_, Sealed(kPlain, "pw")));
  {
    const RegisterLock other = RegisterLock::Take(path_);
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(RemoveLeftovers(path_, RegisterLock()), 0);
    EXPECT_TRUE(LockedOut(LockRegisterFile(path_, 0ms)));
    for (const std::string& leftover : leftovers) EXPECT_GE(FileSizeOf(leftover), 0) << leftover;
  }
  EXPECT_TRUE(LockRegisterFile(path_, 0ms).Held());
  EXPECT_EQ(CountEntries(dir_.path()), 2u) << "the register and its lock file";
}

TEST_F(SealedRegisterTest, ReadingRefusesWhatCannotBeARegister) {
  SecretBytes bytes;
  RegisterLead lead;
  EXPECT_EQ(ReadRegisterFile(path_, bytes), ReadFault::kMissing);
  EXPECT_EQ(ReadRegisterLead(path_, lead), ReadFault::kMissing);
  ASSERT_TRUE(WriteFileBytes(path_, ""));
  EXPECT_EQ(ReadRegisterFile(path_, bytes), ReadFault::kEmpty);
  EXPECT_EQ(ReadRegisterLead(path_, lead), ReadFault::kEmpty);

  // A sparse file: beyond the limit it is refused without a byte read.
  std::filesystem::resize_file(testing::FsPath(path_),
                               static_cast<std::uintmax_t>(kLargestRegisterFile) + 1);
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadRegisterFile(path_, bytes), ReadFault::kTooLarge);
  EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
  EXPECT_TRUE(bytes.get().empty());
  EXPECT_EQ(ReadRegisterLead(path_, lead), ReadFault::kTooLarge);
  EXPECT_TRUE(lead.bytes.get().empty());

  ASSERT_TRUE(WriteFileBytes(path_, kPlain));
  EXPECT_EQ(ReadRegisterFile(path_, bytes), ReadFault::kNone);
  EXPECT_EQ(bytes.get(), kPlain);
  EXPECT_EQ(ReadRegisterLead(path_, lead), ReadFault::kNone);
  EXPECT_EQ(lead.bytes.get(), kPlain);
  EXPECT_EQ(lead.size, static_cast<long long>(kPlain.size()));
}

// Only what no password opens is refused on the start of the file; a
// sealed register under its password, a strong header under any, and a
// plain register of any length go on to be read whole.
TEST_F(SealedRegisterTest, TheStartOfAFileRefusesOnlyWhatCannotOpen) {
  std::string long_plain;
  while (long_plain.size() <= 2 * kRegisterLeadSize) long_plain += kPlain;
  std::string zero_at_start = long_plain;
  zero_at_start[kPlain.size() + 2] = '\0';
  // Sparse files of 900 MB: zeros, and zeros behind a legacy length header.
  constexpr long long kSparse = 900'000'032;
  struct Case {
    const char* name;
    std::string start;  // what the file holds; a sparse one is made as long as `size`
    long long size;
    std::string_view password;
    bool might_hold;
  };
  const Case cases[] = {
      {"LegacyRightPassword", Sealed(kPlain, "pw"), 0, "pw", true},
      {"LegacyWrongPassword", Sealed(kPlain, "pw"), 0, "other", false},
      {"StrongWrongPassword", Sealed(kPlain, "pw", VaultFormat::kStrong), 0, "other", true},
      {"Plain", std::string(kPlain), 0, "pw", true},
      {"PlainLongerThanTheStart", long_plain, 0, "pw", true},
      {"ZeroByteInTheStart", zero_at_start, 0, "pw", false},
      {"ShortWithoutALineEnd", "[a]\r\nk=1", 0, "pw", false},
      {"SparseZeros", "", kSparse, "pw", false},
      {"SparseLegacyRightPassword", test::LegacyFileStart(kSparse, "pw"), kSparse, "pw", true},
      {"SparseLegacyWrongPassword", test::LegacyFileStart(kSparse, "pw"), kSparse, "other", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileBytes(path_, c.start));
    if (c.size != 0) {
      std::filesystem::resize_file(testing::FsPath(path_), static_cast<std::uintmax_t>(c.size));
    }
    RegisterLead lead;
    ASSERT_EQ(ReadRegisterLead(path_, lead), ReadFault::kNone);
    EXPECT_LE(lead.bytes.get().size(), kRegisterLeadSize);
    EXPECT_EQ(MightHoldRegister(lead, c.password), c.might_hold);
    // What is refused on its start is nothing that the whole file opens to
    // (a sparse file is never read whole).
    if (c.size == 0 && !c.might_hold) {
      SecretBytes plain;
      VaultFormat format{};
      EXPECT_EQ(OpenRegisterBytes(c.start, c.password, plain, format), RegisterContent::kNeither);
    }
  }
}

TEST_F(SealedRegisterTest, OpensEitherFormAndTellsAPlainRegister) {
  struct Case {
    std::string stored;
    RegisterContent content;
    VaultFormat format;
  };
  const Case cases[] = {
      {Sealed(kPlain, "pw"), RegisterContent::kSealed, VaultFormat::kLegacy},
      {Sealed(kPlain, "pw", VaultFormat::kStrong), RegisterContent::kSealed, VaultFormat::kStrong},
      {std::string(kPlain), RegisterContent::kPlain, VaultFormat::kLegacy},
      {Sealed(kPlain, "other"), RegisterContent::kNeither, VaultFormat::kLegacy},
      // What a failed or refused read gives: never a plain leftover to seal over the file.
      {"", RegisterContent::kNeither, VaultFormat::kLegacy},
  };
  for (const Case& c : cases) {
    SecretBytes plain;
    VaultFormat format = VaultFormat::kLegacy;
    EXPECT_EQ(OpenRegisterBytes(c.stored, "pw", plain, format), c.content);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(plain.get(), c.content == RegisterContent::kSealed ? kPlain : "");
  }
}

// A new plain text takes the register's place sealed in the kept form; the
// file it replaces becomes the newest backup.
TEST_F(SealedRegisterTest, AReplacementKeepsTheFormAndTheOldFileAsABackup) {
  const std::string old_sealed = Sealed(kPlain, "pw", VaultFormat::kStrong);
  ASSERT_TRUE(WriteFileBytes(path_, old_sealed));
  const SealedForm form{VaultFormat::kStrong, OwnerOnly()};
  ASSERT_EQ(ReplaceSealedRegister(path_, old_sealed, "[b]\r\nk=2\r\n", "new", form),
            ReplaceFault::kNone);
  SecretBytes plain;
  VaultFormat format{};
  EXPECT_EQ(OpenRegisterBytes(ReadFileBytes(path_), "new", plain, format),
            RegisterContent::kSealed);
  EXPECT_EQ(plain.get(), "[b]\r\nk=2\r\n");
  EXPECT_EQ(format, VaultFormat::kStrong);
  EXPECT_EQ(ReadFileBytes(BackupPath(path_, 1)), old_sealed);
}

// The seal at exit writes three times before it gives up.
int failed_writes = 0;
int writes_to_fail = 0;
bool FailingWrite(std::string_view path, std::string_view bytes,
                  std::optional<FilePermissions> permissions) {
  if (failed_writes < writes_to_fail) {
    ++failed_writes;
    return false;
  }
  return WriteFileBytes(path, bytes, permissions);
}

TEST_F(SealedRegisterTest, TheSealAtExitTriesThreeWrites) {
  for (const int failing : {2, 3}) {
    ASSERT_TRUE(WriteFileBytes(path_, kPlain));
    failed_writes = 0;
    writes_to_fail = failing;
    RegisterLock lock;
    const bool sealed =
        SealRegisterInPlace(path_, "pw", {}, lock, {.read = ReadFileBytes, .write = FailingWrite});
    EXPECT_EQ(sealed, failing < kSealWriteAttempts) << failing << " failing writes";
    EXPECT_EQ(failed_writes, failing);
    EXPECT_EQ(OpenedUnder("pw"), sealed ? std::string(kPlain) : "<sealed no more>");
  }
  EXPECT_EQ(kSealWriteAttempts, 3);
}

// The register is replaced from outside while the program runs: saves stop,
// and at exit only a plain register is sealed; anything else stays as it is.
TEST_F(SealedRegisterTest, AFileReplacedFromOutsideIsNeverWrittenOver) {
  struct Case {
    std::string replacement;
    bool sealed_at_exit;
  };
  const Case cases[] = {
      {Sealed("[elsewhere]\r\nk=1\r\n", "theirs"), false},
      {"[elsewhere]\r\nk=1\r\n", true},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ / (c.sealed_at_exit ? "plain.dat" : "sealed.dat");
    RegisterLock lock = LockRegisterFile(path, 0ms);
    ASSERT_TRUE(WritePlainRegister(path, kPlain));
    ASSERT_TRUE(WriteValue(path, "a", "k", "2"));
    testing::OverwriteInPlace(path, c.replacement);

    EXPECT_FALSE(WriteValue(path, "a", "k", "3"));
    EXPECT_EQ(ReadFileBytes(path), c.replacement);
    ASSERT_TRUE(SealRegisterInPlace(path, "pw", {}, lock));
    if (c.sealed_at_exit) {
      SecretBytes plain;
      VaultFormat format{};
      EXPECT_EQ(OpenRegisterBytes(ReadFileBytes(path), "pw", plain, format),
                RegisterContent::kSealed);
      EXPECT_EQ(plain.get(), c.replacement);
    } else {
      EXPECT_EQ(ReadFileBytes(path), c.replacement);
    }
  }
}

}  // namespace
}  // namespace molvane
