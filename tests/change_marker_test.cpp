// The change marker: the file's date and time as text, and the plain or
// blinking " Changed " chosen by comparing that text with the record's.
#include "validation/change_marker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/writer.h"
#include "machine/headless/scenario.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "validation_fixture.h"

namespace {

using validation_test::Record;

uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}
uint16_t DosTime(int hour, int minute, int second) {
  return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

TEST(FormatFileStamp, MonthDayYearAndTwelveHourTime) {
  struct Case {
    uint16_t date, time;
    const char* text;
  } cases[] = {
      {DosDate(1994, 5, 31), DosTime(6, 22, 40), "05-31-94  6:22a"},
      {DosDate(1995, 12, 1), DosTime(22, 5, 0), "12-01-95 10:05p"},
      {DosDate(2000, 1, 1), DosTime(0, 0, 0), "01-01-00  0:00a"},
      {DosDate(1999, 7, 4), DosTime(12, 30, 0), "07-04-99 12:30p"},
      {DosDate(2100, 1, 1), DosTime(1, 5, 0), "01-01-100  1:05a"},
      {DosDate(2099, 12, 31), DosTime(23, 59, 58), "12-31-99 11:59p"},
      {DosDate(1980, 1, 1), DosTime(11, 0, 0), "01-01-80 11:00a"},
      {DosDate(2026, 3, 9), DosTime(0, 15, 0), "03-09-26  0:15a"},
  };
  for (const Case& c : cases) {
    State.FileDate = c.date;
    State.FileTime = c.time;
    FormatFileStamp();
    EXPECT_STREQ(State.StampText, c.text) << c.date << " " << c.time;
  }
}

struct MarkerCase {
  const char* record_stamp;  // the record's date and time text from column 27
  int year, month, day, hour, minute, second;
  bool file_exists;
  int attribute;
};
MarkerCase marker_case;
std::string marker_record;  // built before the run: its frame is left by a jump

// The result line as CompareAndList writes it around MarkChange.
void WriteMarkedLine() {
  State = ProgramState{};
  console::DetectAdapter();
  memcpy(State.LineBuffer, marker_record.data(), marker_record.size());
  strcpy(State.TargetName, "BOOK.DOC");
  console::WriteScript(SCREEN_SCRIPT(R"~([CLS] [NL] [A=0F] [22] [STAY])~"));
  console::WriteString(State.TargetName);
  MarkChange();
  console::WriteString("\\DOCS");
  machine::Exit(0);
}

TEST(MarkChange, BlinksWhenTheRecordsDateAndTimeAreTheFilesOwn) {
  const MarkerCase cases[] = {
      {"05-31-94   6:22a", 1994, 5, 31, 6, 22, 40, true, 0x8C},  // seconds are not compared
      {"05-31-94   6:22a", 1994, 5, 31, 6, 23, 0, true, 0x0C},   // a minute later
      {"05-31-94   6:22a", 1994, 6, 1, 6, 22, 0, true, 0x0C},    // a day later
      {"05-31-94  06:22a", 1994, 5, 31, 6, 22, 0, true, 0x0C},   // a leading zero never matches
      {"31.05.1994 06:22", 1994, 5, 31, 6, 22, 0, true, 0x0C},   // no "-" in columns 25 to 44
      {"01-01-00   0:15a", 2000, 1, 1, 0, 15, 0, true, 0x8C},    // midnight is hour 0
      {"01-01-00  12:15a", 2000, 1, 1, 0, 15, 0, true, 0x0C},
      {"07-04-99  12:30p", 1999, 7, 4, 12, 30, 0, true, 0x8C},     // noon
      {"01-01-00   1:05a", 2100, 1, 1, 1, 5, 0, true, 0x0C},       // 2100 reads 100
      {"05-31-94   6:22a", 1994, 5, 31, 6, 22, 0, false, 0x0C},    // stamp unreadable
      {"05-31-94 6:22a junk", 1994, 5, 31, 6, 22, 0, true, 0x8C},  // after the time: not read
  };
  for (const MarkerCase& c : cases) {
    headless::Scenario drive;
    if (c.file_exists) {
      drive.WriteFile("BOOK.DOC", "changed contents");
      drive.SetStamp("BOOK.DOC", c.year, c.month, c.day, c.hour, c.minute, c.second);
    }
    marker_case = c;
    marker_record = Record("BOOK", "DOC", "x", c.record_stamp);
    headless::RunResult result = drive.Run(WriteMarkedLine);
    const headless::Screen& screen = result.last;
    SCOPED_TRACE(c.record_stamp);
    ASSERT_EQ(screen.Text(1), "\"BOOK.DOC\" Changed \\DOCS") << screen.Dump();
    EXPECT_EQ(screen.Attribute(1, 9), 0x0F);  // the closing double quote
    EXPECT_EQ(screen.AttributeOf(1, 10, 9), c.attribute);
    EXPECT_EQ(screen.AttributeOf(1, 19, 5), 0x0B);
  }
}

}  // namespace
