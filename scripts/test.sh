#!/usr/bin/env bash
# Builds everything with sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The optimised programs too: some warnings show only when optimising.
cmake --preset default >/dev/null
cmake --build --preset default
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
# The fuzz targets, built by clang with libFuzzer: a short run of each from
# its seed corpus, where clang can link a fuzzer (setup.sh installs it).
if echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
  clang++ -fsanitize=fuzzer -x c++ - -o /dev/null 2>/dev/null; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  ctest --preset fuzz
else
  echo "fuzz targets skipped: clang++ with libFuzzer is not available"
fi
