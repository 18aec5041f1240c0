// SIGWARD's one program-wide state area: every field of every subsystem, in
// fixed, statically sized fields. `RunState` holds the per-run fields that
// the main loop sets to zero on every pass. Start-up resets the whole area,
// so a program run always begins from these initial values.
//
// Sections, in the order of the subsystems: writer and keyboard; shell;
// listing and reference data; validation; picker.
#pragma once

#include <cstdint>

#include "machine/machine.h"

enum ValidateRunState : uint8_t { ValidateOff, ValidateDrive, ValidatePath };
enum CreateRunState : uint8_t { CreateOff, CreateMenu, CreateRunning };
enum ValidateMenuState : uint8_t { MenuOff, MenuEntering, MenuActive };
enum TreeModeState : uint8_t { TreeOff, TreeOneDir, TreeAll };
enum class QuickProofreadState : uint8_t { None, Pending, Done };
enum DirRunPhase : uint8_t { DirSeeking, DirInside, DirMissing };
enum FileRunPhase : uint8_t { FileSeekingPath, FileSeekingName, FileFound, FilePathMissing };

struct Signature {
  uint16_t ChecksumA = 0;
  uint16_t ChecksumB = 0;
  uint16_t Length[3] = {};  // low, middle, high word of the 48-bit length
};

// Zero is the idle or empty value of every field.
struct RunState {
  uint16_t InputLength = 0;  // bytes stored in InputLine (with its NUL after Enter)
  ValidateRunState ValidateRun = ValidateOff;
  CreateRunState CreateRun = CreateOff;
  bool LineEditActive = false;  // the line editor waits for a key
  bool RelativeMode = false;    // reference paths mapped onto TreePrefix
  bool LineIsRecord = false;    // LineBuffer holds a record for AppendLine
  TreeModeState TreeMode = TreeOff;
  DirRunPhase DirRunState = DirSeeking;
  FileRunPhase FileRunState = FileSeekingPath;
  uint16_t TopSlot = 0;       // picker: slot on the window's top row
  uint8_t ListColumn = 0;     // picker list form: column of names
  uint8_t PageUpSteps = 0;    // picker: pending PgUp moves
  uint8_t PageDownSteps = 0;  // picker: pending PgDn moves
  uint16_t ReadErrorCount = 0;
  uint16_t MissingFileCount = 0;
  uint16_t MissingDirCount = 0;
  uint16_t ChangedCount = 0;
  ::Signature Signature;
  bool ReportStarted = false;  // this run's report file was created
};

// Adds one to one of a run's four counters. A counter that has reached
// 65,535 stays there: a run with more missing or changed files than that
// must not show 0 of them, as a count that wrapped would.
inline void CountOne(uint16_t& counter) {
  if (counter != 0xFFFF) ++counter;
}

struct ProgramState {
  // Screen-script writer.
  uint8_t TextAttribute = 0x07;  // given to every character stored
  uint8_t CursorRow = 0;         // the text cursor
  uint8_t CursorColumn = 0;
  uint16_t VideoSegment = 0xB800;
  bool RetraceWait = false;  // poll StatusPort before each character (CGA)
  uint16_t StatusPort = 0;
  bool KeepCursor = false;     // [STAY] seen in the current script
  bool AttributeNext = false;  // the next script byte is an attribute

  // Keyboard and line input.
  uint8_t InputLine[160] = {};
  bool MenuKeyMode = false;

  // Shell.
  machine::Block ReadBlock;      // 64 KB: file chunks being signed
  machine::Block OutputBlock;    // 64 KB: reference and report text
  machine::Block ListBlock;      // 64 KB: picker slots
  machine::Block WindowBlock;    // the line reader's 30000-byte window
  char StartDirectory[66] = {};  // "\" and the start drive's directory
  // "\" and the directory that the main loop returns to on a drive other
  // than the start drive: current when the drive was chosen, or chosen
  // since at the path prompt. The runs' walks change directories too.
  char DriveDirectory[66] = {};
  uint8_t StartDrive = 0;
  uint8_t CurrentDrive = 0;
  uint8_t StartVideoMode = 0;
  QuickProofreadState QuickProofread = QuickProofreadState::None;
  bool IgnoreMissingChoice = false;  // the main menu's toggle
  bool IgnoreMissing = false;        // the value the runs use

  // Line reader.
  uint16_t WindowCount = 0;  // valid bytes in the window
  uint16_t WindowPos = 0;    // next byte to copy
  bool ListAtEnd = false;    // the last fill was short
  machine::Handle ListHandle = 0;
  bool ListOpen = false;
  uint8_t LineBuffer[264] = {};
  char CurrentPath[200] = {};

  // File signature.
  // Wider than a listing name needs (12 characters): a proofread name may
  // carry a path, typed (up to 159 characters) or from the command line (up
  // to 126), and is held whole rather than refused.
  char TargetName[160] = {};
  machine::Handle TargetHandle = 0;
  bool TargetOpen = false;
  uint16_t ChunkLength = 0;
  bool TargetAtEnd = false;

  // Listing walk and reference file.
  char TreePrefix[160] = {};
  uint16_t OutputFill = 0;
  machine::Handle OutputHandle = 0;
  bool OutputOpen = false;
  char ReferenceName[15] = {};
  bool StampPending = false;
  uint16_t FileDate = 0;  // DOS packed date and time last read from a file
  uint16_t FileTime = 0;

  // Validation.
  ValidateMenuState InValidateMenu = MenuOff;
  bool ReportToFile = false;
  uint8_t PendingKey = 0;  // 0 = none
  char StampText[20] = {};
  char ReportName[110] = {};
  char ProbeName[110] = {};
  char ReportDirectory[66] = {};  // "\" and the directory current at the report's setup

  // Picker.
  uint16_t HighlightedSlot = 0;
  uint8_t HighlightRow = 0;

  RunState Run;
};

extern ProgramState State;
