// SIGWARD's shell: start-up, the main menu and its keys, the command line,
// the memory failure, the exit, the drive and path prompts and the read-me.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/writer.h"
#include "machine/headless/scenario.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "shell/prompts.h"
#include "shell/sigward.h"
#include "validation_fixture.h"

namespace {

using headless::RunResult;
using headless::Scenario;
using headless::Screen;

// Row gives the full width with trailing blanks, while Text cuts them off, so a comparison through
// Cells also proves that the cells after a short word are blank.
std::string Cells(const Screen& screen, int row, int column, int length) {
  return screen.Row(row).substr(column, length);
}

// The machine keeps one screen each time the program asks for a key. With no keys queued the run
// ends at the menu's first request, which leaves exactly one screen and out_of_keys set. In the
// tests below, screens[i] is therefore what stood on the screen just before key i was handled.
TEST(MainMenu, DrawnExactly) {
  Scenario drive;
  RunResult result = drive.Run(SigwardMain);
  ASSERT_EQ(result.screens.size(), 1u);
  const Screen& menu = result.screens[0];
  struct Row {
    int row, column;
    std::string text;
  } rows[] = {
      {0, 25, " \xDA" + std::string(24, '\xC4') + "\xBF "},
      {1, 25, " \xB3  SIGNATUREWARDEN V2.3  \xB3 "},
      {2, 25, " \xC0" + std::string(24, '\xC4') + "\xD9 "},
      {6, 14, "Note: A \"DIR_FILS.LST\" file must be prepared first in"},
      {7, 14, "order to create a reference file for validating files."},
      {10, 20, "Create a validate reference file"},
      {12, 20, "Proof read a file for signature and length"},
      {14, 20, "Read me (VERY IMPORTANT message)"},
      {16, 20, "Toggle report \"Changed\" files only (\"Validating All\") NO"},
      {17, 21, "(\"YES\"= Ignore missing files and directories)"},
      {19, 20, "Validate file/s in current drive"},
      {21, 20, "eXit  V2.30002"},
      {23, 20, "Also, corrupt (or..) file alert  \"Changed\""},
  };
  // The three box rows carry a blank at each end, so their 28 cells (1 + 1 + 24 + 1 + 1) start at
  // column 25 and cover the margin around the frame as well as the frame itself.
  for (const Row& row : rows)
    EXPECT_EQ(Cells(menu, row.row, row.column, row.text.size()), row.text) << menu.Dump();
  EXPECT_EQ(menu.AttributeOf(0, 25, 28), 0x1E);
  EXPECT_EQ(menu.AttributeOf(1, 25, 28), 0x1E);
  EXPECT_EQ(menu.AttributeOf(2, 25, 28), 0x1E);
  // Text keeps leading blanks but not trailing ones, so this also fails on an empty row: "" has no
  // 26 blanks to give.
  EXPECT_EQ(menu.Text(4).substr(0, 26), std::string(26, ' '));
  EXPECT_NE(menu.Text(4), "");  // the credit line from column 26
  EXPECT_EQ(menu.AttributeOf(6, 14, 53), 0x0E);
  EXPECT_EQ(menu.AttributeOf(7, 14, 54), 0x0E);
  // The key letter is bright white and the rest of the entry green: one cell for the C, then the
  // other 31 of the entry's 32 characters.
  EXPECT_EQ(menu.Attribute(10, 20), 0x0F);
  EXPECT_EQ(menu.AttributeOf(10, 21, 31), 0x0A);
  EXPECT_EQ(menu.AttributeOf(14, 29, 14), 0x0C);  // VERY IMPORTANT
  EXPECT_EQ(menu.AttributeOf(16, 57, 15), 0x0E);  // "Validating All"
  EXPECT_EQ(menu.AttributeOf(16, 74, 2), 0x0F);   // NO
  EXPECT_EQ(menu.Attribute(17, 21), 0x03);
  EXPECT_EQ(menu.AttributeOf(17, 22, 5), 0x0F);
  // Here the key letter is the second one, so the colours swap places: the "e" is green and the
  // "X" at column 21 is bright white.
  EXPECT_EQ(menu.Attribute(21, 20), 0x0A);
  EXPECT_EQ(menu.Attribute(21, 21), 0x0F);
  EXPECT_EQ(menu.AttributeOf(21, 26, 8), 0x01);
  // 0x8C is light red (0x0C) with the blink bit 0x80. The entry starts at column 20 and its
  // opening quote is character 33, so the word fills columns 54 to 60 and the quotes at 53 and 61
  // keep their own colour.
  EXPECT_EQ(menu.AttributeOf(23, 54, 7), 0x8C);  // the blinking "Changed"
  EXPECT_EQ(menu.Attribute(23, 53), 0x0D);
  EXPECT_EQ(menu.Attribute(23, 61), 0x0D);
  EXPECT_FALSE(menu.CursorVisible());
  EXPECT_TRUE(result.out_of_keys);
}

// Screen 0 precedes every key, screen 1 follows "T", screen 2 follows "t", screen 3 follows Esc
// and screen 4 the last "T". Both letter cases toggle, and Esc between them does not.
TEST(MainMenu, ToggleShowsYesAfterAnOddNumberOfPresses) {
  Scenario drive;
  drive.Keys("Tt{Esc}T");
  RunResult result = drive.Run(SigwardMain);
  // Three cells are read so that "NO " proves the S of an earlier YES was wiped.
  auto setting = [](const Screen& screen) { return Cells(screen, 16, 74, 3); };
  EXPECT_EQ(setting(result.screens[0]), "NO ");
  EXPECT_EQ(setting(result.screens[1]), "YES");
  EXPECT_EQ(setting(result.screens[2]), "NO ");
  EXPECT_EQ(setting(result.screens[4]), "YES");
  EXPECT_EQ(result.screens[4].AttributeOf(16, 74, 3), 0x0F);
}

// Six keys give seven screens, the last being the one where the keys ran out. A key that opened
// another screen, or ended the program, would break either the count or the comparison.
TEST(MainMenu, OtherKeysChangeNothing) {
  Scenario drive;
  drive.Keys("{Esc}{Up}{F1}q5{Enter}");
  RunResult result = drive.Run(SigwardMain);
  ASSERT_EQ(result.screens.size(), 7u);
  for (const Screen& screen : result.screens)
    EXPECT_EQ(screen.pc.cells, result.screens[0].pc.cells);
}

// The four screens are the menu, the menu after T, the read-me, and the menu drawn again after
// Esc. The last must still say YES, so going back to the menu may not reset the setting.
TEST(MainMenu, SettingSurvivesReturnsToTheMainLoop) {
  Scenario drive;
  drive.Keys("TR{Esc}");
  RunResult result = drive.Run(SigwardMain);
  ASSERT_EQ(result.screens.size(), 4u);
  EXPECT_EQ(Cells(result.screens[3], 16, 74, 3), "YES");
}

TEST(Exit, ClearsTheScreenAndEndsWithCodeZero) {
  for (const char* key : {"X", "x"}) {
    Scenario drive;
    drive.Keys(key);
    RunResult result = drive.Run(SigwardMain);
    EXPECT_TRUE(result.exited) << key;
    EXPECT_EQ(result.exit_code, 0);
    for (int row = 0; row < 25; ++row) {
      EXPECT_EQ(result.last.Text(row), "");
      EXPECT_EQ(result.last.AttributeOf(row, 0, 80), 0x07);
    }
    EXPECT_TRUE(result.last.CursorVisible());
    // The cursor is left on row 2 of the cleared screen, not at the top; the memory failure below
    // ends the same way.
    EXPECT_EQ(result.last.CursorRow(), 2);
    EXPECT_EQ(result.last.CursorColumn(), 0);
    EXPECT_EQ(result.open_handles, 0);
  }
}

// Blanks are dropped wherever they stand, not just at the ends, and letters are raised: " my
// file.txt" becomes "MYFILE.TXT". A tail of blanks alone counts as no name. In the long case one
// blank and 130 letters are cut to 126 characters, and dropping the blank leaves 125.
TEST(CommandLine, ANameGoesStraightToTheProofreadAndEnds) {
  struct Case {
    std::string tail;
    std::string name;  // "" = the main menu
  } cases[] = {
      {" my file.txt", "MYFILE.TXT"},
      {"   \\dos\\x.com  ", "\\DOS\\X.COM"},
      {"    ", ""},
      {"", ""},
      // The tail holds at most 126 characters; all of them fit TargetName.
      {" " + std::string(130, 'a'), std::string(125, 'A')},
  };
  for (const Case& c : cases) {
    Scenario drive;
    drive.CommandTail(c.tail);
    if (!c.name.empty()) drive.Keys("x");  // the key after "File unfound"
    RunResult result = drive.Run(SigwardMain);
    if (c.name.empty()) {
      EXPECT_TRUE(result.out_of_keys) << c.tail;  // the main menu waits
      EXPECT_EQ(result.screens.at(0).FindRow("SIGNATUREWARDEN"), 1);
    } else {
      EXPECT_TRUE(result.exited) << c.tail;
      EXPECT_EQ(result.exit_code, 0);
      // State is a global of the program and keeps its values after the run ends, so it can be
      // read here.
      EXPECT_EQ(std::string(State.TargetName), c.name);
      EXPECT_EQ(result.last.FindRow("SIGNATUREWARDEN"), -1);
    }
  }
}

// Each pass makes a different one of the first three block allocations fail. All must lead to the
// same message, one bell and a normal exit with code 0, without the main menu ever being shown.
TEST(StartUp, NotEnoughMemory) {
  for (int failing_block = 1; failing_block <= 3; ++failing_block) {
    Scenario drive;
    drive.Fail({headless::Service::AllocateBlock, failing_block, ""});
    drive.Keys("{Esc}");
    RunResult result = drive.Run(SigwardMain);
    ASSERT_EQ(result.screens.size(), 1u);
    const Screen& message = result.screens[0];
    EXPECT_EQ(message.Text(2), "Not enough memory!  PRESS ANY KEY") << message.Dump();
    // The message has 18 characters and two blanks. The first blank belongs to the red part (19
    // cells), the second to the blinking "PRESS ANY KEY" (14 cells).
    EXPECT_EQ(message.AttributeOf(2, 0, 19), 0x0C);
    EXPECT_EQ(message.AttributeOf(2, 19, 14), 0x87);
    EXPECT_EQ(result.bells, 1);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.last.Text(2), "");
    EXPECT_EQ(result.last.CursorRow(), 2);
  }
}

TEST(StartUp, RecordsTheStartDirectoryAndDrive) {
  Scenario drive;
  drive.MakeDirectory("WORK");
  drive.StartIn("\\WORK");
  drive.Run(SigwardMain);
  // StartDirectory holds the leading backslash, unlike the text from machine::GetCurrentDirectory,
  // which the path prompt tests compare without one.
  EXPECT_EQ(std::string(State.StartDirectory), "\\WORK");
  // Drives count from zero, so 2 is C and 3 is D.
  EXPECT_EQ(State.StartDrive, 2);
  EXPECT_EQ(State.CurrentDrive, 2);
}

// The prompts run on their own, as the proofread and the runs call them.
struct PromptSeen {
  console::LineOutcome outcome = console::LineOutcome::Cancelled;
  std::string directory;
  uint8_t current_drive = 0;
  std::string input;
  // Stays false when the keys run out inside the prompt, since KeepPromptResults is then never
  // reached. This tells a prompt that still waits from one that came back.
  bool returned = false;
};
// A global because Run is given plain functions: the unary + turns each lambda into a function
// pointer, which allows no captures.
PromptSeen prompt_seen;

// Sets up the state a prompt needs when SigwardMain has not run. It has to be called inside a
// machine run, and the reset of State must come first, or it would wipe the block and the drive
// numbers stored after it.
void StartPromptProgram() {
  State = ProgramState{};
  machine::AllocateBlock(4096, &State.ListBlock);
  State.StartDrive = State.CurrentDrive = machine::GetCurrentDrive();
  prompt_seen = PromptSeen{};
}

// Call it after the prompt and before machine::Exit, while the machine's current directory can
// still be asked for and the typed line is still in State.
void KeepPromptResults() {
  char path[64];
  machine::GetCurrentDirectory(path);
  prompt_seen.directory = path;
  prompt_seen.current_drive = State.CurrentDrive;
  prompt_seen.input = reinterpret_cast<const char*>(State.InputLine);
  prompt_seen.returned = true;
}

// An unknown drive, a digit and a function key each ring one bell and leave the prompt open. In
// "{Up}{F1}{Enter}" that makes two bells, and Enter then keeps drive 2. A valid letter needs no
// Enter after it.
TEST(DrivePrompt, LettersSelectExistingDrives) {
  struct Case {
    const char* keys;
    uint8_t drive;
    int errors;
  } cases[] = {
      {"d", 3, 0},      {"D", 3, 0},      {"{Enter}", 2, 0},         {"{Esc}", 2, 0},
      {"q{Esc}", 2, 1}, {"7{Esc}", 2, 1}, {"{Up}{F1}{Enter}", 2, 2},
  };
  for (const Case& c : cases) {
    Scenario drive;
    drive.MapDrive('D', drive.Root() + "-d");
    drive.Keys(c.keys);
    RunResult result = drive.Run(+[] {
      StartPromptProgram();
      DrivePrompt();
      KeepPromptResults();
      machine::Exit(0);
    });
    EXPECT_TRUE(prompt_seen.returned) << c.keys;
    EXPECT_EQ(prompt_seen.current_drive, c.drive) << c.keys;
    // The program's own record and the machine's current drive must agree, or later file calls
    // would go to a drive other than the one shown.
    EXPECT_EQ(drive.CurrentDrive(), c.drive) << c.keys;
    EXPECT_EQ(result.bells, c.errors) << c.keys;
    const Screen& first = result.screens[0];
    EXPECT_EQ(first.Text(3), " Enter new drive letter (A - Z) or press Enter (current drive) >")
        << first.Dump();
    EXPECT_EQ(first.Attribute(3, 1), 0x03);
    // The prompt is 64 characters long, columns 0 to 63; one blank follows, and the answer goes in
    // column 65.
    EXPECT_EQ(first.CursorColumn(), 65);
  }
}

// A creation or a validation on another drive walks that drive's
// directories; the main loop puts back the directory that was current when
// the drive was chosen, where the listing and the reference file are.
TEST(DrivePrompt, TheMainLoopReturnsToTheChosenDrivesDirectory) {
  Scenario drive;
  const std::string d = drive.Root() + "-d";
  drive.MapDrive('D', d);
  std::filesystem::create_directories(d + "/UTILS");
  std::ofstream(d + "/UTILS/TOOL.EXE") << "tool";
  std::ofstream(d + "/DIR_FILS.LST")
      << "Directory of D:\\UTILS\r\nTOOL     EXE        4,096 03-15-96  10:42a\r\n";
  const utimbuf listing_time = {820000000, 820000000};  // whole, even seconds as DOS keeps them
  utime((d + "/DIR_FILS.LST").c_str(), &listing_time);
  // The proofread's drive prompt, back to the main menu; a creation; then
  // run 1 with the new reference file.
  drive.Keys("PCd{Esc}CB1{Enter} kV1B k{Esc}");
  RunResult result = drive.Run(SigwardMain);
  EXPECT_TRUE(std::filesystem::exists(d + "/VALID1.REF"));
  EXPECT_EQ(validation_test::FirstScreenWith(result, "Error reading list/reference file"), nullptr);
  const Screen* summary = validation_test::FirstScreenWith(result, "Results of the Validation");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->Text(16), " 0 File/s that are not exactly the same.") << summary->Dump();
  struct stat reference;
  ASSERT_EQ(stat((d + "/VALID1.REF").c_str(), &reference), 0);
  // The reference file takes over the listing's date and time, not the time at which it was
  // created.
  EXPECT_EQ(reference.st_mtime, listing_time.modtime);

  // A directory chosen at the proofread's path prompt on that drive stays
  // the one to return to.
  std::filesystem::rename(d + "/DIR_FILS.LST", d + "/UTILS/DIR_FILS.LST");
  // The listing now lies in UTILS, so the creation finds it, and writes VALID2.REF beside it, only
  // if the main loop returns there and not to the drive's root.
  drive.Keys("PCdB\\UTILS{Enter}TOOL.EXE{Enter}k{Esc}CB2{Enter} k");
  result = drive.Run(SigwardMain);
  EXPECT_TRUE(std::filesystem::exists(d + "/UTILS/VALID2.REF")) << result.last.Dump();
}

TEST(DrivePrompt, ErrorMessageForThePause) {
  Scenario drive;
  drive.Keys("q{Esc}");
  RunResult result = drive.Run(+[] {
    StartPromptProgram();
    DrivePrompt();
    machine::Exit(0);
  });
  // The prompt is drawn anew after the pause; the message stood on row 6.
  ASSERT_EQ(result.screens.size(), 2u);
  // Screens are kept only when a key is awaited and the pause asks for none, so the message itself
  // appears in neither screen. The blank row shows that it was cleared before the second prompt.
  EXPECT_EQ(result.screens[1].Text(6), "");
  EXPECT_EQ(result.screens[1].Text(3).substr(0, 8), " Enter n");
}

TEST(DrivePrompt, TheChosenLetterShowsAndItsDriveBecomesCurrent) {
  Scenario drive;
  drive.MapDrive('D', drive.Root() + "-d");
  drive.Keys("d{Esc}");
  RunResult result = drive.Run(+[] {
    StartPromptProgram();
    DrivePrompt();
    // ShowCurrentDrive writes at the cursor, so it is moved to a row that the prompt does not use.
    console::PlaceCursor(10, 0);
    ShowCurrentDrive();
    machine::Exit(0);
  });
  EXPECT_EQ(result.last.Text(3).substr(65), "D") << result.last.Dump();
  EXPECT_EQ(result.last.Text(10), "Current drive is D");
  EXPECT_EQ(result.last.AttributeOf(10, 0, 18), 0x0F);
  EXPECT_EQ(drive.CurrentDrive(), 3);
}

TEST(PathPrompt, ChangesDirectoryOrReportsPathUnfound) {
  Scenario drive;
  drive.MakeDirectory("PROGRAMS/GAMES");
  drive.Keys("\\programs\\games{Enter}");
  RunResult result = drive.Run(+[] {
    StartPromptProgram();
    prompt_seen.outcome = PathPrompt();
    KeepPromptResults();
    machine::Exit(0);
  });
  EXPECT_EQ(prompt_seen.outcome, console::LineOutcome::Entered);
  // The typed lower-case path reaches the directory, whose name comes back in capitals and without
  // the leading backslash.
  EXPECT_EQ(prompt_seen.directory, "PROGRAMS\\GAMES");
  const Screen& screen = result.screens[0];
  EXPECT_EQ(screen.Text(0), "Enter a complete (less drive letter) path starting with \\");
  EXPECT_EQ(screen.Attribute(0, 8), 0x0F);
  EXPECT_EQ(screen.Attribute(0, 56), 0x8F);
  EXPECT_EQ(screen.Text(2), "Examples: \"\\PROGRAMS\" or \"\\PROGRAMS\\GAMES\"");
  EXPECT_EQ(screen.Text(4), "PATH (Press Enter alone for current directory):");
  EXPECT_EQ(screen.Text(6), "PATH >");
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 7);

  Scenario missing;
  // The first "\NOPE" and its Enter are keys 0 to 5, so screen 6 shows the message and "x" answers
  // it. Screen 7 is the fresh prompt. The second wrong path rings the second bell, and Esc at its
  // message cancels the prompt.
  missing.Keys("\\NOPE{Enter}x\\NOPE{Enter}{Esc}");
  result = missing.Run(+[] {
    StartPromptProgram();
    prompt_seen.outcome = PathPrompt();
    KeepPromptResults();
    machine::Exit(0);
  });
  EXPECT_EQ(prompt_seen.outcome, console::LineOutcome::Cancelled);
  EXPECT_EQ(prompt_seen.directory, "");
  EXPECT_EQ(result.bells, 2);
  const Screen& unfound = result.screens[6];  // the key after "Path unfound "
  EXPECT_EQ(unfound.Text(9), "Path unfound  PRESS ANY KEY") << unfound.Dump();
  EXPECT_EQ(unfound.AttributeOf(9, 0, 13), 0x0C);
  // Any key but Esc redraws the whole prompt from a cleared screen.
  EXPECT_EQ(result.screens[7].Text(9), "");
  EXPECT_EQ(result.screens[7].Text(6), "PATH >");
}

// Enter alone gives the same outcome as Esc, Cancelled, so a caller cannot tell the two apart; in
// both cases the directory stays as it was.
TEST(PathPrompt, EnterAloneKeepsTheCurrentDirectory) {
  Scenario drive;
  drive.MakeDirectory("HERE");
  drive.StartIn("\\HERE");
  drive.Keys("{Enter}");
  drive.Run(+[] {
    StartPromptProgram();
    prompt_seen.outcome = PathPrompt();
    KeepPromptResults();
    machine::Exit(0);
  });
  EXPECT_EQ(prompt_seen.outcome, console::LineOutcome::Cancelled);
  EXPECT_EQ(prompt_seen.directory, "HERE");
}

TEST(PathPrompt, DuringAValidationSetUp) {
  // A typed path is handed back without a change of directory; the tree
  // example shows while a tree run is set up.
  Scenario drive;
  drive.MakeDirectory("DOS");
  drive.Keys("\\dos{Enter}");
  RunResult result = drive.Run(+[] {
    StartPromptProgram();
    // These must follow StartPromptProgram, which resets the whole of State.
    State.Run.ValidateRun = ValidatePath;
    State.Run.TreeMode = TreeOneDir;
    prompt_seen.outcome = PathPrompt();
    KeepPromptResults();
    machine::Exit(0);
  });
  EXPECT_EQ(prompt_seen.outcome, console::LineOutcome::Entered);
  // The path is handed back as typed, in lower case. The empty directory below is the root, which
  // shows that no change was made.
  EXPECT_EQ(prompt_seen.input, "\\dos");
  EXPECT_EQ(prompt_seen.directory, "");
  EXPECT_EQ(
      result.screens[0].Text(2),
      "Examples: \"\\PROGRAMS\" or \"\\PROGRAMS\\GAMES\" or \"\\PROGRAMS\\*\" (PROGRAMS \"Tree\")");
  EXPECT_EQ(result.screens[0].Text(4), "PATH >");
}

TEST(ReadMe, WordWrappedScreen) {
  Scenario drive;
  drive.Keys("R{F1}");
  RunResult result = drive.Run(SigwardMain);
  ASSERT_EQ(result.screens.size(), 3u);
  const Screen& readme = result.screens[1];
  EXPECT_EQ(readme.Text(0), " ATTENTION WINDOWS USERS:") << readme.Dump();
  EXPECT_EQ(readme.Text(2), " Always execute \"DIRSNAP.BAT\", create a validation reference file");
  // Row keeps the blank after "launching", so the search finds the word together with it; the line
  // breaks after 75 cells.
  EXPECT_EQ(readme.Row(3).find("launching ") + 10, 75u);
  EXPECT_EQ(readme.Text(3).size() + 1, 75u);
  // With its blank this line takes 76 cells. "details." would need 8 more, 84 in a row of 80, so
  // it moves to the next row.
  EXPECT_EQ(readme.Text(4).size() + 1, 76u);
  EXPECT_EQ(readme.Text(4).substr(readme.Text(4).size() - 3), "for");
  EXPECT_EQ(readme.Text(5), "details.");
  EXPECT_EQ(readme.Row(12).substr(0, 78),
            " If a file was intentionally changed, but the time and date remained the same ");
  EXPECT_EQ(readme.Text(13), "(or set to same), this will also trigger the alert.");
  EXPECT_EQ(readme.Text(17), "    Press any key");
  EXPECT_EQ(readme.AttributeOf(17, 0, 3), 0x1F);
  // The 15 cells are the fourth leading blank, the 13 characters of the text and one blank after
  // it. The first three cells keep a blue background.
  EXPECT_EQ(readme.AttributeOf(17, 3, 15), 0x0F);
  for (int row : {1, 6, 9, 11, 14, 16}) EXPECT_EQ(readme.Text(row), "") << row;
  EXPECT_EQ(readme.AttributeOf(0, 0, 26), 0x1E);
  // An empty row has the blue background too, so the whole screen is coloured and not just the
  // text.
  EXPECT_EQ(readme.AttributeOf(20, 0, 80), 0x17);
  EXPECT_EQ(readme.Attribute(0, 79), 0x17);
  EXPECT_FALSE(readme.CursorVisible());
  // Any key, a function key included, returns to the main menu.
  EXPECT_EQ(result.screens[2].FindRow("SIGNATUREWARDEN"), 1);
}

}  // namespace
