/* Linker script of the real-mode .COM programs: one 64 KB segment that
   starts with the program segment prefix, so the image is linked at 100h.
   Code, constants and data form the file; .bss and the stack follow it in
   memory. The whole program must end inside the segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_SIZE = DEFINED(STACK_SIZE) ? STACK_SIZE : 0x2000;

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  __image_end = .;
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    __bss_end = .;
  }
  . = ALIGN(16);
  __stack_bottom = .;
  . += STACK_SIZE;
  __stack_top = .;
  __program_paragraphs = (__stack_top + 15) / 16;
  /* ESP must stay below 10000h: a push wraps SP alone, not ESP's high word. */
  ASSERT(__stack_top < 0x10000, "the program, its .bss and stack exceed 64 KB")

  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.got .got.plt) }
}
