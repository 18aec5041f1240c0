#include "validation/change_marker.h"

#include "console/writer.h"
#include "listing/reference_writer.h"
#include "shell/program_state.h"

namespace {

constexpr uint8_t kPlainMarker = 0x0C;
constexpr uint8_t kAlertMarker = 0x8C;

// The record's date text is looked for in these columns.
constexpr int kStampSearchFirst = 25;
constexpr int kStampSearchLast = 44;
constexpr int kDateLength = 8;  // "05-31-94"

char* PutTwoDigits(char* out, unsigned value, char lead) {
  *out++ = value >= 10 ? static_cast<char>('0' + value / 10) : lead;
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// The attribute of the marker: the alert when the record's date and time
// text equals StampText (leading blanks of the hour aside).
uint8_t ChooseMarker() {
  if (!ReadFileStamp(State.TargetName)) return kPlainMarker;
  FormatFileStamp();
  const uint8_t* line = State.LineBuffer;
  int dash = kStampSearchFirst;
  while (dash <= kStampSearchLast && line[dash] != '-') ++dash;
  if (dash > kStampSearchLast) return kPlainMarker;
  int record = dash - 2;
  for (int i = 0; i < kDateLength; ++i)
    if (line[record + i] != static_cast<uint8_t>(State.StampText[i])) return kPlainMarker;
  // The record's one separator after the date is passed over whatever it
  // is; then the blanks of both sides before the hour's digits.
  int stamp = kDateLength;
  while (State.StampText[stamp] == ' ') ++stamp;
  record += kDateLength + 1;
  constexpr int kLineEnd = sizeof State.LineBuffer;
  while (record < kLineEnd && line[record] == ' ') ++record;
  for (; State.StampText[stamp] != 0; ++stamp, ++record)
    if (record >= kLineEnd || line[record] != static_cast<uint8_t>(State.StampText[stamp]))
      return kPlainMarker;
  return kAlertMarker;
}

}  // namespace

void FormatFileStamp() {
  unsigned date = State.FileDate;
  unsigned time = State.FileTime;
  unsigned years = date >> 9;
  unsigned year = years < 20 ? years + 80 : years - 20;  // 2100 on gives three digits
  unsigned hour = time >> 11;
  char letter = hour < 12 ? 'a' : 'p';
  if (hour > 12) hour -= 12;
  char* out = State.StampText;
  out = PutTwoDigits(out, (date >> 5) & 0x0F, '0');
  *out++ = '-';
  out = PutTwoDigits(out, date & 0x1F, '0');
  *out++ = '-';
  if (year >= 100) {
    *out++ = static_cast<char>('0' + year / 100);
    year %= 100;
  }
  out = PutTwoDigits(out, year, '0');
  *out++ = ' ';
  out = PutTwoDigits(out, hour, ' ');
  *out++ = ':';
  out = PutTwoDigits(out, (time >> 5) & 0x3F, '0');
  *out++ = letter;
  *out = 0;
}

void MarkChange() {
  if (ChooseMarker() == kAlertMarker)
    console::WriteScript(SCREEN_SCRIPT(R"~([22] [A=8C] " Changed " [A=0B] [STAY])~"));
  else
    console::WriteScript(SCREEN_SCRIPT(R"~([22] [A=0C] " Changed " [A=0B] [STAY])~"));
}
