#include "validation/report_file.h"

#include <cstring>

#include "console/keyboard.h"
#include "console/writer.h"
#include "listing/reference_writer.h"
#include "machine/machine.h"
#include "shell/program_state.h"

namespace {

constexpr char kProbeFileName[] = "Z1Y2X3W4.TTT";
constexpr uint16_t kFlushThreshold = 60000;
constexpr uint8_t kColumns = 80;
constexpr uint8_t kBlink = 0x80;

// One screen row by the row rule into OutputBlock. A row without a pair of
// adjacent spaces is taken whole, 80 characters, and ends the line there;
// text that the writer continued on the next row is taken with that row.
void AppendRow(uint8_t row, bool blink_upper_case) {
  uint8_t line[kColumns + 2];
  uint8_t length = 0;
  bool after_space = false;
  for (uint8_t column = 0; column < kColumns; ++column) {
    uint16_t cell = machine::LoadVideoCell(State.VideoSegment,
                                           static_cast<uint16_t>((row * kColumns + column) * 2));
    uint8_t character = static_cast<uint8_t>(cell);
    if (character == ' ' && after_space) break;
    after_space = character == ' ';
    if (blink_upper_case && (cell >> 8) & kBlink) character = console::UpperCase(character);
    line[length++] = character;
  }
  line[length++] = 0x0D;
  line[length++] = 0x0A;
  machine::StoreBlock(State.OutputBlock, State.OutputFill, line, length);
  State.OutputFill = static_cast<uint16_t>(State.OutputFill + length);
}

uint8_t CharacterAt(uint8_t row, uint8_t column) {
  return static_cast<uint8_t>(machine::LoadVideoCell(
      State.VideoSegment, static_cast<uint16_t>((row * kColumns + column) * 2)));
}

bool RowBeginsWithSpace(uint8_t row) { return CharacterAt(row, 0) == ' '; }

// A character in the last column made the writer go on in the next row at
// once: that row holds the rest of the result, or is left blank by the next
// result's new line when the result ended there.
bool RowFilledToTheEnd(uint8_t row) { return CharacterAt(row, kColumns - 1) != ' '; }

bool RowIsBlank(uint8_t row) {
  for (uint8_t column = 0; column < kColumns; ++column)
    if (CharacterAt(row, column) != ' ') return false;
  return true;
}

bool SameNameIgnoringCase(const char* a, const char* b) {
  for (; *a != 0 || *b != 0; ++a, ++b)
    if (console::UpperCase(static_cast<uint8_t>(*a)) !=
        console::UpperCase(static_cast<uint8_t>(*b)))
      return false;
  return true;
}

// ReportName and ProbeName from the typed name in InputLine. False when it
// holds no "\" or is too long for either name (110 bytes with the NUL).
bool BuildReportNames() {
  size_t length = strlen(reinterpret_cast<const char*>(State.InputLine));
  size_t last_backslash = length;
  for (size_t i = 0; i < length; ++i)
    if (State.InputLine[i] == '\\') last_backslash = i;
  if (last_backslash == length) return false;
  size_t probe_length = last_backslash + 1 + strlen(kProbeFileName);
  if (length >= sizeof State.ReportName || probe_length >= sizeof State.ProbeName) return false;
  memcpy(State.ReportName, State.InputLine, length + 1);
  memcpy(State.ProbeName, State.InputLine, last_backslash + 1);
  memcpy(State.ProbeName + last_backslash + 1, kProbeFileName, sizeof kProbeFileName);
  return true;
}

}  // namespace

void SetUpReport() {
  if (!State.ReportToFile) return;
  // The first step again after a key on the run's screen: the probe file
  // made then is closed first, so that a cancelled setup leaves no report
  // in progress.
  CloseOutput();
  State.Run.ReportStarted = false;
  for (;;) {
    console::WriteScript(SCREEN_SCRIPT(
        R"~([A=07] [CLS] [A=70] " Report to a File Setup " [A=0E] " Include path (Esc cancels report file)" [NL] [NL] [A=0B] [A=0B] "Path\Filename > " [A=0F] [STAY])~"));
    if (console::ReadLine() == console::LineOutcome::Cancelled) {
      State.ReportToFile = false;
      return;
    }
    // A name without "\", and one too long for the report's names, are
    // refused alike: the bell and the prompt again.
    if (BuildReportNames()) break;
    console::Beep();
  }
  // A relative report name is resolved against this directory; the run
  // changes directories, so the end of the report returns here first.
  State.ReportDirectory[0] = '\\';
  machine::GetCurrentDirectory(State.ReportDirectory + 1);
  CreateOutputFile(State.ProbeName);
  State.Run.ReportStarted = true;
}

bool ReportInProgress() { return State.Run.ReportStarted && State.OutputOpen; }

void CapturePage() {
  if (!ReportInProgress()) return;
  AppendRow(2, true);
  for (uint8_t row = 3; row < 25; ++row) {
    if (RowBeginsWithSpace(row)) {
      if (!RowFilledToTheEnd(static_cast<uint8_t>(row - 1))) break;  // the results are over
      if (RowIsBlank(row)) continue;
    }
    AppendRow(row, true);
  }
  if (State.OutputFill >= kFlushThreshold) FlushOutput();
}

void FinishReport() {
  const uint8_t kEmptyLine[] = {0x0D, 0x0A};
  machine::StoreBlock(State.OutputBlock, State.OutputFill, kEmptyLine, sizeof kEmptyLine);
  State.OutputFill = static_cast<uint16_t>(State.OutputFill + sizeof kEmptyLine);
  for (uint8_t row = 0; row < 20; ++row) AppendRow(row, false);
  FinishOutput();
  State.Run.ReportStarted = false;
  machine::ChangeDirectory(State.ReportDirectory);
  // A report named like the probe file is the probe file: nothing to move.
  // When the probe cannot take the chosen name, the report stays under the
  // probe's name and the summary says that the chosen one was not made.
  if (!SameNameIgnoringCase(State.ReportName, State.ProbeName)) {
    machine::DeleteFile(State.ReportName);
    if (!machine::RenameFile(State.ProbeName, State.ReportName)) {
      console::WriteScript(
          SCREEN_SCRIPT(R"~([A=0C] "Report file was not created " [A=07] [STAY])~"));
      return;
    }
  }
  console::WriteScript(SCREEN_SCRIPT(R"~([A=07] "Report file was created " [STAY])~"));
}
