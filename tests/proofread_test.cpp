// The proofread: its menu and result screens, both ways in (main-menu key P
// and a name on the command line), and every way out.
#include <gtest/gtest.h>

#include <string>

#include "machine/headless/scenario.h"
#include "shell/program_state.h"
#include "shell/sigward.h"
#include "signature_reference.h"

namespace {

using headless::RunResult;
using headless::Scenario;
using headless::Screen;

// The first screen (at a key wait) that shows `text`, or the last one.
const Screen& ScreenWith(const RunResult& result, const std::string& text) {
  // FindRow gives -1 where the text is absent, so row 0 counts as a hit. The reference returned
  // points into `result`, which has to outlive it.
  for (const Screen& screen : result.screens)
    if (screen.FindRow(text) >= 0) return screen;
  return result.last;
}

bool ShowsMainMenu(const Screen& screen) { return screen.FindRow("SIGNATUREWARDEN V2.3") == 1; }
bool ShowsProofreadMenu(const Screen& screen) {
  return screen.Text(0) == " Proof Read a File in Current Drive";
}

// Main-menu key P, Begin, Enter alone at "PATH > " and `name` at "Filename > ".
std::string ProofreadKeys(const std::string& name) { return "PB{Enter}" + name + "{Enter}"; }

// Joins the three value rows so that one comparison covers them. A screen without values gives
// "||".
std::string ValueLines(const Screen& screen) {
  return screen.Text(6) + "|" + screen.Text(8) + "|" + screen.Text(10);
}

TEST(ProofreadMenu, DrawnExactly) {
  Scenario drive;
  drive.Keys("P");
  RunResult result = drive.Run(SigwardMain);
  // A screen is recorded at each key wait, including the one that finds no key left. With one key,
  // screens[0] is the main menu and screens[1] the proofread menu.
  ASSERT_EQ(result.screens.size(), 2u);
  const Screen& menu = result.screens[1];
  EXPECT_EQ(menu.Row(0).substr(0, 37), " Proof Read a File in Current Drive  ");
  EXPECT_EQ(menu.AttributeOf(0, 0, 36), 0x1F);
  EXPECT_EQ(menu.Text(2), "Note: Displays the signature and length of a file");
  EXPECT_EQ(menu.AttributeOf(2, 0, 49), 0x0E);
  EXPECT_EQ(menu.Text(4), " <<<< A \"VALIDx.REF\" file is NOT required >>>>");
  EXPECT_EQ(menu.AttributeOf(4, 0, 46), 0x0F);
  EXPECT_EQ(menu.Text(7), " Begin (You will be asked for file name and path)");
  // The key letter and the blank before it share one colour, and the rest of the word has another:
  // " B" is cells 0 and 1, "egin" cells 2 to 5. The other two choices are built the same way, with
  // three letters for Esc.
  EXPECT_EQ(menu.AttributeOf(7, 0, 2), 0x0F);
  EXPECT_EQ(menu.AttributeOf(7, 2, 4), 0x0A);
  EXPECT_EQ(menu.AttributeOf(7, 6, 43), 0x03);
  EXPECT_EQ(menu.Text(9), " Change drive, Current drive is C");
  EXPECT_EQ(menu.AttributeOf(9, 0, 2), 0x0F);
  EXPECT_EQ(menu.AttributeOf(9, 2, 13), 0x0A);
  EXPECT_EQ(menu.AttributeOf(9, 15, 17), 0x0F);
  EXPECT_EQ(menu.Text(11), " Esc aborts");
  EXPECT_EQ(menu.AttributeOf(11, 0, 4), 0x0F);
  EXPECT_EQ(menu.AttributeOf(11, 4, 7), 0x0A);
  for (int row : {1, 3, 5, 6, 8, 10, 12}) EXPECT_EQ(menu.Text(row), "") << row;
  EXPECT_FALSE(menu.CursorVisible());
}

TEST(ProofreadMenu, KeysOtherThanBeginChangeDriveAndEscDrawItAgain) {
  Scenario drive;
  // Drive D needs a host directory behind it, or the change to it further on would have nowhere to
  // go.
  drive.MapDrive('D', drive.Root() + "/../" + "drive-d");
  // Eight keys give nine screens. The two drive prompts are screens 4 and 6; Esc leaves the first,
  // and D answers the second. The small c shows that the menu takes either case.
  drive.Keys("Px{F1}C{Esc}cD{Esc}");
  RunResult result = drive.Run(SigwardMain);
  ASSERT_EQ(result.screens.size(), 9u);
  EXPECT_EQ(result.screens[2].Dump(), result.screens[1].Dump());       // after x
  EXPECT_EQ(result.screens[3].Dump(), result.screens[1].Dump());       // after F1
  EXPECT_NE(result.screens[4].FindRow("Enter new drive letter"), -1);  // C: the drive prompt
  EXPECT_TRUE(ShowsProofreadMenu(result.screens[5]));                  // its Esc: the menu
  EXPECT_EQ(result.screens[7].Text(9), " Change drive, Current drive is D");
  EXPECT_TRUE(ShowsMainMenu(result.last));  // Esc in the menu
}

TEST(ProofreadResult, ScreenOfAFile) {
  Scenario drive;
  drive.WriteFile("ABC.TXT", "abc");
  // The space answers " PRESS ANY KEY", so that result.last is the screen after the result.
  drive.Keys(ProofreadKeys("ABC.TXT") + " ");
  RunResult result = drive.Run(SigwardMain);
  const Screen& screen = ScreenWith(result, "Checksum A");
  EXPECT_EQ(screen.Row(0).substr(0, 19), " Proofread a File  ");
  EXPECT_EQ(screen.AttributeOf(0, 0, 18), 0x1F);
  EXPECT_EQ(screen.Attribute(0, 18), 0x07);  // skipped
  EXPECT_EQ(screen.Row(0).substr(19, 27), "Keeps watch over your files");
  EXPECT_EQ(screen.AttributeOf(0, 19, 27), 0x0B);
  EXPECT_EQ(screen.Text(2), "File \"ABC.TXT\"");
  EXPECT_EQ(screen.AttributeOf(2, 0, 5), 0x0A);
  EXPECT_EQ(screen.AttributeOf(2, 5, 9), 0x0F);
  EXPECT_EQ(screen.Text(4), " STANDBY....");
  EXPECT_EQ(screen.AttributeOf(4, 0, 12), 0x0F);
  EXPECT_EQ(ValueLines(screen), "Checksum A > 294|Checksum B > 292|File length > 3");
  // "Checksum A > " is 13 cells long, so the value starts at column 13. "File length > " has one
  // cell more, which puts its value at column 14.
  for (int row : {6, 8}) {
    EXPECT_EQ(screen.AttributeOf(row, 0, 13), 0x0E);
    EXPECT_EQ(screen.AttributeOf(row, 13, 3), 0x0F);
  }
  EXPECT_EQ(screen.AttributeOf(10, 0, 14), 0x0E);
  EXPECT_EQ(screen.Attribute(10, 14), 0x0F);
  EXPECT_EQ(screen.Text(13), " PRESS ANY KEY");
  for (int row : {1, 3, 5, 7, 9, 11, 12}) EXPECT_EQ(screen.Text(row), "") << row;
  EXPECT_TRUE(ShowsProofreadMenu(result.last));  // the menu comes back
  // The proofread has to close the file itself; a handle left open would be counted here.
  EXPECT_EQ(result.open_handles, 0);
  EXPECT_EQ(State.Run.Signature.ChecksumA, 0);  // cleared once shown
  EXPECT_EQ(State.Run.Signature.Length[0], 0);
}

TEST(ProofreadResult, ValuesOfFiles) {
  // 70,000 does not fit in 16 bits, so this length needs its second word, and it also gets a
  // thousands comma. The digits at the end make the tail of the file differ from the rest.
  std::string seventy_thousand = std::string(69990, 'x') + "0123456789";
  ReferenceSignature big = SignBytes(seventy_thousand);
  ReferenceSignature odd = SignBytes(std::string(999, '\x7F'));
  struct Case {
    std::string bytes, lines;
  } cases[] = {
      {"", "Checksum A > 0|Checksum B > 0|File length > 0"},
      {std::string(999, '\x7F'), "Checksum A > " + std::to_string(odd.a) + "|Checksum B > " +
                                     std::to_string(odd.b) + "|File length > 999"},
      {seventy_thousand, "Checksum A > " + std::to_string(big.a) + "|Checksum B > " +
                             std::to_string(big.b) + "|File length > 70,000"},
  };
  for (const Case& c : cases) {
    Scenario drive;
    drive.WriteFile("FILE.BIN", c.bytes);
    // No key is left for " PRESS ANY KEY", so the run stops on the result screen.
    drive.Keys(ProofreadKeys("FILE.BIN"));
    RunResult result = drive.Run(SigwardMain);
    EXPECT_EQ(ValueLines(ScreenWith(result, "Checksum A")), c.lines);
  }
}

TEST(ProofreadResult, NamesAsTypedAndWithAPath) {
  Scenario drive;
  drive.WriteFile("DOS/X.COM", "abc");
  drive.WriteFile("ABC.TXT", "abc");
  // After the first result the proofread menu is back, so the second round starts with B and not
  // with P.
  drive.Keys(ProofreadKeys("abc.txt") + " " + "B{Enter}\\DOS\\X.COM{Enter} ");
  RunResult result = drive.Run(SigwardMain);
  int shown = 0;
  for (const Screen& screen : result.screens) {
    if (screen.Text(13) != " PRESS ANY KEY") continue;
    // The name appears as it was typed, in small letters and with its path, although the file on
    // disk is ABC.TXT.
    EXPECT_EQ(screen.Text(2), shown == 0 ? "File \"abc.txt\"" : "File \"\\DOS\\X.COM\"");
    EXPECT_EQ(ValueLines(screen), "Checksum A > 294|Checksum B > 292|File length > 3");
    ++shown;
  }
  EXPECT_EQ(shown, 2);
}

TEST(ProofreadResult, TheSameFileTwiceShowsTheSameValues) {
  Scenario drive;
  drive.WriteFile("DATA.BIN", std::string(123457, 'q'));
  // Both rounds happen in one run of the program, so sums left over from the first would change
  // the second.
  drive.Keys(ProofreadKeys("DATA.BIN") + "{Esc}B{Enter}DATA.BIN{Enter}{Esc}");
  RunResult result = drive.Run(SigwardMain);
  std::vector<std::string> values;
  for (size_t i = 0; i < result.screens.size(); ++i) {
    if (result.screens[i].Text(13) != " PRESS ANY KEY") continue;
    values.push_back(ValueLines(result.screens[i]));
    // Even Esc at " PRESS ANY KEY" leads back to the proofread menu.
    ASSERT_LT(i + 1, result.screens.size());
    EXPECT_TRUE(ShowsProofreadMenu(result.screens[i + 1])) << i;
  }
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0], values[1]);
  EXPECT_NE(values[0].find("123,457"), std::string::npos);
}

TEST(ProofreadResult, FileUnfound) {
  struct Case {
    std::string key;
    // Here Esc goes back to the main menu and other keys to the proofread menu, unlike the result
    // screen, where Esc leads to the proofread menu too.
    bool main_menu_follows;
  } cases[] = {{"{Esc}", true}, {"x", false}, {"{Enter}", false}};
  for (const Case& c : cases) {
    Scenario drive;
    drive.Keys(ProofreadKeys("NONE.TXT") + c.key);
    RunResult result = drive.Run(SigwardMain);
    const Screen& screen = ScreenWith(result, "File unfound");
    EXPECT_EQ(screen.Text(6), "File unfound  PRESS ANY KEY") << screen.Dump();
    EXPECT_EQ(screen.AttributeOf(6, 0, 13), 0x0C);
    EXPECT_EQ(screen.Text(2), "File \"NONE.TXT\"");
    EXPECT_EQ(result.bells, 1);
    EXPECT_EQ(ShowsMainMenu(result.last), c.main_menu_follows) << c.key;
    EXPECT_EQ(ShowsProofreadMenu(result.last), !c.main_menu_follows) << c.key;
    // A file that was not found must leave no checksum behind for the next proofread.
    EXPECT_EQ(State.Run.Signature.ChecksumB, 0);
  }
}

TEST(ProofreadMenu, EscAtThePathGoesOnToTheNameAndEscThereLeaves) {
  Scenario drive;
  drive.Keys("PB{Esc}{Esc}");
  RunResult result = drive.Run(SigwardMain);
  // The five screens are the main menu, the proofread menu, the path prompt, the name prompt and
  // the main menu again. The first Esc is taken by the path prompt and does not end the input.
  ASSERT_EQ(result.screens.size(), 5u);
  EXPECT_NE(result.screens[2].FindRow("PATH > "), -1);
  EXPECT_NE(result.screens[3].FindRow("Filename > "), -1);
  EXPECT_TRUE(ShowsMainMenu(result.screens[4]));
}

TEST(ProofreadMenu, TheChosenDirectoryServesTheName) {
  Scenario drive;
  drive.WriteFile("WORK/ABC.TXT", "abc");
  drive.Keys("PB\\WORK{Enter}ABC.TXT{Enter}");
  RunResult result = drive.Run(SigwardMain);
  // The keys end with the name, so the last screen is the result still waiting for its key.
  EXPECT_EQ(ValueLines(result.last), "Checksum A > 294|Checksum B > 292|File length > 3");
}

TEST(ProofreadResult, AReadErrorEndsTheProofreadAtOnce) {
  Scenario drive;
  // The file is longer than one chunk, so the first read succeeds and the error comes with part of
  // the sums already made.
  drive.WriteFile("BIG.DAT", std::string(150000, 'b'));
  drive.Fail({headless::Service::ReadFile, 2, "BIG.DAT"});  // the second chunk
  drive.Keys(ProofreadKeys("BIG.DAT"));
  RunResult result = drive.Run(SigwardMain);
  EXPECT_EQ(result.faults_triggered, 1);
  EXPECT_EQ(result.bells, 1);
  EXPECT_EQ(result.open_handles, 0);
  // No key is waited for after the error line: the main menu follows.
  EXPECT_TRUE(ShowsMainMenu(result.last)) << result.last.Dump();
  // The sums of the part read before the error must not be shown on any screen.
  for (const Screen& screen : result.screens) EXPECT_EQ(screen.FindRow("Checksum A"), -1);
}

TEST(CommandLineProofread, OneResultThenTheProgramEnds) {
  for (const char* key : {"{Esc}", "x", "{Enter}"}) {
    Scenario drive;
    drive.WriteFile("ABC.TXT", "abc");
    drive.CommandTail(" abc.txt");
    // The added P would open the proofread menu if the program went on to the main loop. The
    // single recorded screen shows that it did not.
    drive.Keys(std::string(key) + "P");
    RunResult result = drive.Run(SigwardMain);
    ASSERT_EQ(result.screens.size(), 1u) << key;
    // A command-line name is shown in capitals, unlike one typed at the prompt.
    EXPECT_EQ(result.screens[0].Text(2), "File \"ABC.TXT\"");
    EXPECT_EQ(ValueLines(result.screens[0]), "Checksum A > 294|Checksum B > 292|File length > 3");
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_code, 0);
    // The screen is cleared on the way out, so the result is no longer on it.
    EXPECT_EQ(result.last.Text(0), "");
  }
}

TEST(CommandLineProofread, FileUnfoundEndsTheProgramWhateverTheKey) {
  // From the menu these two keys lead to different places; from the command line both end the
  // program.
  for (const char* key : {"{Esc}", "x"}) {
    Scenario drive;
    drive.CommandTail(" NONE.TXT");
    drive.Keys(key);
    RunResult result = drive.Run(SigwardMain);
    ASSERT_EQ(result.screens.size(), 1u);
    EXPECT_EQ(result.screens[0].Text(6), "File unfound  PRESS ANY KEY");
    EXPECT_TRUE(result.exited) << key;
    EXPECT_EQ(result.last.Text(6), "");
  }
}

TEST(CommandLineProofread, AReadErrorEndsTheProgram) {
  Scenario drive;
  drive.WriteFile("BIG.DAT", std::string(150000, 'b'));
  drive.Fail({headless::Service::ReadFile, 2, "BIG.DAT"});
  drive.CommandTail(" BIG.DAT");
  RunResult result = drive.Run(SigwardMain);
  // No screen is recorded because the program ends without waiting for a key, though the bell
  // still sounds.
  EXPECT_TRUE(result.screens.empty());
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.bells, 1);
  EXPECT_EQ(result.open_handles, 0);
}

// TargetName holds a typed name (up to 159 characters) or a command-line
// name (up to 126) whole, path included, the same both ways in.
TEST(ProofreadNames, LongNamesWithAPathAreHeldWholeBothWaysIn) {
  // The path is all capitals because the command line shows names in capitals and the prompt shows
  // them as typed. One expected text then serves both ways in.
  const std::string path = "\\LEVEL1\\LEVEL2\\LEVEL3\\LEVEL4\\LEVEL5\\LEVEL6\\LONGNAME.TXT";
  for (bool command_line : {false, true}) {
    Scenario drive;
    drive.WriteFile("LEVEL1/LEVEL2/LEVEL3/LEVEL4/LEVEL5/LEVEL6/LONGNAME.TXT", "abc");
    if (command_line) {
      drive.CommandTail(" " + path);
      drive.Keys("x");
    } else {
      // The typed run needs no key after the name, because the result screen is recorded while it
      // waits.
      drive.Keys(ProofreadKeys(path));
    }
    RunResult result = drive.Run(SigwardMain);
    const Screen& screen = ScreenWith(result, "Checksum A");
    EXPECT_EQ(screen.Text(2), "File \"" + path + "\"") << command_line;
    EXPECT_EQ(ValueLines(screen), "Checksum A > 294|Checksum B > 292|File length > 3");
  }
  // The longest typed name: 159 characters, kept whole (and not found).
  std::string longest(159, 'n');
  Scenario drive;
  drive.Keys(ProofreadKeys(longest));
  RunResult result = drive.Run(SigwardMain);
  // State outlives the run, so the name can still be compared after Run has returned.
  EXPECT_EQ(std::string(State.TargetName), longest);
  EXPECT_NE(ScreenWith(result, "File unfound").FindRow("File unfound"), -1);
}

}  // namespace
