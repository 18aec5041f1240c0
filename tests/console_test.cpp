// The screen-script writer, the key reader and line editor, and the decimal
// writers, driven through small programs on the headless machine.
#include <gtest/gtest.h>

#include <string>

#include "console/decimal.h"
#include "console/keyboard.h"
#include "console/writer.h"
#include "machine/headless/scenario.h"
#include "machine/machine.h"
#include "shell/program_state.h"

namespace {

using console::WriteScript;
using headless::RunResult;
using headless::Scenario;

// What a test program saw, for the checks after the run.
struct Seen {
  // Starting from Cancelled means a program that never stores an outcome can't pass for one that
  // read a line.
  console::LineOutcome line = console::LineOutcome::Cancelled;
  console::Key key;
  std::string input;
  uint16_t input_length = 0;
  uint16_t ticks = 0;
} seen;

// State and seen are globals that outlive a Scenario, so each program calls this first. Anything a
// program sets up in State has to come after this call, or it is wiped.
void Fresh() {
  State = ProgramState{};
  seen = Seen{};
}

// Reads InputLine as a C string, so the copy stops at the first zero byte, while the length comes
// from the separate counter. After an entered line that counter includes the terminator: "AB"
// gives 3.
void KeepLine() {
  seen.input = reinterpret_cast<const char*>(State.InputLine);
  seen.input_length = State.Run.InputLength;
}

// The program is a plain function pointer, so the lambdas can capture nothing; the unary + turns
// them into one. Values pass in and out through statics, seen and State.
RunResult RunProgram(Scenario& drive, void (*program)()) { return drive.Run(program); }

TEST(ScreenWriter, ControlsAndTheirLimits) {
  Scenario drive;
  RunResult result = RunProgram(
      drive, +[] {
        Fresh();
        console::DetectAdapter();
        // After "x" and "y" the cursor is on column 2, so the third [LEFT] has nowhere to go and
        // "z" replaces "x" in column 0.
        WriteScript(SCREEN_SCRIPT(
            R"~([A=07] [CLS] [A=00] "x" [A=1F] "y" [LEFT] [LEFT] [LEFT] "z" [UP] "u")~"));
        console::PlaceCursor(24, 5);
        // This script sets no attribute of its own, so the 1Fh from the script before still
        // applies. [HOME] and [RIGHT] lead to column 1, where "r" is written, and [STAY] leaves
        // the cursor showing on column 2.
        WriteScript(SCREEN_SCRIPT(R"~([DOWN] "d" [HOME] [RIGHT] "r" [STAY])~"));
        machine::Exit(0);
      });
  const headless::Screen& screen = result.last;
  // [A=00] set attribute 00h without ending the script; [LEFT] stops at column 0.
  EXPECT_EQ(screen.Text(0).substr(0, 3), "zr");
  EXPECT_EQ(screen.Attribute(0, 0), 0x1F);
  EXPECT_EQ(screen.Attribute(0, 1), 0x1F);
  EXPECT_EQ(screen.Text(24), "     d");  // [DOWN] on row 24 does nothing
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorRow(), 0);
  EXPECT_EQ(screen.CursorColumn(), 2);
}

TEST(ScreenWriter, FullRowsWrapAndTheLastRowScrolls) {
  Scenario drive;
  RunResult result = RunProgram(
      drive, +[] {
        Fresh();
        WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS] "top")~"));
        console::PlaceCursor(1, 0);
        // Exactly 80 characters fill columns 0 to 79, and the last one already moves the cursor to
        // row 2, column 0. The [NL] that follows therefore goes on to row 3.
        for (int i = 0; i < 80; ++i) console::WriteCharacter(static_cast<uint8_t>('0' + i % 10));
        WriteScript(SCREEN_SCRIPT(R"~([NL] "after" [STAY])~"));
        console::PlaceCursor(24, 0);
        // The [NL] on row 24 moves the screen up a row: the digits go from row 1 to 0, "after"
        // from 3 to 2 and "bottom" from 24 to 23, which frees row 24 for "new".
        WriteScript(SCREEN_SCRIPT(R"~("bottom" [NL] "new")~"));
        machine::Exit(0);
      });
  const headless::Screen& screen = result.last;
  // Row 1 was full, so the [NL] left row 2 empty; then two scrolls moved
  // everything up: "top" is gone, "after" (row 3) now stands on row 2.
  EXPECT_EQ(screen.Text(0).substr(0, 10), "0123456789");
  EXPECT_EQ(screen.Text(1), "");
  EXPECT_EQ(screen.Text(2), "after");
  EXPECT_EQ(screen.Text(23), "bottom");
  EXPECT_EQ(screen.Text(24), "new");
  EXPECT_FALSE(screen.CursorVisible());  // no [STAY]: parked
}

TEST(ScreenWriter, WriteCharacterShowsControlBytesAsCharacters) {
  Scenario drive;
  RunResult result = RunProgram(
      drive, +[] {
        Fresh();
        WriteScript(SCREEN_SCRIPT(R"~([A=0F] [CLS])~"));
        // The literals are split because a hex escape takes in all the hex digits after it: \xEA
        // followed directly by B would be read as one escape, \xEAB.
        console::WriteString(
            "A\xFF\xFE\xEA"
            "B\rC\x07");
        machine::Exit(0);
      });
  // Bytes with control values from a name are shown, not obeyed; CR starts a
  // new line; a bell byte is a glyph.
  EXPECT_EQ(result.last.Row(0).substr(0, 5),
            "A\xFF\xFE\xEA"
            "B");
  EXPECT_EQ(result.last.Attribute(0, 1), 0x0F);
  EXPECT_EQ(result.last.Row(1).substr(0, 2), "C\x07");
  // The 07h byte went through WriteString and rang nothing; in the next test Beep is what counts
  // as a bell.
  EXPECT_EQ(result.bells, 0);
}

TEST(ScreenWriter, TemplatesAndQuotedNames) {
  Scenario drive;
  RunResult result = RunProgram(
      drive, +[] {
        Fresh();
        WriteScript(SCREEN_SCRIPT(R"~([A=1E] [CLS])~"));
        // Pairs of a character and its repeat count. The zero character ends the template, so
        // neither the 5 beside it nor the 'X' pair shows on the row.
        const uint8_t pairs[] = {'<', 1, '-', 24, '>', 1, 0, 5, 'X', 3};
        console::WriteTemplate(pairs);
        console::PlaceCursor(1, 0);
        console::WriteQuotedName("NAME.TXT");
        console::Beep();
        machine::Exit(0);
      });
  EXPECT_EQ(result.last.Text(0), "<" + std::string(24, '-') + ">");
  EXPECT_EQ(result.last.Text(1), "\"NAME.TXT\"");
  EXPECT_EQ(result.bells, 1);
}

// Each adapter is checked for its video segment, status port and need to wait for retrace. Only
// the CGA waits: the monochrome adapter has a port, 3BAh, but no wait, and the VGA leaves the port
// at 0.
TEST(ScreenWriter, AdapterDetection) {
  struct Case {
    host::Adapter adapter;
    uint16_t segment;
    bool retrace;
  } cases[] = {
      {host::Adapter::Vga, 0xB800, false},
      {host::Adapter::Monochrome, 0xB000, false},
      {host::Adapter::Cga, 0xB800, true},
  };
  for (const Case& c : cases) {
    Scenario drive;
    drive.UseAdapter(c.adapter);
    // Static so that the captureless program can fill it. It takes a copy of State before the
    // exit, and each pass of the loop overwrites it.
    static ProgramState after;
    RunProgram(
        drive, +[] {
          Fresh();
          console::DetectAdapter();
          WriteScript(SCREEN_SCRIPT(R"~("hi")~"));
          after = State;
          machine::Exit(0);
        });
    EXPECT_EQ(after.VideoSegment, c.segment);
    EXPECT_EQ(after.RetraceWait, c.retrace);
    EXPECT_EQ(after.StatusPort, c.adapter == host::Adapter::Vga          ? 0
                                : c.adapter == host::Adapter::Monochrome ? 0x3BA
                                                                         : 0x3DA);
  }
}

// For an entered line, length counts the text and its terminator; for a cancelled one it is just
// the characters typed so far, so "AB" then Esc gives 2. The input text is compared only for
// entered lines.
struct LineCase {
  const char* name;
  const char* keys;
  bool valid_typed_ahead;
  console::LineOutcome outcome;
  const char* input;
  uint16_t length;
};

TEST(LineEditor, Outcomes) {
  // With valid_typed_ahead the line already holds "VALID" when reading starts, so "1" gives
  // "VALID1" and a length of 7. Six Backspaces against those five letters show that the extra one
  // does no harm, and "X" then stands alone with length 2.
  const LineCase cases[] = {
      {"typed", "AB{Enter}", false, console::LineOutcome::Entered, "AB", 3},
      {"case kept", "dos\\x{Enter}", false, console::LineOutcome::Entered, "dos\\x", 6},
      {"empty enter", "{Enter}", false, console::LineOutcome::Cancelled, "", 0},
      {"esc", "AB{Esc}", false, console::LineOutcome::Cancelled, "", 2},
      {"backspace", "AX{Backspace}B{Enter}", false, console::LineOutcome::Entered, "AB", 3},
      {"backspace on empty", "{Backspace}{Backspace}A{Enter}", false, console::LineOutcome::Entered,
       "A", 2},
      // Keypad keys type nothing, NumLock on ({37:47} is keypad 7) or off.
      {"keypad", "{37:47}{Home}{F1}{Tab}1{Enter}", false, console::LineOutcome::Entered, "1", 2},
      {"ctrl+h is a character", "{Ctrl+H}{Enter}", false, console::LineOutcome::Entered, "\x08", 2},
      {"typed ahead", "1{Enter}", true, console::LineOutcome::Entered, "VALID1", 7},
      {"typed ahead kept", "{Enter}", true, console::LineOutcome::Entered, "VALID", 6},
      {"typed ahead erased",
       "{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}X{Enter}", true,
       console::LineOutcome::Entered, "X", 2},
  };
  for (const LineCase& c : cases) {
    Scenario drive;
    drive.Keys(c.keys);
    static bool typed_ahead;
    typed_ahead = c.valid_typed_ahead;
    RunResult result = RunProgram(
        drive, +[] {
          Fresh();
          WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS] "> " [STAY])~"));
          // Must follow Fresh, which would clear it. CreateMenu in CreateRun is what makes
          // ReadLine start with "VALID" in the line.
          if (typed_ahead) State.Run.CreateRun = CreateMenu;
          seen.line = console::ReadLine();
          KeepLine();
          machine::Exit(0);
        });
    EXPECT_EQ(seen.line, c.outcome) << c.name;
    if (c.outcome == console::LineOutcome::Entered) {
      EXPECT_EQ(seen.input, c.input) << c.name;
    }
    EXPECT_EQ(seen.input_length, c.length) << c.name;
  }
}

TEST(LineEditor, BackspaceAfterAWrap) {
  Scenario drive;
  // The line wraps onto row 1 with "b" in column 0; Backspace blanks it and
  // leaves the cursor there, a second one takes back an "a" that stays
  // visible on the row above.
  drive.Keys(std::string(79, 'a') + "b{Backspace}{Backspace}");
  RunResult result = RunProgram(
      drive, +[] {
        Fresh();
        WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS] ">" [STAY])~"));
        // No Enter is queued, so the keys run out inside ReadLine and the run ends there. The
        // checks use the last screen and read State directly.
        console::ReadLine();
      });
  // Before(80) is the screen once the 80 characters were taken and before the first Backspace. The
  // ">" and 79 "a"s fill row 0, which puts "b" on row 1.
  EXPECT_EQ(result.Before(80).Text(1), "b");
  const headless::Screen& screen = result.last;  // waiting for the next key
  EXPECT_EQ(screen.Text(0), ">" + std::string(79, 'a'));
  EXPECT_EQ(screen.Text(1), "");
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 0);
  // 80 characters typed less two taken back. The count is 78 although row 0 still shows 79 "a"s,
  // so the screen can't be used to tell the line's length.
  EXPECT_EQ(State.Run.InputLength, 78);
}

TEST(LineEditor, AFullLineTakesOnlyEnter) {
  Scenario drive;
  drive.Keys(std::string(165, 'x') + "{Enter}");
  RunResult result = RunProgram(
      drive, +[] {
        Fresh();
        WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS] [STAY])~"));
        seen.line = console::ReadLine();
        KeepLine();
        machine::Exit(0);
      });
  EXPECT_EQ(seen.line, console::LineOutcome::Entered);
  // The line holds 159 characters, and the terminator makes the length 160. Of the 165 keys, the
  // last 6 are refused with one bell each.
  EXPECT_EQ(seen.input, std::string(159, 'x'));
  EXPECT_EQ(seen.input_length, 160);
  EXPECT_EQ(result.bells, 6);
  // With no prompt the text starts in column 0: 80 characters on row 0 and the other 79 here.
  EXPECT_EQ(result.last.Text(1), std::string(79, 'x'));  // the extra keys were not echoed
}

TEST(KeyReader, MenuKeysAndPressAnyKey) {
  Scenario drive;
  drive.Keys("v{37:47}{Backspace}{Esc}q");
  // Four menu reads use up v, keypad 7, Backspace and Esc, which leaves q for PressAnyKey.
  static console::Key keys[4];
  RunResult result = RunProgram(
      drive, +[] {
        Fresh();
        WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS] "Menu" [STAY])~"));
        for (console::Key& key : keys) key = console::ReadMenuKey();
        seen.key = console::PressAnyKey();
        machine::Exit(0);
      });
  // ReadMenuKey turns a letter into its capital, while PressAnyKey further down returns 'q' as
  // typed.
  EXPECT_EQ(keys[0].character, 'V');
  EXPECT_EQ(keys[0].outcome, console::KeyOutcome::Accepted);
  EXPECT_EQ(keys[1].character, '7');  // a keypad digit keeps its character
  EXPECT_EQ(keys[1].outcome, console::KeyOutcome::Ignored);
  EXPECT_EQ(keys[2].outcome, console::KeyOutcome::Ignored);
  EXPECT_EQ(keys[3].outcome, console::KeyOutcome::Escape);
  EXPECT_EQ(seen.key.character, 'q');
  EXPECT_EQ(result.last.Text(0), "Menu PRESS ANY KEYq");  // no echo in menus
  // The prompt with its leading space is 14 cells, columns 4 to 17, in the current attribute 07h
  // with the top bit set. The echoed key lands on column 18 in plain 07h.
  EXPECT_EQ(result.last.AttributeOf(0, 4, 14), 0x87);
  EXPECT_EQ(result.last.Attribute(0, 18), 0x07);
}

TEST(KeyReader, PauseLastsTenTicksAcrossTheWrap) {
  Scenario drive;
  // Starting six ticks before the counter returns to zero puts the wrap inside the pause. In 16
  // bits, 0004h less FFFAh is still 10.
  drive.FirstTick(0xFFFA);
  RunProgram(
      drive, +[] {
        Fresh();
        console::Pause();
        // On this machine each read of the timer moves it on by one, so this read returns the tick
        // after the last one Pause saw.
        seen.ticks = machine::TimerTicks();
        machine::Exit(0);
      });
  // Ticks read: FFFAh (start), then FFFBh .. 0004h, the tenth after the start.
  EXPECT_EQ(seen.ticks, 0x0005);
}

// The 16-bit writer puts no commas in, as 65535 shows; the 32-bit writer groups by three digits.
// The values sit around the places where a comma appears, and 4294967295 is the largest possible.
TEST(Decimal, SixteenAndThirtyTwoBits) {
  struct Case {
    uint32_t value;
    bool wide;
    const char* text;
  } cases[] = {
      {0, false, "0"},
      {7, false, "7"},
      {65535, false, "65535"},
      {0, true, "0"},
      {999, true, "999"},
      {1000, true, "1,000"},
      {10000, true, "10,000"},
      {1000000, true, "1,000,000"},
      {100000000, true, "100,000,000"},
      {4294967295u, true, "4,294,967,295"},
      {70000, true, "70,000"},
  };
  for (const Case& c : cases) {
    Scenario drive;
    static uint32_t value;
    static bool wide;
    value = c.value;
    wide = c.wide;
    RunResult result = RunProgram(
        drive, +[] {
          Fresh();
          WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS] [STAY])~"));
          // The 32-bit value is passed as two halves, low word first: 70000 is 4464 and 1, since 1
          // * 65536 + 4464 = 70000.
          if (wide)
            console::WriteDecimal32(static_cast<uint16_t>(value),
                                    static_cast<uint16_t>(value >> 16));
          else
            console::WriteDecimal16(static_cast<uint16_t>(value));
          // The digits are left in InputLine, the same buffer the line editor uses, so writing a
          // number overwrites a line read earlier unless it was copied.
          seen.input = reinterpret_cast<const char*>(State.InputLine);
          machine::Exit(0);
        });
    EXPECT_EQ(result.last.Text(0), c.text) << c.value;
    if (c.wide) {
      std::string digits = c.text;
      // The expected digits come from the displayed text, so "1,000,000" is compared as "1000000".
      std::erase(digits, ',');
      EXPECT_EQ(seen.input, digits) << "InputLine keeps the digits without commas";
    }
  }
}

}  // namespace
