// The host machine's DOS services: files under a drive mapping, names that
// DOS can see, drives with their own current directories, stamps and find.
#include "machine/host/host_machine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "machine/headless/scenario.h"
#include "machine/machine.h"

namespace {

using headless::Scenario;

// What a program run in a scenario found; the programs are plain functions.
struct Findings {
  // Each test numbers its own slots; they are checked after the run, outside the program.
  bool ok[16];
  uint16_t words[8];
  std::string text[8];
};
// The programs are lambdas without captures, turned into plain function pointers by the leading
// "+", so a global is their way to hand results back.
Findings found;

// Call it before each run. It sets every flag to false and every text to empty, so a step that was
// never reached cannot pass on an earlier test's result, and texts built with += start from
// nothing.
void Reset() { found = Findings{}; }

// Runs inside a program and returns up to 256 bytes of the file. A file that does not open gives
// "<unopened>", which keeps it apart from an empty file.
std::string ReadWhole(const char* name) {
  machine::Block block;
  // Sizes are in paragraphs of 16 bytes, so 16 of them hold exactly the 256 bytes read below.
  machine::AllocateBlock(16, &block);
  machine::Handle handle;
  if (!machine::OpenFile(name, &handle)) return "<unopened>";
  uint16_t done = 0;
  machine::ReadFile(handle, block, 0, 256, &done);
  machine::CloseFile(handle);
  // Sized by the count actually read, so the text compares equal without any padding.
  std::string bytes(done, '\0');
  machine::LoadBlock(block, 0, bytes.data(), done);
  return bytes;
}

TEST(HostMachine, OpensFilesByTheirDosNamesInAnyCase) {
  Scenario drive;
  drive.WriteFile("Docs/ReadMe.txt", "hello");
  // This file exists on the host, but its base is longer than 8 characters, so no DOS name leads
  // to it and the open below must fail.
  drive.WriteFile("Docs/long-file-name.txt", "x");
  Reset();
  drive.Run(+[] {
    found.text[0] = ReadWhole("\\DOCS\\README.TXT");
    found.text[1] = ReadWhole("docs/readme.txt");
    found.text[2] = ReadWhole("\\DOCS\\LONG-FILE-NAME.TXT");
    machine::Handle handle;
    found.ok[0] = machine::OpenFile("\\DOCS", &handle);  // a directory is no file
    machine::Exit(0);
  });
  EXPECT_EQ(found.text[0], "hello");
  EXPECT_EQ(found.text[1], "hello");
  EXPECT_EQ(found.text[2], "<unopened>");
  EXPECT_FALSE(found.ok[0]);
}

TEST(HostMachine, NoPathLeavesTheDrivesFolder) {
  Scenario scenario;
  // Drive C: is the folder DRIVE; its parent holds a file no DOS path may reach.
  scenario.WriteFile("SECRET.TXT", "outside");
  scenario.WriteFile("DRIVE/INSIDE.TXT", "inside");
  // From here C: is the subfolder, while WriteFile and HostPath above worked from the scenario's
  // own folder. SECRET.TXT thus lies one level above the root of C:.
  scenario.MapDrive('C', scenario.HostPath("DRIVE"));
  Reset();
  scenario.Run(+[] {
    // The ".." is dropped at the root, so this asks for \SECRET.TXT inside DRIVE, where there is
    // none.
    found.text[0] = ReadWhole("..\\SECRET.TXT");
    found.text[1] = ReadWhole("\\..\\..\\SECRET.TXT");
    found.text[2] = ReadWhole("..\\..\\INSIDE.TXT");
    // Climbing above the root is no error: the call succeeds and the directory stays the root. The
    // path is reported without its leading backslash, so the root reads as "".
    found.ok[0] = machine::ChangeDirectory("..\\..");
    char path[64];
    machine::GetCurrentDirectory(path);
    found.text[3] = path;
    machine::Exit(0);
  });
  EXPECT_EQ(found.text[0], "<unopened>");
  EXPECT_EQ(found.text[1], "<unopened>");
  EXPECT_EQ(found.text[2], "inside");  // ".." stops at the root of C:
  EXPECT_TRUE(found.ok[0]);
  EXPECT_EQ(found.text[3], "");
}

TEST(HostMachine, CreateTruncatesRenameRefusesAnExistingTarget) {
  Scenario drive;
  drive.WriteFile("OLD.TXT", "old contents");
  drive.WriteFile("KEEP.TXT", "keep");
  Reset();
  drive.Run(+[] {
    machine::Block block;
    machine::AllocateBlock(1, &block);
    machine::StoreBlock(block, 0, "new", 3);
    machine::Handle handle;
    // The lower-case name must reach the existing OLD.TXT and empty it. Without the truncation,
    // writing 3 bytes over "old contents" would leave "new contents", which the check of NEW.TXT
    // at the end would catch.
    found.ok[0] = machine::CreateFile("old.txt", &handle);
    uint16_t done = 0;
    found.ok[1] = machine::WriteFile(handle, block, 0, 3, &done);
    found.words[0] = done;
    machine::CloseFile(handle);
    // The refusal must leave both files in place: the next rename still needs OLD.TXT, and the
    // first delete below still needs KEEP.TXT.
    found.ok[2] = machine::RenameFile("OLD.TXT", "KEEP.TXT");
    found.ok[3] = machine::RenameFile("OLD.TXT", "NEW.TXT");
    // Creating a file does not create the directory it is to lie in.
    found.ok[4] = machine::CreateFile("\\NO\\SUCH.TXT", &handle);
    found.ok[5] = machine::DeleteFile("KEEP.TXT");
    // The same name again: the file is gone by now, so the second delete must report failure.
    found.ok[6] = machine::DeleteFile("KEEP.TXT");
    machine::Exit(0);
  });
  EXPECT_TRUE(found.ok[0] && found.ok[1]);
  EXPECT_EQ(found.words[0], 3);
  EXPECT_FALSE(found.ok[2]);
  EXPECT_TRUE(found.ok[3]);
  EXPECT_FALSE(found.ok[4]);
  EXPECT_TRUE(found.ok[5]);
  EXPECT_FALSE(found.ok[6]);
  EXPECT_EQ(drive.ReadFile("NEW.TXT"), "new");
  EXPECT_FALSE(drive.Exists("KEEP.TXT"));
  EXPECT_FALSE(drive.Exists("OLD.TXT"));
}

// DOS refuses to delete or empty a read-only file, and find shows its
// attribute. The owner's write bit decides, also for root, whom access()
// would let write anything; so does the read-only bit kept with the hidden
// and system bits (as Samba keeps it for its clients).
TEST(HostMachine, ReadOnlyFilesAreKept) {
  Scenario drive;
  drive.WriteFile("LOCKED.TXT", "locked");
  drive.WriteFile("KEPT.TXT", "kept");
  drive.WriteFile("OPEN.TXT", "open");
  // Takes away the owner's write bit, so this file is protected by its mode alone.
  chmod(drive.HostPath("LOCKED.TXT").c_str(), 0444);
  // 0x21 is the DOS read-only bit (0x01) with the archive bit (0x20). The mode of KEPT.TXT is left
  // alone, so only the stored attribute protects it. Where the host's file system cannot store it,
  // the test is skipped.
  if (!host::KeepDosAttributes(drive.HostPath("KEPT.TXT"), 0x21))
    GTEST_SKIP() << "no user extended attributes on " << drive.Root();
  Reset();
  drive.Run(+[] {
    machine::Handle handle;
    machine::FindData data;
    // Each file takes a group of four slots, of which three are used: delete, create and find.
    // LOCKED.TXT fills 0 to 2 and KEPT.TXT 4 to 6; slot 8 is for OPEN.TXT.
    for (int i = 0; i < 2; ++i) {
      const char* name = i == 0 ? "LOCKED.TXT" : "KEPT.TXT";
      found.ok[4 * i] = machine::DeleteFile(name);
      found.ok[4 * i + 1] = machine::CreateFile(name, &handle);
      // Attribute 0 must still find the file: the read-only bit does not hide an entry from a
      // search.
      found.ok[4 * i + 2] = machine::FindFirst(name, 0, &data);
      found.words[i] = data.attribute;
    }
    // The counterpart: an ordinary file in the same folder can be deleted, so the refusals above
    // come from the protection and not from the folder.
    found.ok[8] = machine::DeleteFile("OPEN.TXT");
    machine::Exit(0);
  });
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(found.ok[4 * i]) << i;
    EXPECT_FALSE(found.ok[4 * i + 1]) << i;
    EXPECT_TRUE(found.ok[4 * i + 2]) << i;
    EXPECT_EQ(found.words[i] & machine::AttributeReadOnly, machine::AttributeReadOnly) << i;
  }
  EXPECT_TRUE(found.ok[8]);
  // A refused create must also not have emptied the file on its way to failing.
  EXPECT_EQ(drive.ReadFile("LOCKED.TXT"), "locked");
  EXPECT_EQ(drive.ReadFile("KEPT.TXT"), "kept");
  EXPECT_FALSE(drive.Exists("OPEN.TXT"));
}

TEST(HostMachine, SeekMovesTheFilePointerFromEachOrigin) {
  Scenario drive;
  drive.WriteFile("DATA.BIN", "0123456789");
  Reset();
  drive.Run(+[] {
    machine::Handle handle;
    machine::OpenFile("DATA.BIN", &handle);
    // A value no seek here yields, so a call that leaves the position unwritten shows up.
    uint32_t position = 99;
    // Origin 2 counts from the end, 0 from the start and 1 from the current position. Offset 0
    // from the end gives the file's size, 10.
    found.ok[0] = machine::SeekFile(handle, 2, 0, &position);
    found.words[0] = static_cast<uint16_t>(position);
    found.ok[1] = machine::SeekFile(handle, 0, 3, &position);
    // Moves on from the 3 set just before: 3 + 4 = 7.
    found.ok[2] = machine::SeekFile(handle, 1, 4, &position);
    found.words[1] = static_cast<uint16_t>(position);
    // Offsets are signed: 10 - 2 = 8, which leaves "89" for the read below although it asks for 16
    // bytes.
    found.ok[3] = machine::SeekFile(handle, 2, -2, &position);
    found.words[2] = static_cast<uint16_t>(position);
    machine::Block block;
    machine::AllocateBlock(1, &block);
    uint16_t done = 0;
    machine::ReadFile(handle, block, 0, 16, &done);
    found.text[0] = std::string(done, ' ');
    machine::LoadBlock(block, 0, found.text[0].data(), done);
    found.ok[4] = machine::SeekFile(handle, 0, -1, &position);  // before the start
    found.ok[5] = machine::SeekFile(handle, 3, 0, &position);   // no such origin
    machine::CloseFile(handle);
    found.ok[6] = machine::SeekFile(handle, 0, 0, &position);  // a closed handle
    machine::Exit(0);
  });
  EXPECT_TRUE(found.ok[0] && found.ok[1] && found.ok[2] && found.ok[3]);
  EXPECT_EQ(found.words[0], 10);
  EXPECT_EQ(found.words[1], 7);
  EXPECT_EQ(found.words[2], 8);
  EXPECT_EQ(found.text[0], "89");
  EXPECT_FALSE(found.ok[4]);
  EXPECT_FALSE(found.ok[5]);
  EXPECT_FALSE(found.ok[6]);
}

TEST(HostMachine, FileStampsAreDosWordsInLocalTime) {
  Scenario drive;
  drive.WriteFile("A.TXT", "a");
  drive.WriteFile("B.TXT", "b");
  drive.SetStamp("A.TXT", 1994, 5, 31, 6, 22, 40);
  Reset();
  drive.Run(+[] {
    machine::Handle handle;
    machine::OpenFile("A.TXT", &handle);
    found.ok[0] = machine::GetFileStamp(handle, &found.words[0], &found.words[1]);
    machine::CloseFile(handle);
    machine::OpenFile("B.TXT", &handle);
    // Puts the date and time read from A.TXT on B.TXT, which is then closed and opened again, so
    // the words compared are those that outlast the handle.
    found.ok[1] = machine::SetFileStamp(handle, found.words[0], found.words[1]);
    machine::CloseFile(handle);
    machine::OpenFile("B.TXT", &handle);
    machine::GetFileStamp(handle, &found.words[2], &found.words[3]);
    machine::CloseFile(handle);
    machine::Exit(0);
  });
  EXPECT_TRUE(found.ok[0] && found.ok[1]);
  // The date word holds the years since 1980 in its top bits, then month and day: 1994 - 1980 =
  // 14.
  EXPECT_EQ(found.words[0], (14 << 9) | (5 << 5) | 31);
  // The time word counts seconds in steps of two, so 40 is stored as 20. An odd second could not
  // come back exactly.
  EXPECT_EQ(found.words[1], (6 << 11) | (22 << 5) | 20);
  EXPECT_EQ(found.words[2], found.words[0]);
  EXPECT_EQ(found.words[3], found.words[1]);
}

TEST(HostMachine, FindFirstWithAttributeZeroFindsPlainFilesOnly) {
  Scenario drive;
  drive.WriteFile("valid1.ref", "1");
  drive.WriteFile("VALID2.REF", "2");
  drive.WriteFile("VALID-long-name.REF", "x");
  drive.WriteFile("OTHER.REF", "3");
  // Its name matches the pattern, so only the attribute of 0 keeps it out of the first search.
  drive.MakeDirectory("VALIDDIR.REF");
  Reset();
  drive.Run(+[] {
    machine::FindData data;
    // The program ends by a jump: it keeps no objects with destructors.
    for (bool more = machine::FindFirst("VALID*.REF", 0, &data); more;
         more = machine::FindNext(&data)) {
      found.text[0] += data.name;
      found.text[0] += " ";
    }
    found.ok[0] = machine::FindFirst("\\NOWHERE\\*.*", 0, &data);
    // The same directory is found once the directory attribute is asked for; the pattern needs no
    // wildcard.
    found.ok[1] = machine::FindFirst("VALIDDIR.REF", machine::AttributeDirectory, &data);
    machine::Exit(0);
  });
  EXPECT_NE(found.text[0].find("VALID1.REF "), std::string::npos);
  EXPECT_NE(found.text[0].find("VALID2.REF "), std::string::npos);
  // The order of the entries is left open, so each name is looked for by itself. The total length,
  // 11 + 11 = 22, then shows that nothing else was listed.
  EXPECT_EQ(found.text[0].size(), std::string("VALID1.REF VALID2.REF ").size()) << found.text[0];
  EXPECT_FALSE(found.ok[0]);
  EXPECT_TRUE(found.ok[1]);
}

TEST(HostMachine, EachDriveKeepsItsCurrentDirectory) {
  Scenario drive;
  drive.MakeDirectory("WORK");
  std::string d_folder = drive.Root() + "-d";
  drive.MapDrive('D', d_folder);
  // mkdir makes one level only, so D:'s own folder has to exist before this line.
  mkdir((d_folder + "/TOOLS").c_str(), 0755);
  Reset();
  drive.Run(+[] {
    char path[64];
    found.ok[0] = machine::ChangeDirectory("D:\\TOOLS");  // D:'s directory, C: stays current
    found.words[0] = machine::GetCurrentDrive();
    // No drive letter, so this changes the directory of C:, the current drive.
    machine::ChangeDirectory("WORK");
    // Drives are numbered from 0 for A:, so 3 is D: and 2 is C:.
    machine::SelectDrive(3);
    found.words[1] = machine::GetCurrentDrive();
    machine::GetCurrentDirectory(path);
    found.text[0] = path;
    machine::SelectDrive(2);
    machine::GetCurrentDirectory(path);
    found.text[1] = path;
    machine::SelectDrive(25);  // Z: is not mapped
    // Selecting an unmapped drive must leave the current one as it was, so 2 is expected again.
    found.words[2] = machine::GetCurrentDrive();
    machine::Exit(0);
  });
  EXPECT_TRUE(found.ok[0]);
  EXPECT_EQ(found.words[0], 2);
  EXPECT_EQ(found.words[1], 3);
  EXPECT_EQ(found.text[0], "TOOLS");
  EXPECT_EQ(found.text[1], "WORK");
  EXPECT_EQ(found.words[2], 2);
}

TEST(HostMachine, ReadsDeliverWholeCountsUntilTheEnd) {
  Scenario drive;
  // More than a 16-bit count can express, so the file cannot be read in one call: 60000 bytes,
  // then the remaining 10000, then 0 at the end.
  drive.WriteFile("DATA.BIN", std::string(70000, 'x'));
  Reset();
  drive.Run(+[] {
    machine::Block block;
    // 4096 paragraphs are 64 KB, enough for the 60000 bytes of each read.
    machine::AllocateBlock(4096, &block);
    machine::Handle handle;
    machine::OpenFile("DATA.BIN", &handle);
    uint16_t done = 0;
    machine::ReadFile(handle, block, 0, 60000, &done);
    found.words[0] = done;
    machine::ReadFile(handle, block, 0, 60000, &done);
    found.words[1] = done;
    machine::ReadFile(handle, block, 0, 60000, &done);
    found.words[2] = done;
    machine::CloseFile(handle);
    found.ok[0] = machine::CloseFile(handle);  // a closed handle is no handle
    machine::Exit(0);
  });
  EXPECT_EQ(found.words[0], 60000);
  EXPECT_EQ(found.words[1], 10000);
  EXPECT_EQ(found.words[2], 0);
  EXPECT_FALSE(found.ok[0]);
}

TEST(HeadlessFaults, FailTheNthCallForANamedFile) {
  Scenario drive;
  drive.WriteFile("A.TXT", std::string(100, 'a'));
  drive.WriteFile("B.TXT", "b");
  // Only the second read of A.TXT is to fail; the first and the third must work.
  drive.Fail({headless::Service::ReadFile, 2, "A.TXT"});
  drive.Fail({headless::Service::OpenFile, 0, "B.TXT"});
  // The last number is how many bytes the write still takes: 2 of the 10 asked for.
  drive.Fail({headless::Service::WriteFile, 1, "", 2});
  Reset();
  headless::RunResult result = drive.Run(+[] {
    machine::Block block;
    machine::AllocateBlock(16, &block);
    machine::Handle handle;
    uint16_t done;
    machine::OpenFile("A.TXT", &handle);
    found.ok[0] = machine::ReadFile(handle, block, 0, 10, &done);
    found.ok[1] = machine::ReadFile(handle, block, 0, 10, &done);
    found.ok[2] = machine::ReadFile(handle, block, 0, 10, &done);
    machine::CloseFile(handle);
    found.ok[3] = machine::OpenFile("B.TXT", &handle);
    machine::CreateFile("C.TXT", &handle);
    // The block still holds the "a"s read from A.TXT, which is why C.TXT ends up as "aa".
    found.ok[4] = machine::WriteFile(handle, block, 0, 10, &done);
    found.words[0] = done;
    machine::CloseFile(handle);
    machine::Exit(0);
  });
  EXPECT_TRUE(found.ok[0]);
  EXPECT_FALSE(found.ok[1]);
  EXPECT_TRUE(found.ok[2]);
  EXPECT_FALSE(found.ok[3]);
  EXPECT_TRUE(found.ok[4]);  // a full disk: a short count, no error
  EXPECT_EQ(found.words[0], 2);
  EXPECT_EQ(drive.ReadFile("C.TXT"), "aa");
  EXPECT_EQ(result.faults_triggered, 3);
  EXPECT_EQ(result.open_handles, 0);
}

TEST(HeadlessRun, RunningOutOfKeysEndsTheProgram) {
  Scenario drive;
  drive.Keys("a{Enter}");
  headless::RunResult result = drive.Run(+[] {
    // The loop never ends by itself. The third ReadKey finds no key left and does not return, so
    // the run stops there and found keeps the values of the second key, Enter: character 0x0D,
    // scan code 0x1C.
    for (;;) {
      uint8_t character, scan;
      machine::ReadKey(&character, &scan);
      found.words[0] = character;
      found.words[1] = scan;
    }
  });
  EXPECT_TRUE(result.out_of_keys);
  EXPECT_FALSE(result.exited);
  // One screen for each of the three calls: for "a", for Enter and for the one that finds no key.
  EXPECT_EQ(result.screens.size(), 3u);
  EXPECT_EQ(found.words[0], 0x0D);
  EXPECT_EQ(found.words[1], 0x1C);
}

// DOS tells a program its current directory in 64 bytes, so the start
// directory that SIGWARD records, and returns to after every feature, must
// fit them: a working directory deeper than that starts at the deepest
// folder above it that fits.
TEST(HostMachine, TheStartDirectoryFitsTheCurrentDirectoryOfDos) {
  Scenario drive;
  std::string deep = drive.Root();
  std::string fitting;
  for (int level = 1; level <= 8; ++level) {
    std::string name = "FOLDER0" + std::to_string(level);
    deep += "/" + name;
    // Each level adds 9 characters, a backslash and 8 letters: 7 * 9 = 63, which with the closing
    // zero fills the 64 bytes. The eighth level would need 72.
    if (level <= 7) fitting += "\\" + name;  // 63 characters with the seventh
  }
  std::filesystem::create_directories(deep);
  // The working directory and the environment belong to the whole process. Both are put back
  // before the result is asserted, since a failed ASSERT leaves the test at once and would pass
  // them on to later tests.
  std::string before = std::filesystem::current_path();
  ASSERT_EQ(chdir(deep.c_str()), 0);
  setenv("DOS_DRIVE_C", drive.Root().c_str(), 1);
  host::HostMachineConfig config;
  std::string error;
  bool configured = host::ConfigFromEnvironment({}, &config, &error);
  unsetenv("DOS_DRIVE_C");
  ASSERT_EQ(chdir(before.c_str()), 0);
  ASSERT_TRUE(configured) << error;
  EXPECT_EQ(config.start_drive, 2);
  // Unlike the path a program gets from GetCurrentDirectory, this one starts with a backslash.
  EXPECT_EQ(config.start_directory, fitting);
}

}  // namespace
