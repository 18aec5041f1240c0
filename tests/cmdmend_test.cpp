// CMDMEND end to end in the headless machine: the banner and its key, the
// messages and where they land, the end of the program, and the files on
// disk after every outcome of the repair.
#include "cmdmend/cmdmend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "machine/headless/scenario.h"

namespace {

using headless::Fault;
using headless::RunResult;
using headless::Scenario;
using headless::Service;

constexpr size_t kChunk = 65440;
constexpr size_t kBlock = 262144;

// Bytes that hold no 8Bh, so that no place to patch appears by chance.
std::string Filler(size_t length, unsigned seed = 7) {
  std::mt19937 random(seed);
  std::string bytes(length, '\0');
  for (char& byte : bytes) {
    uint8_t value = static_cast<uint8_t>(random());
    byte = static_cast<char>(value == 0x8B ? 0x8A : value);
  }
  return bytes;
}

// The subdirectory search as it stands in COMMAND.COM, with the byte at
// offset 15 that must be 10h.
std::string Place(char test_byte = 0x10) {
  return std::string("\x8B\xD4\xB9\x10\x00\xB4\x4E\xCD\x21\x72\x2C\xE8\x34\x12\x90", 15) +
         test_byte;
}

std::string Plant(std::string image, size_t at, const std::string& bytes) {
  image.replace(at, bytes.size(), bytes);
  return image;
}

std::string Patched(std::string image, size_t at) {
  image[at + 3] = 0x16;
  image[at + 15] = 0x16;
  return image;
}

// Every outcome ends the program the same way: exit code 0, the cursor on
// row 15 below the messages, no file left open.
void ExpectEnded(const RunResult& result) {
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.last.CursorRow(), 15) << result.last.Dump();
  EXPECT_EQ(result.last.CursorColumn(), 0);
  EXPECT_EQ(result.open_handles, 0);
}

const char* const kSuccessRows[] = {
    "\"COMMAND.COM\" was fixed. Original is \"COMMAND.BAK\".  Usually two or more",
    "\"COMMAND.COM\" files exist in the hard drive/disk. All must be \"Fixed\" (be",
    "identical) in order to avoid a system halt due to an \"invalid Command.com\"",
    "caused by \"COMMAND.COM\" mis-match.  After all are fixed, RESTART your",
    "computer.  See \"CMDMEND.DOC\" for details.",
};

TEST(CmdmendScreens, BannerWaitsWithTheCursorOnRow15) {
  Scenario drive;
  drive.Keys("{Esc}");
  RunResult result = drive.Run(CmdmendMain);
  ASSERT_EQ(result.screens.size(), 1u);
  const headless::Screen& banner = result.screens[0];
  const std::string title = " CmdMend V1.1009 ";
  EXPECT_EQ(banner.Row(0).substr(0, title.size() + 1), title + " ");
  EXPECT_EQ(banner.AttributeOf(0, 0, title.size()), 0x2F);
  EXPECT_EQ(banner.Attribute(0, title.size()), 0x07);
  const size_t credit = banner.Text(0).size() - title.size() - 1;
  EXPECT_GT(credit, 0u);
  EXPECT_EQ(banner.AttributeOf(0, title.size() + 1, credit), 0x0C);
  EXPECT_EQ(banner.Text(1), "");
  const char* const explanation[] = {
      " A BUG in MS-Dos`s \"COMMAND.COM\" prevents you from finding files in hidden",
      "sub-directorys using the command (without quotes) \"DIR/S ....\". This utility",
      "fixes the BUG.  Note: It does with Dos 6.0 to 7.1 versions.  I don`t know if",
      "it will on older or newer Dos versions.  See \"CMDMEND.DOC\" for details.",
  };
  for (int row = 2; row <= 5; ++row) {
    std::string text = explanation[row - 2];
    EXPECT_EQ(banner.Text(row), text);
    EXPECT_EQ(banner.AttributeOf(row, 0, text.size()), 0x0E) << row;
  }
  EXPECT_EQ(banner.Text(6), "Esc EXITS or any other key proceeds.");
  EXPECT_EQ(banner.AttributeOf(6, 0, 3), 0x0F);
  EXPECT_EQ(banner.AttributeOf(6, 3, 33), 0x03);
  // The rest of the screen is blank in 07h.
  EXPECT_EQ(banner.AttributeOf(6, 36, 44), 0x07);
  for (int row = 7; row < 25; ++row) {
    EXPECT_EQ(banner.Text(row), "") << row;
    EXPECT_EQ(banner.AttributeOf(row, 0, 80), 0x07) << row;
  }
  EXPECT_EQ(banner.CursorRow(), 15);
  EXPECT_EQ(banner.CursorColumn(), 0);
}

// Esc is told by its scan code: a key with scan code 01h ends the program
// whatever its character; COMMAND.COM is not even opened.
TEST(CmdmendScreens, EscAtTheBannerOpensNothing) {
  for (const char* keys : {"{Esc}", "{00:01}"}) {
    Scenario drive;
    drive.WriteFile("COMMAND.COM", Plant(Filler(1000), 100, Place()));
    drive.Keys(keys).Fail({Service::OpenFile, 0, ""});
    RunResult result = drive.Run(CmdmendMain);
    ExpectEnded(result);
    EXPECT_EQ(result.faults_triggered, 0) << keys;
    EXPECT_EQ(result.bells, 0);
    EXPECT_EQ(result.last.Text(6), "Esc EXITS or any other key proceeds.");
    EXPECT_EQ(result.last.Text(8), "");
  }
}

TEST(CmdmendScreens, EveryOtherKeyStartsTheRepair) {
  for (const char* keys : {"x", "X", "{Enter}", "{Space}", "{F1}", "{Down}", "{1B:1A}"}) {
    Scenario drive;
    drive.Keys(keys);
    RunResult result = drive.Run(CmdmendMain);
    ExpectEnded(result);
    ASSERT_EQ(result.screens.size(), 1u) << keys;  // one key read, no more
    const std::string message = "<<< \"COMMAND.COM\" NOT present >>>";
    EXPECT_EQ(result.last.Text(8), message) << keys;
    EXPECT_EQ(result.last.AttributeOf(8, 0, message.size()), 0x0C);
    EXPECT_EQ(result.last.Text(7), "");
    EXPECT_EQ(result.last.Text(0).substr(0, 17), " CmdMend V1.1009 ");  // the banner stays
    EXPECT_EQ(result.bells, 1);
  }
}

TEST(CmdmendScreens, SuccessTextFillsRows8To12) {
  Scenario drive;
  drive.WriteFile("COMMAND.COM", Plant(Filler(3000), 1000, Place()));
  drive.Keys("y");
  RunResult result = drive.Run(CmdmendMain);
  ExpectEnded(result);
  EXPECT_EQ(result.bells, 0);
  const size_t lengths[] = {72, 73, 74, 69, 41};
  for (int line = 0; line < 5; ++line) {
    EXPECT_EQ(result.last.Text(8 + line), kSuccessRows[line]);
    EXPECT_EQ(result.last.Text(8 + line).size(), lengths[line]);
  }
  const std::string fourth = kSuccessRows[3];
  size_t restart = fourth.find(" RESTART");
  EXPECT_EQ(result.last.AttributeOf(8, 0, 72), 0x0A);
  EXPECT_EQ(result.last.AttributeOf(11, 0, restart), 0x0A);
  EXPECT_EQ(result.last.AttributeOf(11, restart, 8), 0x0F);
  EXPECT_EQ(result.last.AttributeOf(11, restart + 8, 5), 0x0A);
  EXPECT_EQ(result.last.AttributeOf(12, 0, 41), 0x0A);
  EXPECT_EQ(result.last.Text(13), "");
  EXPECT_EQ(result.last.Text(14), "");
}

// Without the image block the message lands on row 2 over the screen as it
// was, and no key is read.
TEST(CmdmendScreens, NoMemoryEndsBeforeTheBanner) {
  Scenario drive;
  drive.Keys("x").Fail({Service::AllocateBlock, 1, ""});
  RunResult result = drive.Run(CmdmendMain);
  ExpectEnded(result);
  EXPECT_TRUE(result.screens.empty());
  const std::string message = "<<< NOT ENOUGH MEMORY! >>>";
  EXPECT_EQ(result.last.Text(2), message);
  EXPECT_EQ(result.last.AttributeOf(2, 0, message.size()), 0x0C);
  EXPECT_EQ(result.last.Text(0), "");
  EXPECT_EQ(result.bells, 1);
}

// The files on disk after every outcome. Each case starts from the same
// drive: COMMAND.COM of two chunks with one place, an old COMMAND.BAK and a
// stale COMMAND.$$$.
TEST(CmdmendRepair, FilesOnDiskAfterEveryOutcome) {
  const size_t at = 70000;
  const std::string original = Plant(Filler(100000), at, Place());
  const std::string patched = Patched(original, at);
  const std::string old_backup = "old backup";
  const std::string stale_copy = "stale copy";
  const std::optional<std::string> absent;
  const char* const kReadError = "<<< Read Error occurred >>>";
  const char* const kWriteError = "<<< Write Error (Open Write or Writing) >>>";
  const char* const kRenameError = "<<< ReNaming file Error! >>>";
  struct Case {
    const char* name;
    std::optional<std::string> command;  // COMMAND.COM before the run
    std::vector<Fault> faults;
    bool read_only_backup;
    int message_row;  // 8 after the banner, 14 after the success text; 0 none
    std::string message;
    std::optional<std::string> command_after, copy_after, backup_after;
  };
  const std::vector<Case> cases = {
      {"not present",
       absent,
       {},
       false,
       8,
       "<<< \"COMMAND.COM\" NOT present >>>",
       absent,
       stale_copy,
       old_backup},
      {"first read fails",
       original,
       {{Service::ReadFile, 1, "COMMAND.COM"}},
       false,
       8,
       kReadError,
       original,
       stale_copy,
       old_backup},
      {"second read fails",
       original,
       {{Service::ReadFile, 2, "COMMAND.COM"}},
       false,
       8,
       kReadError,
       original,
       stale_copy,
       old_backup},
      {"size unknown",
       original,
       {{Service::SeekFile, 1, "COMMAND.COM"}},
       false,
       8,
       kReadError,
       original,
       stale_copy,
       old_backup},
      {"pattern not found",
       Filler(100000),
       {},
       false,
       8,
       "<<< BUG Pattern to fix was NOT found in \"COMMAND.COM\" >>>",
       Filler(100000),
       stale_copy,
       old_backup},
      {"create fails",
       original,
       {{Service::CreateFile, 1, "COMMAND.$$$"}},
       false,
       14,
       kWriteError,
       original,
       stale_copy,
       old_backup},
      {"second write fails",
       original,
       {{Service::WriteFile, 2, "COMMAND.$$$"}},
       false,
       14,
       kWriteError,
       original,
       patched.substr(0, kChunk),
       old_backup},
      {"disk full",
       original,
       {{Service::WriteFile, 1, "COMMAND.$$$", 100}},
       false,
       14,
       kWriteError,
       original,
       patched.substr(0, 100),
       old_backup},
      {"close of the copy fails",
       original,
       {{Service::CloseFile, 1, "COMMAND.$$$"}},
       false,
       14,
       kWriteError,
       original,
       patched,
       old_backup},
      {"first rename fails",
       original,
       {{Service::RenameFile, 1, "COMMAND.COM"}},
       false,
       14,
       kRenameError,
       original,
       patched,
       absent},
      {"read-only backup", original, {}, true, 14, kRenameError, original, patched, old_backup},
      {"second rename fails",
       original,
       {{Service::RenameFile, 1, "COMMAND.$$$"}},
       false,
       14,
       kRenameError,
       original,
       patched,
       absent},
      {"second rename and the way back fail",
       original,
       {{Service::RenameFile, 1, "COMMAND.$$$"}, {Service::RenameFile, 1, "COMMAND.BAK"}},
       false,
       14,
       kRenameError,
       absent,
       patched,
       original},
      {"success", original, {}, false, 0, "", patched, absent, original},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario drive;
    if (c.command) drive.WriteFile("COMMAND.COM", *c.command);
    drive.WriteFile("COMMAND.BAK", old_backup);
    drive.WriteFile("COMMAND.$$$", stale_copy);
    if (c.read_only_backup) chmod(drive.HostPath("COMMAND.BAK").c_str(), 0444);
    drive.Keys("x");
    for (const Fault& fault : c.faults) drive.Fail(fault);
    RunResult result = drive.Run(CmdmendMain);
    ExpectEnded(result);
    EXPECT_EQ(result.faults_triggered, static_cast<int>(c.faults.size()));
    auto on_disk = [&](const char* name) -> std::optional<std::string> {
      if (!drive.Exists(name)) return std::nullopt;
      return drive.ReadFile(name);
    };
    EXPECT_TRUE(on_disk("COMMAND.COM") == c.command_after);
    EXPECT_TRUE(on_disk("COMMAND.$$$") == c.copy_after);
    EXPECT_TRUE(on_disk("COMMAND.BAK") == c.backup_after);
    if (c.message_row == 14 || c.message_row == 0) {
      for (int line = 0; line < 5; ++line)
        EXPECT_EQ(result.last.Text(8 + line), kSuccessRows[line]);
    }
    if (c.message_row != 0) {
      EXPECT_EQ(result.last.Text(c.message_row), c.message) << result.last.Dump();
      EXPECT_EQ(result.last.AttributeOf(c.message_row, 0, c.message.size()), 0x0C);
      EXPECT_EQ(result.last.Text(c.message_row + 1), "");
      EXPECT_EQ(result.bells, 1);
    } else {
      EXPECT_EQ(result.last.Text(14), "");
      EXPECT_EQ(result.bells, 0);
    }
  }
}

// A COMMAND.COM larger than the image block is refused before anything is
// read into the block; the largest one that fits is repaired.
TEST(CmdmendRepair, RefusesAFileLargerThanTheBlock) {
  const std::string too_large = Plant(Filler(kBlock + 1), 1000, Place());
  Scenario drive;
  drive.WriteFile("COMMAND.COM", too_large);
  drive.Keys("x").Fail({Service::ReadFile, 0, "COMMAND.COM"});
  RunResult result = drive.Run(CmdmendMain);
  ExpectEnded(result);
  EXPECT_EQ(result.faults_triggered, 0);  // no read was made
  EXPECT_EQ(result.last.Text(8), "<<< Read Error occurred >>>");
  EXPECT_EQ(drive.ReadFile("COMMAND.COM"), too_large);
  EXPECT_FALSE(drive.Exists("COMMAND.$$$"));
  EXPECT_FALSE(drive.Exists("COMMAND.BAK"));
}

// Where the place lies, and what the program makes of it.
TEST(CmdmendRepair, PatchesTheFirstPlaceThatPassesItsTest) {
  struct Case {
    const char* name;
    std::string image;
    std::optional<size_t> patched_at;
  };
  const std::string decoy = Plant(Filler(5000), 200, Place(0x11));
  const std::vector<Case> cases = {
      {"empty file", "", std::nullopt},
      {"test byte not 10h, a later place passes", Plant(decoy, 4000, Place()), 4000},
      {"exactly one chunk", Plant(Filler(kChunk), 500, Place()), 500},
      {"pattern across the chunk boundary", Plant(Filler(150000), kChunk - 6, Place()), kChunk - 6},
      {"test byte in the next chunk", Plant(Filler(150000), kChunk - 15, Place()), kChunk - 15},
      {"the largest file that fits, place at its end", Plant(Filler(kBlock), kBlock - 16, Place()),
       kBlock - 16},
      {"fewer than four bytes after the pattern",
       Plant(Filler(5000), 5000 - 15, Place().substr(0, 15)), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario drive;
    drive.WriteFile("COMMAND.COM", c.image);
    drive.Keys("x");
    RunResult result = drive.Run(CmdmendMain);
    ExpectEnded(result);
    if (c.patched_at) {
      EXPECT_TRUE(drive.ReadFile("COMMAND.COM") == Patched(c.image, *c.patched_at));
      EXPECT_TRUE(drive.ReadFile("COMMAND.BAK") == c.image);
      EXPECT_FALSE(drive.Exists("COMMAND.$$$"));
    } else {
      EXPECT_EQ(result.last.Text(8), "<<< BUG Pattern to fix was NOT found in \"COMMAND.COM\" >>>");
      EXPECT_TRUE(drive.ReadFile("COMMAND.COM") == c.image);
      EXPECT_FALSE(drive.Exists("COMMAND.BAK"));
      EXPECT_FALSE(drive.Exists("COMMAND.$$$"));
    }
  }
}

// A repaired COMMAND.COM no longer matches: the second run changes nothing,
// and the backup of the first repair survives.
TEST(CmdmendRepair, ARepairedFileIsLeftAlone) {
  const std::string original = Plant(Filler(9000), 4321, Place());
  Scenario drive;
  drive.WriteFile("COMMAND.COM", original);
  drive.Keys("x");
  drive.Run(CmdmendMain);
  drive.Keys("x");
  RunResult again = drive.Run(CmdmendMain);
  ExpectEnded(again);
  EXPECT_EQ(again.last.Text(8), "<<< BUG Pattern to fix was NOT found in \"COMMAND.COM\" >>>");
  EXPECT_TRUE(drive.ReadFile("COMMAND.COM") == Patched(original, 4321));
  EXPECT_TRUE(drive.ReadFile("COMMAND.BAK") == original);
  EXPECT_FALSE(drive.Exists("COMMAND.$$$"));
}

}  // namespace
