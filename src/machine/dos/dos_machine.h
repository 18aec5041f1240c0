// The machine on real-mode MS-DOS: every service a DOS or BIOS call.
#pragma once

#include "machine/machine.h"

namespace dos {

// The service table of this machine, for machine::Install.
const machine::Services* Services();

}  // namespace dos
