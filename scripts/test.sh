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
# its seed corpus.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz
