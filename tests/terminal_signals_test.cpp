// The ending signals wait for the program's safe places: held outside them,
// a signal stays pending and arrives only where EndingSignalsLetThrough lets
// it through (a key wait, the timer, the start of a file's open or read).
#include <gtest/gtest.h>

#include <csignal>

#include "machine/host/terminal/terminal_session.h"

namespace {

volatile sig_atomic_t arrived = 0;

void Count(int) { arrived = arrived + 1; }

TEST(TerminalSignals, AHeldSignalArrivesOnlyAtASafePlace) {
  struct sigaction action {};
  struct sigaction before {};
  action.sa_handler = Count;
  sigaction(SIGTERM, &action, &before);
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigset_t mask_before;
  sigprocmask(SIG_BLOCK, &term, &mask_before);  // as the session holds it

  arrived = 0;
  raise(SIGTERM);
  EXPECT_EQ(arrived, 0);  // between two file changes: it waits
  {
    host::terminal::EndingSignalsHeld drawing;  // nested holds keep it waiting
    EXPECT_EQ(arrived, 0);
  }
  {
    host::terminal::EndingSignalsLetThrough safe;
    EXPECT_EQ(arrived, 1);
  }
  raise(SIGTERM);
  EXPECT_EQ(arrived, 1);  // held again after the safe place
  {
    host::terminal::EndingSignalsLetThrough safe;
    EXPECT_EQ(arrived, 2);
  }

  sigprocmask(SIG_SETMASK, &mask_before, nullptr);
  sigaction(SIGTERM, &before, nullptr);
}

}  // namespace
