// The picker's window with its select bar and side panel, its moves, and the
// no-files message. The window's cells are stored straight into video memory;
// the side panel goes through the screen writer.
#include "picker/reference_picker.h"

#include "console/decimal.h"
#include "console/keyboard.h"
#include "console/writer.h"
#include "listing/reference_writer.h"
#include "machine/machine.h"
#include "picker/reference_list.h"
#include "shell/program_state.h"
#include "shell/recovery.h"

namespace {

// Rows 0 to 23. Row 24 stays free, and ShowReferenceList puts its prompt for the next screen
// there.
constexpr uint8_t kWindowRows = 24;
constexpr uint8_t kLastWindowRow = kWindowRows - 1;
// The longest name, 12 characters, and one blank. ShowReferenceList uses it as the distance
// between its columns too.
constexpr uint8_t kWindowWidth = 13;
constexpr uint8_t kBarAttribute = 0x70;
constexpr uint8_t kWindowAttribute = 0x1B;
// PgUp and PgDn set their counter to this; the pending steps give 23 moves.
constexpr uint8_t kPageSteps = 24;

void StoreWindowCell(uint8_t row, uint8_t column, uint8_t character, uint8_t attribute) {
  // 80 cells a row, two bytes a cell: row 2, column 5 gives (160 + 5) * 2 = 330.
  uint16_t offset = static_cast<uint16_t>((row * 80 + column) * 2);
  machine::StoreVideoCell(State.VideoSegment, offset,
                          static_cast<uint16_t>(character | attribute << 8));
}

// Besides drawing, this finds the marked slot in the window and records it in HighlightedSlot and
// HighlightRow. The moves and the side panel work from these two, so a draw has to follow each
// move before the next one.
void DrawWindow() {
  for (uint8_t row = 0; row < kWindowRows; ++row) {
    uint16_t slot = static_cast<uint16_t>(State.Run.TopSlot + row);
    if (SlotIsEnd(slot)) {
      // Goes on with the outer loop's row, so the rest of the window is blanked. Slots behind the
      // end are not read, as they may hold names from an earlier, longer list.
      for (; row < kWindowRows; ++row)
        for (uint8_t column = 0; column < kWindowWidth; ++column)
          StoreWindowCell(row, column, ' ', kWindowAttribute);
      return;
    }
    uint8_t attribute = kWindowAttribute;
    if (SlotIsMarked(slot)) {
      attribute = kBarAttribute;
      State.HighlightedSlot = slot;
      State.HighlightRow = row;
    }
    char name[kSlotSize + 1];
    SlotName(slot, name);
    bool ended = false;
    for (uint8_t column = 0; column < kWindowWidth; ++column) {
      // Once the NUL is met, `ended` stays true, because SlotName leaves the bytes behind it
      // unset. VALID.REF fills columns 0 to 8, and 9 to 12 become blanks in the row's attribute.
      ended = ended || name[column] == 0;
      StoreWindowCell(row, column, ended ? ' ' : static_cast<uint8_t>(name[column]), attribute);
    }
  }
}

// At least two digits: 0 to 9 get a leading 0.
void WriteTwoDigits(uint16_t value) {
  if (value < 10) console::WriteCharacter('0');
  console::WriteDecimal16(value);
}

// The highlighted file's date and time, as MM-DD-YY  HH:MM:SSA (or P). When
// the file cannot be read, FileDate and FileTime show as they were.
void WriteHighlightedStamp() {
  char name[kSlotSize + 1];
  SlotName(State.HighlightedSlot, name);
  uint16_t length = 0;
  for (; name[length] != 0; ++length) State.InputLine[length] = static_cast<uint8_t>(name[length]);
  State.InputLine[length] = 0;
  ReadFileStamp(reinterpret_cast<const char*>(State.InputLine));

  // DOS packing: 0x1E67 holds year 15, month 3 and day 7, and shows as 03-07-95.
  uint16_t date = State.FileDate;
  uint16_t time = State.FileTime;
  uint16_t year = date >> 9;  // years since 1980
  WriteTwoDigits((date >> 5) & 0x0F);
  console::WriteCharacter('-');
  WriteTwoDigits(date & 0x1F);
  console::WriteCharacter('-');
  // Two-digit year: 19 (1999) gives 99, 20 (2000) gives 00.
  WriteTwoDigits(year < 20 ? static_cast<uint16_t>(year + 80) : static_cast<uint16_t>(year - 20));
  console::WriteCharacter(' ');
  console::WriteCharacter(' ');
  // 0x6D2F holds hour 13, minute 41 and 15 two-second units, and shows as 01:41:30P. Noon stays 12
  // with P; midnight shows as 00 with A.
  uint16_t hours = time >> 11;
  bool after_noon = hours >= 12;
  WriteTwoDigits(hours > 12 ? static_cast<uint16_t>(hours - 12) : hours);
  console::WriteCharacter(':');
  WriteTwoDigits((time >> 5) & 0x3F);
  console::WriteScript(SCREEN_SCRIPT(R"~([A=02] ":" [STAY])~"));
  WriteTwoDigits(static_cast<uint16_t>((time & 0x1F) * 2));
  if (after_noon)
    console::WriteScript(SCREEN_SCRIPT(R"~([A=07] "P" [STAY])~"));
  else
    console::WriteScript(SCREEN_SCRIPT(R"~([A=0F] "A" [STAY])~"));
}

// Has to run after DrawWindow, which sets the HighlightedSlot whose stamp is shown here.
void DrawSidePanel() {
  console::PlaceCursor(8, 20);
  console::WriteScript(SCREEN_SCRIPT(R"~([A=3F] " Select a reference file ")~"));
  console::PlaceCursor(10, 20);
  console::WriteScript(
      SCREEN_SCRIPT(R"~([A=0F] [18] [19] " PgUp PgDn " [A=03] "moves " [22] "select bar" [22])~"));
  console::PlaceCursor(12, 20);
  console::WriteScript(
      SCREEN_SCRIPT(R"~([A=03] "Press " [A=0F] " Enter " [A=03] "to select a file")~"));
  console::PlaceCursor(14, 20);
  console::WriteScript(SCREEN_SCRIPT(R"~([A=0F] "Esc " [A=03] " aborts")~"));
  console::PlaceCursor(16, 20);
  console::WriteScript(
      SCREEN_SCRIPT(R"~([A=0D] "Highlighted file's date & time: " [A=0F] [STAY])~"));
  WriteHighlightedStamp();
  console::ParkCursor();
}

// Keeps a single slot marked. `to` must be a filled slot: a mark on the end slot would make its
// zero byte 0x80, and the list would no longer end there.
void MoveMark(uint16_t from, uint16_t to) {
  SetSlotMark(from, false);
  SetSlotMark(to, true);
}

void MoveUp() {
  uint16_t top = State.Run.TopSlot;
  // On the top row the window scrolls instead: with top 5, the mark goes from slot 5 to 4 and top
  // becomes 4, so the bar stays on row 0.
  if (State.HighlightRow == 0) {
    if (top == 0) return;
    MoveMark(top, static_cast<uint16_t>(top - 1));
    State.Run.TopSlot = static_cast<uint16_t>(top - 1);
    return;
  }
  uint16_t highlighted = static_cast<uint16_t>(top + State.HighlightRow);
  MoveMark(highlighted, static_cast<uint16_t>(highlighted - 1));
}

void MoveDown() {
  uint16_t top = State.Run.TopSlot;
  uint16_t highlighted = static_cast<uint16_t>(top + State.HighlightRow);
  // Tested before the mark moves, so that the end slot is never marked.
  if (SlotIsEnd(static_cast<uint16_t>(highlighted + 1))) return;
  MoveMark(highlighted, static_cast<uint16_t>(highlighted + 1));
  // From the last row the window follows the mark: with top 0, the mark goes from slot 23 to 24,
  // top becomes 1, and slot 24 is drawn on row 23.
  if (State.HighlightRow == kLastWindowRow) State.Run.TopSlot = static_cast<uint16_t>(top + 1);
}

// Enter: the first marked slot from the top row on.
void ChooseHighlighted() {
  // The bar is always inside the window, so the search can start at its top; the end test bounds
  // it.
  uint16_t slot = State.Run.TopSlot;
  while (!SlotIsMarked(slot) && !SlotIsEnd(slot)) ++slot;
  char name[kSlotSize + 1];
  SlotName(slot, name);
  uint16_t length = 0;
  // Stops one short of the array's size to leave room for the NUL.
  for (; name[length] != 0 && length + 1u < sizeof State.ReferenceName; ++length)
    State.ReferenceName[length] = name[length];
  State.ReferenceName[length] = 0;
}

[[noreturn]] void LeaveWithoutName() {
  if (State.InValidateMenu == MenuEntering) State.InValidateMenu = MenuOff;
  ReenterMainLoop();
}

void ServeWindow() {
  console::WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS])~"));
  // Matches the mark that PickReferenceFile has put on slot 0.
  State.Run.TopSlot = 0;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      DrawWindow();
      DrawSidePanel();
    }
    // The next pass draws again unless a branch below clears this, as the page keys do (nothing
    // has moved yet) and keys without a use here.
    redraw = true;
    // Counts down before it tests: 24 becomes 23 and moves, 2 becomes 1 and moves, 1 becomes 0 and
    // falls through to the key read. Pending steps run before a new key is read, each followed by
    // a redraw.
    if (State.Run.PageUpSteps != 0 && --State.Run.PageUpSteps != 0) {
      MoveUp();
      continue;
    }
    if (State.Run.PageDownSteps != 0 && --State.Run.PageDownSteps != 0) {
      MoveDown();
      continue;
    }
    console::Key key = console::ReadMenuKey();
    switch (key.scan) {
      case console::ScanEnter:
        ChooseHighlighted();
        return;
      case console::ScanDown:
        MoveDown();
        continue;
      case console::ScanUp:
        MoveUp();
        continue;
      case console::ScanPageUp:
        State.Run.PageUpSteps = kPageSteps;
        redraw = false;
        continue;
      case console::ScanPageDown:
        State.Run.PageDownSteps = kPageSteps;
        redraw = false;
        continue;
      default:
        break;
    }
    if (key.outcome == console::KeyOutcome::Escape) LeaveWithoutName();
    redraw = false;
  }
}

}  // namespace

void PickReferenceFile() {
  FoundFiles found = FindReferenceFiles();
  if (found == FoundFiles::None) {
    console::Beep();
    console::WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS])~"));
    console::PlaceCursor(12, 12);
    console::WriteScript(SCREEN_SCRIPT(
        R"~([A=0C] "There are no " [22] "VALIDx.REF" [22] " files in current directory")~"));
    console::PlaceCursor(14, 31);
    console::PressAnyKey();
    // With the menu state off, the caller simply goes on without a name; otherwise the state is
    // cleared and control goes to the main loop.
    if (State.InValidateMenu == MenuOff) return;
    State.InValidateMenu = MenuOff;
    ReenterMainLoop();
  }
  // Sorting has to come before marking: the sort compares raw bytes, and bit 7 would put the
  // marked slot behind all the others.
  if (found == FoundFiles::Several) SortReferenceList();
  SetSlotMark(0, true);
  // A create run just shows the names; no choice is made and ReferenceName is not touched here.
  if (State.Run.CreateRun != CreateOff) {
    ShowReferenceList();
    return;
  }
  ServeWindow();
}

void ShowReferenceList() {
  // Kept outside the screen loop, so the next screen goes on where the last one stopped.
  uint16_t slot = 0;
  for (;;) {
    console::WriteScript(SCREEN_SCRIPT(R"~([A=17] [CLS] [STAY])~"));
    State.Run.ListColumn = 0;
    for (;;) {
      if (SlotIsEnd(slot)) {
        console::WriteScript(SCREEN_SCRIPT(R"~([A=0F] " Press a key ")~"));
        console::ReadMenuKey();
        return;
      }
      char name[kSlotSize + 1];
      SlotName(slot++, name);
      console::WriteString(name);
      console::WriteCharacter(0x0D);
      // Relies on the CR just written having advanced CursorRow; the cursor is then set back to
      // the current column. At row 24 the next column begins.
      if (State.CursorRow < kWindowRows) {
        console::PlaceCursor(State.CursorRow, State.Run.ListColumn);
        continue;
      }
      State.Run.ListColumn = static_cast<uint8_t>(State.Run.ListColumn + kWindowWidth);
      // Columns start at 0, 13, 26, 39, 52 and 65; 78 ends the screen, after 6 * 24 = 144 names.
      if (State.Run.ListColumn >= 68) break;
      console::PlaceCursor(0, State.Run.ListColumn);
    }
    console::PlaceCursor(24, 65);
    console::WriteScript(SCREEN_SCRIPT(R"~([A=0F] " Press a key ")~"));
    if (console::ReadMenuKey().outcome == console::KeyOutcome::Escape) return;
  }
}
