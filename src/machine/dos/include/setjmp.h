// <setjmp.h> for the real-mode DOS programs, found before the system's.
//
// The C library's header describes its own jump buffer and calls; the DOS
// programs have no C library, so this header declares the two calls that
// setjmp.S provides. The buffer holds EBX, ESI, EDI, EBP, ESP and the return
// address, each 32 bits, as the 16-bit code that gcc emits (.code16gcc)
// uses the 32-bit registers and a 32-bit return address. <csetjmp> includes
// this header and brings jmp_buf and longjmp into std.
#pragma once

typedef unsigned long jmp_buf[6];

extern "C" {
int setjmp(jmp_buf env) __attribute__((returns_twice, nothrow));
[[noreturn]] void longjmp(jmp_buf env, int value) __attribute__((nothrow));
}
