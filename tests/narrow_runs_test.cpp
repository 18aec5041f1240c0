// Validation runs 2 (directory or tree, optionally mapped) and 3 (one file),
// end to end in the headless machine: every state of their record loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine/headless/scenario.h"
#include "shell/sigward.h"
#include "validation_fixture.h"

namespace {

using headless::RunResult;
using headless::Scenario;
using validation_test::DirectoryLine;
using validation_test::Record;

const char kRunTwoTitle[] =
    " Validate ALL Files in a Specified Directory or Directory \"Tree\" (\\*)";
const char kSpaceBarPrompt[] = "<<<<< Press space bar for report >>>>>";

// Every file of the reference file is changed on the drive except
// COMMAND.COM; \OLD\APP is found at \NEW\APP, \GONE and \TREE\MISS are gone,
// and LOST.TXT of \DOS is missing.
void MakeDrive(Scenario& drive) {
  std::string reference;
  auto add = [&](const std::string& directory, const std::string& host_directory,
                 const std::string& name, const std::string& extension, bool keep) {
    reference += Record(name, extension, "old " + name);
    if (!host_directory.empty())
      drive.WriteFile(host_directory + "/" + name + "." + extension,
                      keep ? "old " + name : "new " + name);
    (void)directory;
  };
  reference += DirectoryLine("\\");
  add("\\", ".", "AUTOEXEC", "BAT", false);
  reference += DirectoryLine("\\DOS");
  add("\\DOS", "DOS", "COMMAND", "COM", true);
  add("\\DOS", "DOS", "EDIT", "COM", false);
  add("\\DOS", "", "LOST", "TXT", false);
  reference += DirectoryLine("\\DOS\\SUB");
  add("\\DOS\\SUB", "DOS/SUB", "X", "TXT", false);
  reference += DirectoryLine("\\DOSX");
  add("\\DOSX", "DOSX", "Y", "TXT", false);
  reference += DirectoryLine("\\OLD\\APP");
  add("\\OLD\\APP", "NEW/APP", "A", "TXT", false);
  reference += DirectoryLine("\\OLD\\APP\\DATA");
  add("\\OLD\\APP\\DATA", "NEW/APP/DATA", "B", "TXT", false);
  reference += DirectoryLine("\\GONE");
  add("\\GONE", "", "G", "TXT", false);
  reference += DirectoryLine("\\TREE");
  add("\\TREE", "TREE", "T1", "TXT", false);
  reference += DirectoryLine("\\TREE\\MISS");
  add("\\TREE\\MISS", "", "M", "TXT", false);
  reference += DirectoryLine("\\TREE\\KEEP");
  add("\\TREE\\KEEP", "TREE/KEEP", "K", "TXT", false);
  drive.WriteFile("VALID1.REF", reference);
}

enum class Ending { Summary, PressAnyKey, FirstScreenAgain, Menu };

struct RunCase {
  const char* keys;               // after the menu's "2B" or "3B"
  std::vector<std::string> rows;  // from row 2 on
  Ending ending;
  int bells;
};

void ExpectRun(const char* run_keys, const RunCase& c) {
  SCOPED_TRACE(c.keys);
  Scenario drive;
  MakeDrive(drive);
  drive.Keys(std::string("V{Enter}") + run_keys + c.keys);
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen& screen = result.last;
  EXPECT_EQ(result.bells, c.bells);
  switch (c.ending) {
    case Ending::Menu:
      EXPECT_EQ(screen.Text(0), " Validate File/s in Current Drive") << screen.Dump();
      EXPECT_EQ(validation_test::FirstScreenWith(result, "Results of the"), nullptr);
      return;
    case Ending::FirstScreenAgain:
      EXPECT_EQ(screen.Text(0), kRunTwoTitle) << screen.Dump();
      return;
    case Ending::Summary:
      EXPECT_EQ(screen.Text(2 + c.rows.size() + 1), kSpaceBarPrompt) << screen.Dump();
      break;
    case Ending::PressAnyKey:
      EXPECT_EQ(screen.FindRow("Press space bar"), -1);
      EXPECT_EQ(screen.Text(2 + c.rows.size()), " PRESS ANY KEY") << screen.Dump();
      break;
  }
  for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(screen.Text(2 + i), c.rows[i]) << i;
}

TEST(DirectoryTreeRun, EveryStateOfTheRecordLoop) {
  const RunCase cases[] = {
      // The whole reference file; missing files and directories always show.
      {"\\*{Enter}{Enter}",
       {"\"AUTOEXEC.BAT\" Changed \\", "\"EDIT.COM\" Changed \\DOS", "\"LOST.TXT\" Unfound \\DOS",
        "\"X.TXT\" Changed \\DOS\\SUB", "\"Y.TXT\" Changed \\DOSX", "Path:\\OLD\\APP Unfound",
        "Path:\\OLD\\APP\\DATA Unfound", "Path:\\GONE Unfound", "\"T1.TXT\" Changed \\TREE",
        "Path:\\TREE\\MISS Unfound", "\"K.TXT\" Changed \\TREE\\KEEP"},
       Ending::Summary,
       0},
      // The root alone.
      {"\\{Enter}{Enter}", {"\"AUTOEXEC.BAT\" Changed \\"}, Ending::Summary, 0},
      // Lower case; \DOS alone, not \DOS\SUB nor \DOSX.
      {"\\dos{Enter}{Enter}",
       {"\"EDIT.COM\" Changed \\DOS", "\"LOST.TXT\" Unfound \\DOS"},
       Ending::Summary,
       0},
      {"\\dos\\*{Enter}{Enter}",
       {"\"EDIT.COM\" Changed \\DOS", "\"LOST.TXT\" Unfound \\DOS", "\"X.TXT\" Changed \\DOS\\SUB"},
       Ending::Summary,
       0},
      // A missing directory inside the tree: listed, its files passed over.
      {"\\TREE\\*{Enter}{Enter}",
       {"\"T1.TXT\" Changed \\TREE", "Path:\\TREE\\MISS Unfound", "\"K.TXT\" Changed \\TREE\\KEEP"},
       Ending::Summary,
       0},
      // A "*" not after a "\": the bell, and the run starts again.
      {"\\DO*{Enter}", {}, Ending::FirstScreenAgain, 1},
      {"*{Enter}", {}, Ending::FirstScreenAgain, 1},
      // Esc after the new start, and Esc at the path: no run, no summary.
      {"\\DO*{Enter}{Esc}", {}, Ending::Menu, 1},
      {"{Esc}", {}, Ending::Menu, 0},
      {"\\DOS{Enter}{Esc}{Esc}", {}, Ending::Menu, 0},
      // A path the reference file lacks, and one the drive lacks.
      {"\\NOPE{Enter}{Enter}",
       {"Path:\\NOPE", "you specified, unfound in \"VALID1.REF\"", ""},
       Ending::PressAnyKey,
       0},
      {"\\GONE{Enter}{Enter}", {"Path:\\GONE Unfound"}, Ending::PressAnyKey, 0},
      // A trailing "\" matches nothing.
      {"\\DOS\\{Enter}{Enter}",
       {"Path:\\DOS\\", "you specified, unfound in \"VALID1.REF\"", ""},
       Ending::PressAnyKey,
       0},
      // Relative: the reference file's \OLD\APP tree is now \NEW\APP.
      {"\\new\\app\\*{Enter}x\\OLD\\APP\\*{Enter}",
       {"\"A.TXT\" Changed \\NEW\\APP", "\"B.TXT\" Changed \\NEW\\APP\\DATA"},
       Ending::Summary,
       0},
      {"\\NEW\\APP{Enter}{Esc}\\OLD\\APP{Enter}",
       {"\"A.TXT\" Changed \\NEW\\APP"},
       Ending::Summary,
       0},
      // One path a tree, the other not: the bell, the message, run 2 again.
      {"\\NEW\\*{Enter}x\\OLD{Enter}k", {}, Ending::FirstScreenAgain, 1},
      {"\\NEW\\*{Enter}x\\OL*{Enter}", {}, Ending::FirstScreenAgain, 1},
  };
  for (const RunCase& c : cases) ExpectRun("2B", c);
}

TEST(DirectoryTreeRun, TheMismatchMessageAndThePendingKeyNeedNoMenuNorSummary) {
  Scenario drive;
  MakeDrive(drive);
  drive.Keys("V{Enter}2B\\NEW\\*{Enter}x\\OLD{Enter}k");
  RunResult result = drive.Run(SigwardMain);
  // After V, Enter, 2, B and the 7 keys of the first path.
  const headless::Screen& question = result.Before(11);
  EXPECT_EQ(question.Text(6), "Press Enter if the path is the same as in \"VALIDx.REF\"")
      << question.Dump();
  EXPECT_EQ(question.AttributeOf(6, 0, 42), 0x0E);
  // The question's row is written over.
  const headless::Screen& relative = result.Before(12);
  EXPECT_EQ(relative.Text(6), "Enter relative path in \"VALIDx.REF\" with leading \"\\\"")
      << relative.Dump();
  EXPECT_EQ(relative.Text(8), "PATH >");
  const headless::Screen& message = result.Before(result.screens.size() - 2);
  int row = message.FindRow("missing");
  ASSERT_GE(row, 0) << message.Dump();
  EXPECT_EQ(message.Text(row), " \"\\*\" missing  PRESS ANY KEY");
  EXPECT_EQ(message.AttributeOf(row, 6, 7), 0x0C);
  // The key after the message: run 2's first screen at once.
  EXPECT_EQ(result.last.Text(0), kRunTwoTitle);
  EXPECT_EQ(validation_test::FirstScreenWith(result, "Results of the Validation"), nullptr);
}

TEST(DirectoryTreeRun, ATreeMappedOntoTheWholeDriveStartsAtTheRoot) {
  Scenario drive;
  drive.WriteFile("VALID1.REF", DirectoryLine("\\OLD") + Record("A", "TXT", "old a") +
                                    DirectoryLine("\\OLD\\DATA") + Record("B", "TXT", "old b"));
  drive.WriteFile("A.TXT", "new a");
  drive.WriteFile("DATA/B.TXT", "new b");
  drive.Keys("V{Enter}2B\\*{Enter}x\\OLD\\*{Enter}");
  RunResult result = drive.Run(SigwardMain);
  EXPECT_EQ(result.last.Text(2), "\"A.TXT\" Changed \\") << result.last.Dump();
  EXPECT_EQ(result.last.Text(3), "\"B.TXT\" Changed \\DATA");
}

// A reference file made from a listing with LF alone at its line ends has
// directory lines without CR; their paths end at the LF, for the runs that
// look for a path as for the walk that enters it.
TEST(DirectoryTreeRun, DirectoryLinesWithoutCrAreFound) {
  struct Case {
    const char* keys;
    const char* row;
  } cases[] = {
      {"2B\\DOS{Enter}{Enter}", "\"EDIT.COM\" Changed \\DOS"},
      {"3B\\DOS{Enter}EDIT.COM{Enter}", "\"EDIT.COM\" Changed \\DOS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario drive;
    drive.WriteFile("VALID1.REF", "Directory of C:\\DOS\n" + Record("EDIT", "COM", "old"));
    drive.WriteFile("DOS/EDIT.COM", "new");
    drive.Keys(std::string("V{Enter}") + c.keys);
    RunResult result = drive.Run(SigwardMain);
    EXPECT_GE(result.last.FindRow(c.row), 0) << result.last.Dump();
  }
}

TEST(DirectoryTreeRun, AsksForTheReportAgainAfterAnotherKeyAndEndsItInTheSummary) {
  Scenario drive;
  MakeDrive(drive);
  drive.Keys("V{Enter}52\\R1.TXT{Enter}x\\R2.TXT{Enter}B\\DOSX{Enter}{Enter} k");
  RunResult result = drive.Run(SigwardMain);
  EXPECT_FALSE(drive.Exists("R1.TXT"));
  std::string report = drive.ReadFile("R2.TXT");
  EXPECT_EQ(report.substr(0, 26), "\"Y.TXT\" Changed \\DOSX \r\n\r\n");
  EXPECT_FALSE(drive.Exists("Z1Y2X3W4.TTT"));
}

// Run 3 keeps its prompts on the screen: the rows after the last one.
void ExpectVerdict(const char* keys, const std::vector<std::string>& rows, int bells) {
  SCOPED_TRACE(keys);
  Scenario drive;
  MakeDrive(drive);
  drive.Keys(std::string("V{Enter}3B") + keys);
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen& screen = result.last;
  EXPECT_EQ(result.bells, bells);
  int prompt = std::max(screen.FindRow("PATH >"), screen.FindRow("Filename >"));
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(screen.Text(prompt + 1 + i), rows[i]) << screen.Dump();
  EXPECT_EQ(screen.Text(prompt + 1 + rows.size()), "");
  EXPECT_EQ(validation_test::FirstScreenWith(result, "Press space bar"), nullptr);
}

TEST(SingleFileRun, EveryVerdict) {
  ExpectVerdict("\\DOS{Enter}command.com{Enter}",
                {"", "", "  >>>>> File is exactly the same <<<<<", "", " PRESS ANY KEY"}, 0);
  ExpectVerdict("\\DOS{Enter}EDIT.COM{Enter}",
                {"", "\"EDIT.COM\" Changed \\DOS", "", " PRESS ANY KEY"}, 0);
  ExpectVerdict("\\DOS{Enter}LOST.TXT{Enter}",
                {"", "\"LOST.TXT\" Unfound \\DOS", "", " PRESS ANY KEY"}, 0);
  ExpectVerdict("\\DOS{Enter}NOPE.COM{Enter}",
                {"", "", "", "Filename, \"NOPE.COM\" unfound in \"VALID1.REF\" (path found)", "",
                 " PRESS ANY KEY"},
                0);
  ExpectVerdict("\\NOPE{Enter}",
                {"", "", "", "", "Path:\\NOPE", "unfound in \"VALID1.REF\"", "", " PRESS ANY KEY"},
                0);
  ExpectVerdict("\\GONE{Enter}", {"", "", "", "Path:\\GONE Unfound", "", " PRESS ANY KEY"}, 0);
  // The refused "*" stays in the path, which then matches nothing.
  ExpectVerdict("\\DO*{Enter}",
                {"", "", "", "", "Path:\\DO*", "unfound in \"VALID1.REF\"", "", " PRESS ANY KEY"},
                1);
}

TEST(SingleFileRun, AsksForTheNameOnlyOnceTheDirectoryIsEntered) {
  Scenario drive;
  MakeDrive(drive);
  drive.Keys("V{Enter}3xB\\DOS{Enter}{Esc}");
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen& first = result.Before(3);
  EXPECT_EQ(first.Text(0), " Validate One File in a Specified Path");
  EXPECT_EQ(first.Text(2), " Begin (You will be asked for path and filename)");
  EXPECT_EQ(result.Before(4).Dump(), first.Dump());
  const headless::Screen& path = result.Before(5);
  EXPECT_EQ(path.Text(4), "PATH >") << path.Dump();
  EXPECT_EQ(path.FindRow("Filename"), -1);
  const headless::Screen& name = result.Before(result.screens.size() - 2);
  EXPECT_GE(name.FindRow("Filename >"), 0) << name.Dump();
  // Esc at the name: back to the menu, no verdict and no summary.
  EXPECT_EQ(result.last.Text(0), " Validate File/s in Current Drive");
}

}  // namespace
