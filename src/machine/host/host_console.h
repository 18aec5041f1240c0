// What differs between the host machine's two faces: a real terminal
// (ncursesw) and the headless test machine (scripted keys, recorded screens).
#pragma once

#include <cstdint>

#include "machine/host/pc_screen.h"

namespace host {

struct KeyStroke {
  uint8_t character = 0;
  uint8_t scan = 0;
};

class HostConsole {
 public:
  virtual ~HostConsole() = default;
  // Waits for a key; the screen is shown as it stands first.
  virtual KeyStroke WaitKey(const PcScreen& screen) = 0;
  // The tick count (18.2 a second). A terminal shows the screen while the
  // program polls it in a pause.
  virtual uint32_t Ticks(const PcScreen& screen) = 0;
  virtual void Bell() = 0;
  // The program works on without waiting (it opens and reads files): a
  // display may show the screen now. Called often; a display throttles.
  virtual void Working(const PcScreen& screen) = 0;
  // The program ends with `code`; `screen` is its last screen. Does not return.
  [[noreturn]] virtual void Exit(uint8_t code, const PcScreen& screen) = 0;
};

}  // namespace host
