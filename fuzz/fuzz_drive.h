// What the fuzz targets share: one drive folder kept for the whole fuzzing
// run, a plain function run on the headless machine over it, the core's
// state as SigwardMain sets it up, and a stop that a fuzzer sees as a crash
// when a target's own check fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/headless/scenario.h"
#include "tests/listing_fixture.h"

namespace fuzz {

// The drive of this fuzzing process; made empty on first use.
headless::Scenario& Drive();
// Runs `body` as a program on Drive() with `keys`; the result of the run.
headless::RunResult RunOnDrive(void (*body)(), const std::string& keys = "");
// The state SigwardMain sets up before its main loop, as the tests set it.
using fixture::StartCore;

// A failed check: printed and aborted, so that libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

}  // namespace fuzz
