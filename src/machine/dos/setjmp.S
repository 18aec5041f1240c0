// setjmp and longjmp for the real-mode DOS programs (declared in
// include/setjmp.h). gcc's 16-bit code uses 32-bit registers, stack slots
// and return addresses, so these are the i386 cdecl routines assembled with
// .code16gcc; they save and restore the registers gcc keeps across calls.
        .code16gcc
        .section .text.setjmp,"ax",@progbits
        .globl setjmp
setjmp:
        movl    4(%esp), %eax           // env
        movl    %ebx, 0(%eax)
        movl    %esi, 4(%eax)
        movl    %edi, 8(%eax)
        movl    %ebp, 12(%eax)
        leal    4(%esp), %ecx           // the stack as the caller sees it after return
        movl    %ecx, 16(%eax)
        movl    (%esp), %ecx            // the return address
        movl    %ecx, 20(%eax)
        xorl    %eax, %eax
        retl

        .section .text.longjmp,"ax",@progbits
        .globl longjmp
longjmp:
        movl    4(%esp), %edx           // env
        movl    8(%esp), %eax           // value; 0 becomes 1
        testl   %eax, %eax
        jnz     1f
        incl    %eax
1:      movl    0(%edx), %ebx
        movl    4(%edx), %esi
        movl    8(%edx), %edi
        movl    12(%edx), %ebp
        movl    16(%edx), %esp
        jmpl    *20(%edx)

        .section .note.GNU-stack,"",@progbits
