#include "console/writer.h"

#include "machine/machine.h"
#include "shell/program_state.h"

namespace console {
namespace {

constexpr uint8_t kLastRow = 24;
constexpr uint8_t kLastColumn = 79;

// The console moves the hardware cursor; the text cursor follows it.
void NewLine() {
  machine::CharacterOutput(0x0D);
  machine::CharacterOutput(0x0A);
  uint8_t row;
  uint8_t column;
  machine::GetCursor(&row, &column);
  PlaceCursor(row, column);
}

void StoreCharacter(uint8_t character) {
  if (State.RetraceWait) {
    while ((machine::ReadPort(State.StatusPort) & 0x01) == 0) {
    }
  }
  uint16_t offset = static_cast<uint16_t>((State.CursorRow * 80 + State.CursorColumn) * 2);
  machine::StoreVideoCell(State.VideoSegment, offset,
                          static_cast<uint16_t>(character | State.TextAttribute << 8));
  if (++State.CursorColumn > kLastColumn) NewLine();
}

void InterpretByte(uint8_t byte) {
  if (byte == ScriptAttribute) {
    State.AttributeNext = true;
    return;
  }
  if (State.AttributeNext) {
    State.AttributeNext = false;
    State.TextAttribute = byte;
    return;
  }
  switch (byte) {
    case ScriptClear:
      machine::ClearWindow(State.TextAttribute, 0, 0, kLastRow, kLastColumn);
      PlaceCursor(0, 0);
      break;
    case ScriptHome:
      PlaceCursor(0, 0);
      break;
    case ScriptNewLine:
      NewLine();
      break;
    case ScriptDown:
      if (State.CursorRow < kLastRow) PlaceCursor(State.CursorRow + 1, State.CursorColumn);
      break;
    case ScriptUp:
      if (State.CursorRow > 0) PlaceCursor(State.CursorRow - 1, State.CursorColumn);
      break;
    case ScriptLeft:
      if (State.CursorColumn > 0) PlaceCursor(State.CursorRow, State.CursorColumn - 1);
      break;
    case ScriptRight:
      if (State.CursorColumn < kLastColumn)
        PlaceCursor(State.CursorRow, State.CursorColumn + 1);
      else
        PlaceCursor(State.CursorRow + 1, 0);
      break;
    case ScriptStay:
      State.KeepCursor = true;
      break;
    default:
      StoreCharacter(byte);
      break;
  }
}

}  // namespace

void DetectAdapter() {
  constexpr uint8_t kEgaSubfunction = 0x10;
  if (machine::EgaInformation(kEgaSubfunction) != kEgaSubfunction &&
      (machine::BiosDataByte(0x87) & 0x08) == 0) {
    return;  // an active EGA or VGA: the initial values hold
  }
  State.StatusPort = static_cast<uint16_t>(machine::BiosDataWord(0x63) + 6);
  if (State.StatusPort == 0x3BA) {
    State.VideoSegment = 0xB000;
    return;
  }
  State.TextAttribute = machine::AttributeAtCursor();
  State.RetraceWait = true;
}

void WriteScript(const uint8_t* script) {
  State.KeepCursor = false;
  for (const uint8_t* p = script;; ++p) {
    // A NUL ends the script, except as the value of an attribute setting.
    if (*p == 0 && !State.AttributeNext) break;
    InterpretByte(*p);
  }
  if (State.KeepCursor)
    machine::SetCursor(State.CursorRow, State.CursorColumn);
  else
    ParkCursor();
}

// A byte of a file name or a typed key that has the value of a script
// control (EAh to EDh, FCh to FFh) is shown as its character, so no name can
// move the cursor or change the attribute; 0Dh still starts a new line.
void WriteCharacter(uint8_t character) {
  if (character == ScriptNewLine) {
    const uint8_t script[] = {character, ScriptStay, 0};
    WriteScript(script);
    return;
  }
  State.KeepCursor = true;
  StoreCharacter(character);
  machine::SetCursor(State.CursorRow, State.CursorColumn);
}

void WriteString(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) WriteCharacter(static_cast<uint8_t>(*p));
}

void WriteQuotedName(const char* text) {
  WriteCharacter('"');
  WriteString(text);
  WriteCharacter('"');
}

void WriteTemplate(const uint8_t* pairs) {
  for (const uint8_t* p = pairs; p[0] != 0; p += 2)
    for (uint8_t i = 0; i < p[1]; ++i) InterpretByte(p[0]);
}

void PlaceCursor(uint8_t row, uint8_t column) {
  machine::SetCursor(row, column);
  State.CursorRow = row;
  State.CursorColumn = column;
}

void ParkCursor() { machine::SetCursor(25, 0); }

void Beep() { machine::StringOutput("\x07$"); }

}  // namespace console
