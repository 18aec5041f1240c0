// Drawing the PC screen with curses: colour pairs, changed cells, the cursor
// and the message for a terminal that is too small.
#include "machine/host/terminal/terminal_presenter.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <utility>

namespace host::terminal {
namespace {

attr_t AttributesOf(const TextStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.reverse) attributes |= A_REVERSE;
  if (style.blink) attributes |= A_BLINK;
  return attributes;
}

}  // namespace

TerminalPresenter::TerminalPresenter(std::string program, const TerminalTraits& traits)
    : program_(std::move(program)),
      traits_(traits),
      colours_per_background_(traits.colours == ColourDepth::Sixteen ? 16 : 8) {
  if (traits_.colours == ColourDepth::None) return;
  // Pair 0 becomes black on black, the combination its number stands for,
  // so that every combination has a pair even where a terminal has only 64.
  assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < colours_per_background_; ++foreground) {
      const TextStyle style{foreground, background};
      if (PairOf(style) != 0) init_pair(PairOf(style), foreground, background);
    }
  }
}

void TerminalPresenter::Show(const PcScreen& screen) {
  if (COLS < kColumns || LINES < kRows) {
    if (!size_message_shown_) ShowSizeMessage();
    return;
  }
  size_message_shown_ = false;
  bool changed = stale_;
  if (stale_) clear();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = screen.cells[row][column];
      if (!stale_ && cell == shown_.cells[row][column]) continue;
      DrawCell(row, column, cell);
      changed = true;
    }
  }
  changed = changed || screen.cursor_row != shown_.cursor_row ||
            screen.cursor_column != shown_.cursor_column;
  shown_ = screen;
  stale_ = false;
  if (!changed) return;
  // Drawing moved curses' cursor; the terminal's goes where the BIOS one is.
  if (screen.CursorVisible()) move(screen.cursor_row, screen.cursor_column);
  ShowCursor(screen.CursorVisible());
  refresh();
}

void TerminalPresenter::Resize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  stale_ = true;
  size_message_shown_ = false;
}

void TerminalPresenter::ShowSizeMessage() {
  const std::string need = program_ + " needs a terminal of at least " + std::to_string(kColumns) +
                           "x" + std::to_string(kRows) + ";";
  const std::string have = "this one is " + std::to_string(COLS) + "x" + std::to_string(LINES);
  clear();
  const TextStyle style = StyleOfAttribute(0x07, traits_.colours);
  attr_set(AttributesOf(style), PairOf(style), nullptr);
  mvaddstr(0, 0, need.c_str());  // wraps on a very narrow terminal
  if (need.size() + 1 + have.size() <= static_cast<size_t>(COLS)) {
    addstr(" ");
  } else {
    move(getcury(stdscr) + 1, 0);
  }
  addstr(have.c_str());
  ShowCursor(false);
  refresh();
  size_message_shown_ = true;
  stale_ = true;  // the screen must come back whole
}

void TerminalPresenter::DrawCell(int row, int column, const Cell& cell) {
  const TextStyle style = StyleOfAttribute(cell.attribute, traits_.colours);
  const wchar_t glyph[2] = {static_cast<wchar_t>(GlyphOf(cell.character, traits_)), 0};
  cchar_t drawn;
  setcchar(&drawn, glyph, AttributesOf(style), PairOf(style), nullptr);
  // Unlike add_wch, this neither moves the cursor nor scrolls at the corner.
  mvadd_wchnstr(row, column, &drawn, 1);
}

void TerminalPresenter::ShowCursor(bool on) {
  if (on == cursor_shown_) return;
  curs_set(on ? 1 : 0);
  cursor_shown_ = on;
}

short TerminalPresenter::PairOf(const TextStyle& style) const {
  if (style.foreground < 0) return 0;
  return static_cast<short>(style.background * colours_per_background_ + style.foreground);
}

}  // namespace host::terminal
