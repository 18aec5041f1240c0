// The test driver's INT 16h handler and its EXEC call (see keydrive.cpp).
//
// The handler serves the keyboard BIOS's key functions from the driver's
// script: 00h/10h (wait for a key) and 01h/11h (is a key there?) switch to
// the driver's own segment and stack and call KeyService; every other
// function goes on to the BIOS. All 32-bit registers of the program under
// test are kept, as a BIOS would keep them.
        .section .text.key_hook,"ax",@progbits
        .code16
        .globl KeyHook
KeyHook:
        cmpb    $0x00, %ah
        je      .Lwait
        cmpb    $0x10, %ah
        je      .Lwait
        cmpb    $0x01, %ah
        je      .Lpeek
        cmpb    $0x11, %ah
        je      .Lpeek
        ljmpw   *%cs:PreviousKeyService
.Lwait:
        movb    $0, %cs:peek_request
        jmp     .Lserve
.Lpeek:
        movb    $1, %cs:peek_request
.Lserve:
        pushal
        pushw   %ds
        pushw   %es
        movw    %ss, %cs:KeyCallerSs
        movl    %esp, %cs:KeyCallerEsp
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss                // the next instruction runs before any interrupt
        movl    $KeyHookStack + 2048, %esp
        cld
        sti
        movzbl  peek_request, %eax
        pushl   %eax
        calll   KeyService
        movl    %eax, service_result
        cli
        movw    %cs:KeyCallerSs, %ss
        movl    %cs:KeyCallerEsp, %esp
        popw    %es
        popw    %ds
        popal
        movw    %cs:service_result, %ax
        testb   $1, %cs:peek_request
        jnz     .Lpeek_return
        iret
.Lpeek_return:
        // 01h answers in ZF: clear when a key waits (bit 16 of the result).
        sti
        testb   $1, %cs:service_result + 2
        lret    $2

// int RunChild(const char* name, const void* parameters): DOS 4B00h.
// Returns 0, or DOS's error code. The program run may change any register
// (and, in DOS 2, the stack), so all are saved and the stack and segments
// are set again from the driver's own.
        .code16gcc
        .globl RunChild
RunChild:
        pushal
        movl    36(%esp), %edx          // name
        movl    40(%esp), %ebx          // parameter block
        movl    %esp, %cs:run_esp
        movw    $0x4B00, %ax
        int     $0x21
        movw    %cs, %bx                // moves keep the carry flag
        movw    %bx, %ss
        movl    %cs:run_esp, %esp
        movw    %bx, %ds
        movw    %bx, %es
        sbbl    %ecx, %ecx              // all ones after a failure
        movzwl  %ax, %eax
        andl    %ecx, %eax
        movl    %eax, 28(%esp)          // EAX in the saved registers
        popal
        cld
        retl

        .section .data.key_hook,"aw",@progbits
        .globl PreviousKeyService
PreviousKeyService:
        .word   0, 0
peek_request:
        .byte   0
        .balign 4
        .globl KeyCallerEsp, KeyCallerSs
KeyCallerEsp:
        .long   0
KeyCallerSs:
        .word   0
        .balign 4
service_result:
        .long   0
run_esp:
        .long   0

        .section .note.GNU-stack,"",@progbits
