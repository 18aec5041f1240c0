// The reference-file picker: the window with its select bar, moves and side
// panel (run as a plain function, as the validation menu calls it), the
// list form from the Create menu, the sort order, hidden files, and a
// directory with more names than the slots hold.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cstdio>
#include <string>
#include <vector>

#include "listing_fixture.h"
#include "machine/headless/scenario.h"
#include "machine/host/host_machine.h"
#include "picker/reference_list.h"
#include "picker/reference_picker.h"
#include "shell/sigward.h"

namespace {

using headless::RunResult;
using headless::Scenario;
using headless::Screen;

// Filled in by PickInWindow during the run and read by the tests once Run has returned.
std::string chosen;

// With InValidateMenu set, the picker opens its window instead of the list form. The chosen name
// is copied out before Exit ends the run, so a test whose keys run out before Enter would see the
// choice of an earlier run.
void PickInWindow() {
  fixture::StartCore();
  State.InValidateMenu = MenuActive;
  PickReferenceFile();
  chosen = State.ReferenceName;
  machine::Exit(0);
}

// Zero padding to a fixed width makes byte order agree with number order: Numbered(7, 3) is
// VALID007.REF, which sorts before VALID010.REF.
std::string Numbered(int i, int width) {
  char name[16];
  std::snprintf(name, sizeof name, "VALID%0*d.REF", width, i);
  return name;
}

// The 13 cells of a window row.
std::string WindowRow(const Screen& screen, int row) { return screen.Row(row).substr(0, 13); }

TEST(Picker, TheWindowShowsTheNamesTheBarAndTheSidePanel) {
  Scenario drive;
  drive.WriteFile("VALID1.REF", "");
  drive.SetStamp("VALID1.REF", 1999, 3, 7, 14, 5, 58);
  drive.Keys("x{Enter}");
  RunResult result = drive.Run(PickInWindow);
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(chosen, "VALID1.REF");
  const Screen& window = result.screens[0];
  EXPECT_EQ(WindowRow(window, 0), "VALID1.REF   ");
  EXPECT_EQ(window.AttributeOf(0, 0, 13), 0x70);
  for (int row = 1; row < 24; ++row) {
    EXPECT_EQ(WindowRow(window, row), std::string(13, ' '));
    // Rows without a name still carry the window's colour across all 13 cells; the bar's 0x70 is
    // on row 0 alone.
    EXPECT_EQ(window.AttributeOf(row, 0, 13), 0x1B);
  }
  EXPECT_EQ(window.AttributeOf(24, 0, 80), 0x07);
  EXPECT_EQ(window.AttributeOf(0, 13, 7), 0x07);
  EXPECT_EQ(window.Row(8).substr(20, 25), " Select a reference file ");
  EXPECT_EQ(window.AttributeOf(8, 20, 25), 0x3F);
  EXPECT_EQ(window.Row(10).substr(20, 31), "\x18\x19 PgUp PgDn moves \"select bar\"");
  EXPECT_EQ(window.Attribute(10, 20), 0x0F);
  EXPECT_EQ(window.Attribute(10, 33), 0x03);
  EXPECT_EQ(window.Row(12).substr(20, 29), "Press  Enter to select a file");
  EXPECT_EQ(window.Attribute(12, 26), 0x0F);
  EXPECT_EQ(window.Row(14).substr(20, 11), "Esc  aborts");
  // The label takes 32 cells from column 20, so the stamp starts at column 52. Its 19 characters
  // and 9 blanks fill the row to column 79.
  EXPECT_EQ(window.Row(16).substr(20),
            "Highlighted file's date & time: 03-07-99  02:05:58P" + std::string(9, ' '));
  EXPECT_EQ(window.Attribute(16, 20), 0x0D);
  // The stamp has three colours: date, hour and minute in the 15 cells from column 52, ":58" in
  // the three from column 67, and the A or P at column 70.
  EXPECT_EQ(window.AttributeOf(16, 52, 15), 0x0F);
  EXPECT_EQ(window.AttributeOf(16, 67, 3), 0x02);
  EXPECT_EQ(window.Attribute(16, 70), 0x07);
  EXPECT_FALSE(window.CursorVisible());
  EXPECT_EQ(result.screens[1].Row(16), window.Row(16));  // x redraws nothing new
}

TEST(Picker, TheSidePanelShowsEachHighlightedFilesStamp) {
  struct StampCase {
    int year, month, day, hour, minute, second;
    const char* shown;
  };
  // The cases cover the edges of the format. Midnight keeps hour 00 with A, while noon is 12 with
  // P. File stamps count seconds in twos, so 7 shows as 06 and 59 as 58. Years from 2000 on lose
  // 2000, which leaves three digits for 2107.
  const StampCase cases[] = {
      {2003, 11, 20, 0, 30, 0, "11-20-03  00:30:00A"},
      {2000, 1, 2, 12, 0, 7, "01-02-00  12:00:06P"},
      {1980, 12, 31, 23, 59, 59, "12-31-80  11:59:58P"},
      {2107, 6, 9, 9, 8, 4, "06-09-107  09:08:04A"},
  };
  Scenario drive;
  for (int i = 0; i < 4; ++i) {
    const StampCase& c = cases[i];
    drive.WriteFile(Numbered(i, 1), "");
    drive.SetStamp(Numbered(i, 1), c.year, c.month, c.day, c.hour, c.minute, c.second);
  }
  // (Esc would re-enter the main loop, which a plain function lacks.)
  // A file that cannot be opened shows the stamp read last.
  drive.WriteFile("VALID4.REF", "");
  // The fifth name is in the list but its open fails, so its row tests what the panel does without
  // a new stamp.
  drive.Fail(headless::Fault{headless::Service::OpenFile, 0, "VALID4.REF"});
  drive.Keys("{Down}{Down}{Down}{Down}{Enter}");
  RunResult result = drive.Run(PickInWindow);
  // One screen is recorded per key wait, so screens[i] is the window after i Downs, with the bar
  // on row i. The fifth screen expects the stamp of case 3 again.
  for (int i = 0; i < 5; ++i) {
    const char* shown = cases[i < 4 ? i : 3].shown;
    SCOPED_TRACE(shown);
    EXPECT_EQ(result.screens[i].Row(16).substr(52, std::string(shown).size()), shown);
    EXPECT_EQ(result.screens[i].Attribute(i, 0), 0x70);
  }
}

TEST(Picker, TheBarMovesScrollsAndPagesByTwentyThree) {
  Scenario drive;
  // Thirty names are six more than the 24 rows of the window, so the list has to scroll.
  for (int i = 1; i <= 30; ++i) drive.WriteFile(Numbered(i, 2), "");
  // 23 Downs to row 23, one more scrolls; PgUp back to the top and 23 rows
  // up; PgDn from the first name; Up at the top does nothing.
  std::string keys;
  for (int i = 0; i < 24; ++i) keys += "{Down}";
  keys += "{PgUp}{PgUp}{Up}{PgDn}{Enter}";
  drive.Keys(keys);
  RunResult result = drive.Run(PickInWindow);
  ASSERT_TRUE(result.exited);
  // As screens[0] precedes the first key, screens[23] is the state after 23 Downs: the bar is on
  // the last row and nothing has scrolled yet.
  const Screen& at_bottom = result.screens[23];
  EXPECT_EQ(WindowRow(at_bottom, 0), "VALID01.REF  ");
  EXPECT_EQ(at_bottom.AttributeOf(23, 0, 13), 0x70);
  const Screen& scrolled = result.screens[24];
  EXPECT_EQ(WindowRow(scrolled, 0), "VALID02.REF  ");
  EXPECT_EQ(WindowRow(scrolled, 23), "VALID25.REF  ");
  EXPECT_EQ(scrolled.AttributeOf(23, 0, 13), 0x70);
  // The scroll carries VALID24 from row 23 up to row 22, and it must lose the bar on the way.
  EXPECT_EQ(scrolled.AttributeOf(22, 0, 13), 0x1B);
  // PgUp: 23 moves up from row 23 to row 0, the window still from VALID02.
  const Screen& paged_up = result.screens[25];
  EXPECT_EQ(WindowRow(paged_up, 0), "VALID02.REF  ");
  EXPECT_EQ(paged_up.AttributeOf(0, 0, 13), 0x70);
  // The second PgUp scrolls to the top: one real move, 22 that cannot be made.
  const Screen& top = result.screens[26];
  EXPECT_EQ(WindowRow(top, 0), "VALID01.REF  ");
  EXPECT_EQ(top.AttributeOf(0, 0, 13), 0x70);
  EXPECT_EQ(result.screens[27].Row(0), top.Row(0));  // Up at the top
  // PgDn makes 23 moves from VALID01, which ends on row 23 at VALID24 without scrolling. Enter
  // then takes that name.
  const Screen& paged_down = result.screens[28];
  EXPECT_EQ(WindowRow(paged_down, 0), "VALID01.REF  ");
  EXPECT_EQ(paged_down.AttributeOf(23, 0, 13), 0x70);
  EXPECT_EQ(chosen, "VALID24.REF");

  // Enter after scrolling takes the highlighted name, not the top row's.
  Scenario scrolling;
  for (int i = 1; i <= 30; ++i) scrolling.WriteFile(Numbered(i, 2), "");
  keys.clear();
  // After 26 Downs the bar is on VALID27 and the window starts at VALID04. Up moves the bar to
  // VALID26 on row 22, so picking by row alone would give a wrong name.
  for (int i = 0; i < 26; ++i) keys += "{Down}";
  scrolling.Keys(keys + "{Up}{Enter}");
  scrolling.Run(PickInWindow);
  EXPECT_EQ(chosen, "VALID26.REF");
}

TEST(Picker, TwentyFourNamesFillTheWindowAndDownStopsAtTheLast) {
  Scenario drive;
  for (int i = 1; i <= 24; ++i) drive.WriteFile(Numbered(i, 2), "");
  std::string keys;
  // From the first of 24 names 23 Downs reach the last one. The other two must neither scroll the
  // window nor move the bar onto an empty slot.
  for (int i = 0; i < 25; ++i) keys += "{Down}";
  drive.Keys(keys + "{Enter}");
  RunResult result = drive.Run(PickInWindow);
  EXPECT_EQ(WindowRow(result.screens[25], 0), "VALID01.REF  ");
  EXPECT_EQ(WindowRow(result.screens[25], 23), "VALID24.REF  ");
  EXPECT_EQ(result.screens[25].AttributeOf(23, 0, 13), 0x70);
  EXPECT_EQ(chosen, "VALID24.REF");
}

// The order follows the character codes: '-' comes before '.', then the digits, then the letters.
// That puts VALID-1.REF ahead of VALID.REF and VALID10.REF ahead of VALID1A.REF.
const char* const kSortedNames[] = {"VALID-1.REF", "VALID.REF",  "VALID1.REF", "VALID10.REF",
                                    "VALID1A.REF", "VALID2.REF", "VALIDA.REF"};

TEST(Picker, NamesAreSortedByTheirBytesAndHiddenFilesLeftOut) {
  Scenario drive;
  // The files are created last name first, so creation order cannot pass for sorted order.
  for (int i = 6; i >= 0; --i) drive.WriteFile(kSortedNames[i], "");
  drive.WriteFile("VALID0.REF", "");
  drive.WriteFile("VALID00.REF", "");
  // 0x22 is hidden plus archive and 0x24 is system plus archive. The attributes are kept in
  // extended attributes of the host file, so the test is skipped where the file system has none.
  if (!drive.SetAttributes("VALID0.REF", 0x22) || !drive.SetAttributes("VALID00.REF", 0x24))
    GTEST_SKIP() << "no user extended attributes on this file system";
  drive.Keys("{Enter}");
  RunResult result = drive.Run(PickInWindow);
  const Screen& window = result.screens[0];
  for (int i = 0; i < 7; ++i) EXPECT_EQ(window.Text(i).substr(0, 13), kSortedNames[i]);
  // A blank row after the seven names shows that neither excluded file was listed, not even at the
  // end.
  EXPECT_EQ(WindowRow(window, 7), std::string(13, ' '));
  EXPECT_EQ(chosen, "VALID-1.REF");

  // The list form shows the same order, in attribute 17 on a blue screen.
  drive.Keys("CD  {Esc}");
  result = drive.Run(SigwardMain);
  const Screen& list = result.screens[2];
  for (int i = 0; i < 7; ++i) EXPECT_EQ(list.Text(i), kSortedNames[i]) << list.Dump();
  EXPECT_EQ(list.Text(7), " Press a key");
  EXPECT_EQ(list.AttributeOf(0, 0, 11), 0x17);
  EXPECT_EQ(list.AttributeOf(7, 0, 13), 0x0F);
  EXPECT_EQ(list.AttributeOf(20, 0, 80), 0x17);
  EXPECT_EQ(result.screens[3].Text(0), " Create a New Reference File (\"VALIDx.REF\")");
}

TEST(Picker, TheListFormShowsPagesOf144Names) {
  // A page is 6 columns of 24 names, filled downwards, with columns 13 cells apart. VALID025
  // therefore heads the column at 13, and VALID144 ends the one at 65.
  for (int count : {144, 145}) {
    SCOPED_TRACE(count);
    Scenario drive;
    for (int i = 1; i <= count; ++i) drive.WriteFile(Numbered(i, 3), "");
    drive.Keys("CD  {Esc}");
    RunResult result = drive.Run(SigwardMain);
    const Screen& first = result.screens[2];
    EXPECT_EQ(first.Row(0).substr(0, 13), "VALID001.REF ");
    EXPECT_EQ(first.Row(23).substr(0, 12), "VALID024.REF");
    EXPECT_EQ(first.Row(0).substr(13, 12), "VALID025.REF");
    EXPECT_EQ(first.Row(23).substr(65, 12), "VALID144.REF");
    EXPECT_EQ(first.Row(24).substr(65, 13), " Press a key ");
    const Screen& second = result.screens[3];
    // Exactly 144 names still lead to a second page, which holds nothing but the prompt. The 145th
    // name stands above the prompt there.
    if (count == 144) {
      EXPECT_EQ(second.Text(0), " Press a key") << second.Dump();
    } else {
      EXPECT_EQ(second.Text(0), "VALID145.REF") << second.Dump();
      EXPECT_EQ(second.Text(1), " Press a key");
    }
    EXPECT_EQ(result.screens[4].Text(0), " Create a New Reference File (\"VALIDx.REF\")");
  }

  // Esc on a full page goes back to the Create menu at once.
  Scenario drive;
  for (int i = 1; i <= 145; ++i) drive.WriteFile(Numbered(i, 3), "");
  drive.Keys("CD{Esc}");
  RunResult result = drive.Run(SigwardMain);
  EXPECT_EQ(result.last.Text(0), " Create a New Reference File (\"VALIDx.REF\")");
}

std::vector<std::string> slot_names;

TEST(Picker, MoreNamesThanSlotsListTheFirstOnesFound) {
  Scenario drive;
  const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int i = 0; i < kSlotCapacity + 2; ++i) {
    std::string name = "VALID";
    // Three base-36 digits, lowest first, give 46656 different names: 36 becomes VALID010.REF and
    // 37 becomes VALID110.REF. Two more files are written than there are slots.
    for (int n = i, place = 0; place < 3; ++place, n /= 36) name += digits[n % 36];
    drive.WriteFile(name + ".REF", "");
  }
  RunResult result = drive.Run(+[] {
    fixture::StartCore();
    // Leftovers behind the list must not extend it.
    machine::FillBlock(State.ListBlock, 0, 'V', 65536);
    slot_names.clear();
    // The exit code carries a failure out of the run, where the assertion after it can see it.
    if (FindReferenceFiles() != FoundFiles::Several) machine::Exit(1);
    SortReferenceList();
    for (uint16_t slot = 0; !SlotIsEnd(slot); ++slot) {
      char name[kSlotSize + 1];
      SlotName(slot, name);
      slot_names.emplace_back(name);
    }
    machine::Exit(0);
  });
  ASSERT_EQ(result.exit_code, 0);
  ASSERT_EQ(slot_names.size(), kSlotCapacity);
  for (size_t i = 1; i < slot_names.size(); ++i) {
    // The comparison is strict, so a name listed twice fails as well as two names in the wrong
    // order.
    std::string a = slot_names[i - 1] + "\r";
    std::string b = slot_names[i] + "\r";
    ASSERT_LT(a, b) << i;
  }
}

TEST(HostAttributes, FindFirstLeavesOutHiddenAndSystemFiles) {
  Scenario drive;
  drive.WriteFile("PLAIN.TXT", "");
  drive.WriteFile("HIDDEN.TXT", "");
  drive.WriteFile("SYSTEM.TXT", "");
  drive.WriteFile("SAMBA.TXT", "");
  drive.WriteFile("RDONLY.TXT", "");
  drive.WriteFile("ODD.TXT", "");
  // 0x04 is system alone, and 0x21 is read-only plus archive. Read-only must not keep a file out
  // of a search.
  if (!drive.SetAttributes("HIDDEN.TXT", 0x22) || !drive.SetAttributes("SYSTEM.TXT", 0x04) ||
      !drive.SetAttributes("RDONLY.TXT", 0x21))
    GTEST_SKIP() << "no user extended attributes on this file system";
  // Samba writes the text, a NUL and a binary blob.
  const char samba[] = "0x2\0\x03\x00\x03\x00\x11";
  // The value has a NUL inside it, so its length comes from sizeof, less the NUL that ends the
  // literal.
  ASSERT_EQ(setxattr(drive.HostPath("SAMBA.TXT").c_str(), host::kDosAttributeName, samba,
                     sizeof samba - 1, 0),
            0);
  // Text that is not a hexadecimal number counts as no attributes, so this file stays visible to a
  // plain search.
  ASSERT_EQ(setxattr(drive.HostPath("ODD.TXT").c_str(), host::kDosAttributeName, "hidden", 6, 0),
            0);
  EXPECT_EQ(host::KeptDosAttributes(drive.HostPath("HIDDEN.TXT")), 0x22);
  EXPECT_EQ(host::KeptDosAttributes(drive.HostPath("SAMBA.TXT")), 0x02);
  EXPECT_EQ(host::KeptDosAttributes(drive.HostPath("ODD.TXT")), 0);
  EXPECT_EQ(host::KeptDosAttributes(drive.HostPath("PLAIN.TXT")), 0);
  // A lambda without captures, as Run is given here, can still reach static variables. They keep
  // their contents between calls and are therefore cleared first.
  static std::string plain_search, wide_search;
  plain_search.clear();
  wide_search.clear();
  drive.Run(+[] {
    machine::FindData data;
    for (bool more = machine::FindFirst("*.TXT", 0, &data); more; more = machine::FindNext(&data))
      plain_search += std::string(data.name) + (data.attribute & 1 ? "(R) " : " ");
    // Asking for hidden files adds them to the ordinary ones, but system files are still left out.
    for (bool more = machine::FindFirst("*.TXT", machine::AttributeHidden, &data); more;
         more = machine::FindNext(&data))
      wide_search += std::string(data.name) + " ";
    machine::Exit(0);
  });
  for (const char* name : {"PLAIN.TXT ", "RDONLY.TXT(R) ", "ODD.TXT "})
    EXPECT_NE(plain_search.find(name), std::string::npos) << plain_search;
  // The order in which a search finds files is not fixed, so the test looks for each name and then
  // compares the total length. Together these rule out an extra or repeated name.
  EXPECT_EQ(plain_search.size(), std::string("PLAIN.TXT RDONLY.TXT(R) ODD.TXT ").size())
      << plain_search;
  EXPECT_NE(wide_search.find("HIDDEN.TXT"), std::string::npos);
  EXPECT_NE(wide_search.find("SAMBA.TXT"), std::string::npos);
  EXPECT_EQ(wide_search.find("SYSTEM.TXT"), std::string::npos);
}

}  // namespace
