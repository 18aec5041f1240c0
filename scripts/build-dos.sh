#!/bin/bash
# Builds the MS-DOS programs into build/dos: SIGWARD.COM, CMDMEND.COM and
# the DOS-side test programs, with the machine's own g++ and binutils.
# (The main build does the same into <build>/dos unless SIGWARD_DOS=OFF.)
# With --check it then runs the DOSBox checks (needs: apt-get install dosbox).
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S dos -B build/dos "${generator[@]}" -DSIGWARD_WERROR=ON >/dev/null
cmake --build build/dos
if [[ "${1:-}" == "--check" ]]; then
  for script in tests/e2e/dos_*.sh; do
    DOS_BUILD_DIR=build/dos bash "$script"
  done
fi
