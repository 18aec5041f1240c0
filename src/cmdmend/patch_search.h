// The place to patch in a COMMAND.COM image: the instruction sequence with
// which DIR /S searches for subdirectories, a DOS find-first with search
// attribute 10h (directory):
//   8B D4     mov dx,sp      the name at the top of the stack
//   B9 10 00  mov cx,0010h   the search attribute
//   B4 4E     mov ah,4Eh     find first
//   CD 21     int 21h
//   72 2C     jc  +2Ch
//   E8        call near      (its displacement is not compared)
// A place counts only when the byte at offset 15 is 10h as well.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace cmdmend {

inline constexpr uint8_t kSearchPattern[] = {0x8B, 0xD4, 0xB9, 0x10, 0x00, 0xB4,
                                             0x4E, 0xCD, 0x21, 0x72, 0x2C, 0xE8};
inline constexpr uint32_t kAttributeOffset = 3;  // the 10h of mov cx,0010h
inline constexpr uint32_t kTestOffset = 15;      // the fourth byte after the pattern
inline constexpr uint8_t kTestByte = 0x10;
// Directory, system and hidden: the search then also finds system and
// hidden subdirectories.
inline constexpr uint8_t kWidenedAttribute = 0x16;

// The first offset p in the `length` bytes of `image` where the 12 pattern
// bytes match and the byte at p + 15 is 10h; false when there is none. No
// byte at or beyond `length` is read, so a match too close to the end fails.
bool FindPatchPlace(machine::Block image, uint32_t length, uint32_t* place);

}  // namespace cmdmend
