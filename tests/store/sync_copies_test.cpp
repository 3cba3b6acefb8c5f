#include "store/sync_copies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace molvane {
namespace {

// How the common sync clients name their copy of a file when two computers
// changed it between two syncs, from the clients' own documentation:
// Dropbox help, "What's a conflicted copy?" (the editor's name, "conflicted
// copy" and the date); Nextcloud and ownCloud desktop manuals, "Conflicts"
// ("mydata (conflicted copy 2018-04-10 093612).txt"; ownCloud 2.4 and older
// "mydata_conflict-20180410-093612.txt"); Syncthing docs, "Conflicting
// Changes" ("<name>.sync-conflict-<date>-<time>-<modifiedBy>.<ext>");
// OneDrive, "keep both" (the computer's name appended with a hyphen);
// Google Drive and Windows' own copies ("name (1).ext").
// clang-format off
struct NameCase { const char* name; bool copy; };
const NameCase kNames[] = {
    {"RegInfo (Ann's conflicted copy 2024-05-01).dat",          true},
    {"RegInfo (Ann's conflicted copy 2024-05-01 (1)).dat",      true},
    {"RegInfo (LAPTOP's conflicted copy 2024-05-01).dat",       true},
    {"RegInfo (Case Conflict).dat",                             true},
    {"RegInfo (conflicted copy 2024-05-01 093612).dat",         true},
    {"RegInfo (conflicted copy Ann 2024-05-01 093612).dat",     true},
    {"RegInfo_conflict-20240501-093612.dat",                    true},
    {"RegInfo-LAPTOP.dat",                                      true},
    {"RegInfo-DESKTOP-4F2K9Q1-2.dat",                           true},
    {"RegInfo.sync-conflict-20240501-093612-ABCDEFG.dat",       true},
    {"RegInfo (1).dat",                                         true},
    {"RegInfo (12).dat",                                        true},
    {"reginfo (1).DAT",                                         true},  // names in any case
    {"REGINFO-laptop.Dat",                                      true},
    {"RegInfo (\xE5\xBC\xA0\xE4\xB8\x89 \xE7\x9A\x84\xE5\x86\xB2\xE7\xAA\x81\xE5\x89\xAF\xE6\x9C\xAC 2024-05-01).dat", true},
    // The register itself, the program's own files beside it, and look-alikes.
    {"RegInfo.dat",                                             false},
    {"reginfo.dat",                                             false},
    {"RegInfo.dat.bak1",                                        false},
    {"RegInfo.dat.lock",                                        false},
    {".RegInfo.dat.molvane-a1B2c3",                             false},
    {"RegInfo.dat (conflicted copy 2024-05-01).bak1",           false},
    {"RegInfo-.dat",                                            false},
    {"RegInfo ().dat",                                          false},
    {"RegInfo (copy).dat",                                      false},
    {"RegInfo (1).txt",                                         false},
    {"RegInfo (1)",                                             false},
    {"RegInfoOld.dat",                                          false},
    {"MyRegInfo (1).dat",                                       false},
    {"Other (conflicted copy 2024-05-01).dat",                  false},
    {"RegInfo (1) .dat",                                        false},
};
// clang-format on

TEST(SyncCopies, TheClientsNamesAreCopiesAndNothingElseIs) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSyncCopyOf(c.name, "RegInfo.dat"), c.copy);
  }
}

TEST(SyncCopies, TheRegistersNameGivesStemAndExtension) {
  EXPECT_TRUE(IsSyncCopyOf("vault (1).ini", "vault.ini"));
  EXPECT_FALSE(IsSyncCopyOf("RegInfo (1).dat", "vault.ini"));
  EXPECT_TRUE(IsSyncCopyOf("vault (1)", "vault"));
}

void Touch(const std::string& path) {
  std::ofstream(testing::FsPath(path), std::ios::binary) << "x";
}

TEST(SyncCopies, AFoldersCopiesAreItsFilesSortedByName) {
  testing::TempDir folder;
  for (const char* name :
       {"RegInfo.dat", "RegInfo-LAPTOP.dat", "RegInfo (1).dat", "notes.txt", "RegInfo.dat.bak1"}) {
    Touch(folder / name);
  }
  std::filesystem::create_directory(testing::FsPath(folder / "RegInfo (2).dat"));
  const std::optional<std::vector<std::string>> copies = SyncCopiesIn(folder.path(), "RegInfo.dat");
  ASSERT_TRUE(copies.has_value());
  EXPECT_EQ(*copies, (std::vector<std::string>{"RegInfo (1).dat", "RegInfo-LAPTOP.dat"}));
  // A folder given with its separator at the end is the same folder.
  EXPECT_EQ(SyncCopiesIn(folder.path() + "/", "RegInfo.dat"), copies);
}

TEST(SyncCopies, AFolderThatCannotBeReadGivesNothing) {
  testing::TempDir folder;
  Touch(folder / "RegInfo (1).dat");
  EXPECT_EQ(SyncCopiesIn(folder / "missing", "RegInfo.dat"), std::nullopt);
  EXPECT_EQ(SyncCopiesIn(folder / "RegInfo (1).dat", "RegInfo.dat"), std::nullopt);
  EXPECT_EQ(SyncCopiesIn(folder.path(), "RegInfo.dat"),
            (std::vector<std::string>{"RegInfo (1).dat"}));
}

}  // namespace
}  // namespace molvane
