// Formatting of the listing's lines; see listing_lines.h for the columns.
#include "dirsnap/listing_lines.h"

#include <cstring>

namespace dirsnap {
namespace {

// Columns count from 0, and an end column is the one that holds the text's last character.
constexpr uint16_t kSizeEndColumn = 25;
constexpr uint16_t kDateColumn = 27;
constexpr uint16_t kTimeColumn = 37;
constexpr uint16_t kEntryLength = 43;  // up to the time's letter in column 42

// Only the last two digits are put, so 101 gives "01"; FormatFileStamp writes the hundreds itself.
void PutTwoDigits(unsigned value, char* text) {
  text[0] = static_cast<char>('0' + value / 10 % 10);
  text[1] = static_cast<char>('0' + value % 10);
}

void Append(ListingLine* line, const char* text, size_t length) {
  // Text is cut at 254 bytes, which keeps two free for the CR LF that EndLine stores without a
  // check.
  if (length > sizeof line->text - 2u - line->length)
    length = sizeof line->text - 2u - line->length;
  std::memcpy(line->text + line->length, text, length);
  line->length = static_cast<uint16_t>(line->length + length);
}

void Append(ListingLine* line, const char* text) { Append(line, text, std::strlen(text)); }

// Pads with spaces so that the next text ends in column `end_column`.
void AppendRightAligned(ListingLine* line, const char* text, uint16_t end_column) {
  // For "12" and end column 8 the padding stops at length 7, so the digits stand in columns 7 and
  // 8. A text too long for its field gets no padding and runs past the end column uncut.
  uint16_t length = static_cast<uint16_t>(std::strlen(text));
  while (line->length + length <= end_column) Append(line, " ", 1);
  Append(line, text, length);
}

void EndLine(ListingLine* line) {
  line->text[line->length++] = '\r';
  line->text[line->length++] = '\n';
}

// The name and extension fields of an entry: "." and ".." are names of
// their own, any other name is split at its point.
void PutNameFields(const char* name, char* columns) {
  // Splitting at the point would leave these names blank. The zero byte is not copied, here or
  // below: the caller has filled the line with spaces, and those must remain.
  if (name[0] == '.') {
    std::memcpy(columns, name, std::strlen(name));
    return;
  }
  size_t column = 0;
  const char* c = name;
  for (; *c != '\0' && *c != '.' && column < 8; ++c) columns[column++] = *c;
  while (*c != '\0' && *c != '.') ++c;
  if (*c == '.') {
    // Column 8 stays blank between name and extension.
    column = 9;
    for (++c; *c != '\0' && column < 12; ++c) columns[column++] = *c;
  }
}

}  // namespace

// Unpacks the DOS words: years since 1980, month and day in 7, 4 and 5 bits; hour and minute in 5
// and 6 bits, with the seconds dropped. Date 2A69h and time 68A0h give "03-09-01  1:05p".
uint16_t FormatFileStamp(uint16_t date, uint16_t time, char text[20]) {
  unsigned years = date >> 9;
  // 19 (1999) gives 99, 20 (2000) gives 0, and 120 (2100) gives 100, written as "1" and "00".
  unsigned year = years < 20 ? years + 80 : years - 20;
  unsigned hour = time >> 11;
  // Chosen before the hour is reduced, since 13 becomes 1 and would then read as morning.
  char letter = hour < 12 ? 'a' : 'p';
  if (hour > 12) hour -= 12;
  uint16_t length = 0;
  PutTwoDigits((date >> 5) & 0x0F, text);
  text[2] = '-';
  PutTwoDigits(date & 0x1F, text + 3);
  text[5] = '-';
  length = 6;
  if (year >= 100) text[length++] = static_cast<char>('0' + year / 100);
  PutTwoDigits(year, text + length);
  length = static_cast<uint16_t>(length + 2);
  text[length++] = ' ';
  text[length++] = hour < 10 ? ' ' : static_cast<char>('0' + hour / 10);
  text[length++] = static_cast<char>('0' + hour % 10);
  text[length++] = ':';
  PutTwoDigits((time >> 5) & 0x3F, text + length);
  length = static_cast<uint16_t>(length + 2);
  text[length++] = letter;
  text[length] = '\0';
  return length;
}

uint16_t FormatGrouped(uint64_t value, char text[28]) {
  // Long division by ten over 16-bit words keeps the arithmetic within 32
  // bits, which the 16-bit DOS target does without a runtime routine.
  uint16_t words[4] = {static_cast<uint16_t>(value >> 48), static_cast<uint16_t>(value >> 32),
                       static_cast<uint16_t>(value >> 16), static_cast<uint16_t>(value)};
  char reversed[28];
  uint16_t length = 0;
  uint16_t digits = 0;
  for (;;) {
    uint32_t remainder = 0;
    bool zero = true;
    for (uint16_t& word : words) {
      // The remainder is at most 9, so current is at most 655,359 and its quotient, at most
      // 65,535, fits back into the word.
      uint32_t current = remainder << 16 | word;
      word = static_cast<uint16_t>(current / 10);
      remainder = current % 10;
      if (word != 0) zero = false;
    }
    // The comma goes in only when another digit follows, so none can lead the number: 1234 builds
    // up as "432,1" and is turned round to "1,234".
    if (digits != 0 && digits % 3 == 0) reversed[length++] = ',';
    reversed[length++] = static_cast<char>('0' + remainder);
    ++digits;
    // Tested after the digit is stored, so that 0 still yields one digit.
    if (zero) break;
  }
  for (uint16_t i = 0; i < length; ++i) text[i] = reversed[length - 1 - i];
  text[length] = '\0';
  return length;
}

void EntryLine(const machine::FindData& entry, ListingLine* line) {
  // The fields are copied to fixed columns, so the gaps between them must already hold spaces.
  std::memset(line->text, ' ', kEntryLength);
  line->length = 0;
  PutNameFields(entry.name, line->text);
  // PutNameFields does not advance the length; it is set by hand so that Append continues at
  // column 13.
  line->length = 13;
  if (entry.attribute & machine::AttributeDirectory) {
    Append(line, "<DIR>");
  } else {
    char size[28];
    FormatGrouped(entry.size, size);
    AppendRightAligned(line, size, kSizeEndColumn);
  }
  char stamp[20];
  uint16_t length = FormatFileStamp(entry.date, entry.time, stamp);
  // The date is everything before the stamp's space; the time (six
  // characters) stays in columns 37 to 42 even after a three-digit year.
  uint16_t date_length = static_cast<uint16_t>(length - 7);
  // A 15-character stamp has 8 date characters, a 16-character one has 9, reaching column 35;
  // column 36 stays blank in both cases.
  std::memcpy(line->text + kDateColumn, stamp, date_length);
  std::memcpy(line->text + kTimeColumn, stamp + date_length + 1, 6);
  line->length = kEntryLength;
  EndLine(line);
}

void DirectoryLine(char drive_letter, const char* path, ListingLine* line) {
  line->length = 0;
  Append(line, "Directory of ");
  char drive[3] = {drive_letter, ':', '\0'};
  Append(line, drive);
  Append(line, path);
  EndLine(line);
}

void VolumeLine(char drive_letter, const char* label, ListingLine* line) {
  line->length = 0;
  Append(line, " Volume in drive ");
  // A single character has no zero byte after it, so its length is given.
  Append(line, &drive_letter, 1);
  if (label[0] == '\0') {
    Append(line, " has no label");
  } else {
    Append(line, " is ");
    Append(line, label);
  }
  EndLine(line);
}

void CountLine(uint32_t files, uint64_t bytes, ListingLine* line) {
  char number[28];
  line->length = 0;
  // This space keeps column 0 blank even when a wide count gets no padding; the listing reader
  // skips lines that begin with one.
  Append(line, " ");
  FormatGrouped(files, number);
  AppendRightAligned(line, number, 8);
  Append(line, " file(s) ");
  FormatGrouped(bytes, number);
  AppendRightAligned(line, number, 31);
  Append(line, " bytes");
  EndLine(line);
}

void TextLine(const char* text, ListingLine* line) {
  line->length = 0;
  Append(line, text);
  EndLine(line);
}

}  // namespace dirsnap
