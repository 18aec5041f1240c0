// Start-up of a real-mode .COM program built by gcc -m16.
//
// DOS enters at 100h with CS = DS = ES = SS = the program segment prefix.
// Before any compiled code runs this checks for a 386 (gcc's 16-bit code
// uses 32-bit registers), checks that the segment holds the whole program
// with its stack, clears the direction flag, sets ESP with its high word
// zero (gcc addresses the stack with ESP, and a high word left over from
// before would address outside the segment), zeroes .bss and runs the
// static initialisers. Then ProgramMain runs; it ends through DOS 4Ch.
// Shrinking the program's memory (4Ah) is left to the program, which asks
// for it through the machine's ShrinkMemory.
        .section .text.start,"ax",@progbits
        .code16
        .globl _start
_start:
        cld
        // A 386 or later: FLAGS bits 12-15 are stuck at 1 on an 8086 and
        // at 0 on a 286 in real mode.
        pushf
        popw    %ax
        movw    %ax, %cx
        andw    $0x0FFF, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      .Lno_386
        orw     $0xF000, %cx
        pushw   %cx
        popf
        pushf
        popw    %ax
        testw   $0xF000, %ax
        jz      .Lno_386

        // The memory DOS gave us (PSP:0002 is the segment past it) must
        // hold the whole image, .bss and the stack.
        movw    0x0002, %ax
        movw    %cs, %dx
        subw    %dx, %ax
        cmpw    $__program_paragraphs, %ax
        jb      .Lno_memory

        movl    $__stack_top, %esp
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb

        movw    $__init_array_start, %si
.Lnext_initialiser:
        cmpw    $__init_array_end, %si
        jae     .Lrun
        calll   *(%si)              // ESI survives: gcc keeps it across calls
        addw    $4, %si
        jmp     .Lnext_initialiser
.Lrun:
        calll   ProgramMain             // does not return; should it, exit code 255
        movw    $0x4CFF, %ax
        int     $0x21

.Lno_386:
        movw    $.Lno_386_text, %dx
        jmp     .Lrefuse
.Lno_memory:
        movw    $.Lno_memory_text, %dx
.Lrefuse:
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4CFF, %ax
        int     $0x21

.Lno_386_text:
        .ascii  "This program needs an 80386 or later processor.\r\n$"
.Lno_memory_text:
        .ascii  "Not enough memory to run this program.\r\n$"

        .section .note.GNU-stack,"",@progbits
