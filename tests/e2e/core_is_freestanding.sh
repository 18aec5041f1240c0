#!/usr/bin/env bash
# The core runs on real-mode DOS: besides the machine layer and itself it
# may only call the few runtime routines the DOS back end provides. Every
# other symbol it needs would be a call into the host's C or C++ runtime.
set -euo pipefail
cd "${BUILD_DIR:?}"
libraries=(libmachine.a libsigward_core.a libcmdmend_core.a)
[[ -f libdirsnap_core.a ]] && libraries+=(libdirsnap_core.a)

allowed='^(memcpy|memset|memmove|memcmp|strlen|_setjmp|longjmp|__(asan|ubsan|sanitizer)_.*)$'
defined=$(nm --defined-only "${libraries[@]}" 2>/dev/null | awk 'NF == 3 {print $3}' | sort -u)
needed=$(nm -u "${libraries[@]}" 2>/dev/null | awk 'NF == 2 {print $2}' | sort -u)
foreign=$(comm -23 <(echo "$needed") <(echo "$defined") | grep -v -E "$allowed" || true)
if [[ -n "$foreign" ]]; then
  echo "The core calls outside itself and the DOS runtime:"
  echo "$foreign" | c++filt
  exit 1
fi
echo "core is freestanding: ${libraries[*]}"
