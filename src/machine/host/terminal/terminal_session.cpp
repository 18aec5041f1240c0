// Curses start-up, the keyboard modes, the signal handlers and the way back.
//
// Sections: session state; the way back; signal handlers; start-up.
#include "machine/host/terminal/terminal_session.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "machine/host/terminal/screen_printout.h"

namespace host::terminal {
namespace {

// ---- Session state -------------------------------------------------------

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// A fault of the program itself (abort() after a failed check or with no
// memory, a bad access): the terminal is given back before it ends.
constexpr int kFaultSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// A terminfo string capability, or null when the terminal has none.
const char* Capability(const char* name) {
  const char* text = tigetstr(name);
  if (text == reinterpret_cast<const char*>(-1) || (text != nullptr && *text == 0)) return nullptr;
  return text;
}

// Terminal control strings, kept ready for a signal handler to write.
struct ControlString {
  char bytes[128] = {};
  size_t length = 0;

  // Appends a terminfo capability without its padding ($<...>), which only
  // slow terminals need. Absent capabilities add nothing.
  void Append(const char* capability) {
    const char* text = Capability(capability);
    if (text == nullptr) return;
    for (; *text != 0; ++text) {
      if (text[0] == '$' && text[1] == '<') {
        while (*text != 0 && *text != '>') ++text;
        if (*text == 0) return;
        continue;
      }
      if (length < sizeof(bytes)) bytes[length++] = *text;
    }
  }
};

struct SessionState {
  termios shell_modes{};  // the terminal's modes before the program took it
  TerminalTraits traits;
  // After curses' own endwin: a terminal without an alternate screen gets a
  // clear page, so that the last screen is printed once, from the top.
  ControlString after_endwin;
  // What endwin would send, for the signal handlers, which cannot call it.
  ControlString leave;
  int resize_pipe[2] = {-1, -1};  // read end, write end
  std::atomic<const PcScreen*> watched{nullptr};
};

SessionState session;

sigset_t EndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal_number : kEndingSignals) sigaddset(&signals, signal_number);
  return signals;
}

// ---- The way back --------------------------------------------------------
// Everything here is async-signal-safe: write(2), tcsetattr(3) and the
// heap-free printout.

void WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone: nothing more to show
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

void PrintScreen(const PcScreen* screen) {
  if (screen == nullptr) return;
  RowText text;
  const int last_row = LastPrintedRow(*screen);
  for (int row = 0; row <= last_row; ++row)
    WriteAll(text.data(), FormatRow(*screen, row, session.traits, &text));
}

// ---- Signal handlers -----------------------------------------------------

void EndOnSignal(int signal_number) {
  WriteAll(session.leave.bytes, session.leave.length);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &session.shell_modes);
  PrintScreen(session.watched.load());
  // Ends the program with the signal's own status once this handler returns
  // and the signal is no longer blocked.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void NoteResize(int) {
  const int saved_errno = errno;
  const char notice = 0;
  if (write(session.resize_pipe[1], &notice, 1) < 0) {
    // The pipe is full: a notice is already waiting.
  }
  errno = saved_errno;
}

// A signal ignored already stays ignored, as nohup and shells want it.
void Catch(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  sigaction(signal_number, nullptr, &action);
  if (action.sa_handler == SIG_IGN) return;
  action = {};
  action.sa_handler = handler;
  action.sa_mask = EndingSignals();  // the way back runs once, uninterrupted
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

// The way back of EndOnSignal, but never held back: a fault cannot wait
// for a safe place. SA_RESETHAND puts back the default action at once, so
// a second fault in the handler ends the program. A fault signal that
// something else handles already (a sanitizer's report) is left to it.
void CatchFault(int signal_number) {
  struct sigaction action {};
  sigaction(signal_number, nullptr, &action);
  if (action.sa_handler != SIG_DFL) return;
  action = {};
  action.sa_handler = EndOnSignal;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(signal_number, &action, nullptr);
}

// ---- Start-up ------------------------------------------------------------

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

[[noreturn]] void RefuseToStart(const std::string& program, const char* reason) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), reason);
  std::_Exit(2);  // nothing to clean up, and a failed newterm leaves its memory behind
}

// Keys reach the program as on DOS: Ctrl+S, Ctrl+Q, Ctrl+V, Ctrl+O, Ctrl+Z
// and Ctrl+Backslash are keys, and Enter is CR. Only Ctrl+C keeps its signal.
void SetKeyboardModes() {
  termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();  // so that curses comes back to these modes, too
}

ColourDepth ColoursOfTerminal() {
  if (!has_colors() || start_color() != OK) return ColourDepth::None;
  // A pair for each foreground of each of the 8 backgrounds.
  if (COLORS >= 16 && COLOR_PAIRS >= 16 * 8) return ColourDepth::Sixteen;
  if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

}  // namespace

TerminalTraits StartTerminal(const std::string& program) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    RefuseToStart(program, "standard input and output must be a terminal");
  std::setlocale(LC_ALL, "");
  session.traits.utf8 = LocaleIsUtf8();
  tcgetattr(STDIN_FILENO, &session.shell_modes);
  if (pipe2(session.resize_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
    RefuseToStart(program, "cannot watch the terminal's size");
  // Installed before curses starts, which then keeps its own handlers out.
  for (int signal_number : kEndingSignals) Catch(signal_number, EndOnSignal);
  for (int signal_number : kFaultSignals) CatchFault(signal_number);
  Catch(SIGWINCH, NoteResize);

  if (newterm(nullptr, stdout, stdin) == nullptr)
    RefuseToStart(program, "cannot drive this terminal; is TERM set right?");
  cbreak();  // not raw(): Ctrl+C stays a signal
  noecho();
  nonl();
  meta(stdscr, TRUE);
  SetKeyboardModes();
  session.traits.colours = ColoursOfTerminal();
  // From here on the ending signals wait for the program's safe places
  // (see EndingSignalsLetThrough).
  const sigset_t ending = EndingSignals();
  sigprocmask(SIG_BLOCK, &ending, nullptr);

  session.leave.Append("sgr0");
  session.leave.Append("cnorm");
  if (Capability("rmcup") != nullptr) {  // an alternate screen to leave
    session.leave.Append("rmcup");
  } else {
    session.after_endwin.Append("clear");
    session.leave.Append("clear");
  }
  return session.traits;
}

void WatchScreen(const PcScreen& screen) { session.watched.store(&screen); }

int ResizeNoticeFd() { return session.resize_pipe[0]; }

bool TakeResizeNotice() {
  bool resized = false;
  char notices[16];
  while (read(session.resize_pipe[0], notices, sizeof(notices)) > 0) resized = true;
  return resized;
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t ending = EndingSignals();
  sigprocmask(SIG_BLOCK, &ending, &held_before_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &held_before_, nullptr); }

EndingSignalsLetThrough::EndingSignalsLetThrough() {
  const sigset_t ending = EndingSignals();
  sigprocmask(SIG_UNBLOCK, &ending, &held_before_);  // a pending one ends the program here
}

EndingSignalsLetThrough::~EndingSignalsLetThrough() {
  sigprocmask(SIG_SETMASK, &held_before_, nullptr);
}

void EndTerminal(uint8_t code, const PcScreen& screen) {
  const sigset_t ending = EndingSignals();
  sigprocmask(SIG_BLOCK, &ending, nullptr);  // one way back only
  endwin();
  WriteAll(session.after_endwin.bytes, session.after_endwin.length);
  PrintScreen(&screen);
  std::exit(code);
}

}  // namespace host::terminal
