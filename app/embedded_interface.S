/* The interface pack, linked into read-only data so the program never reads it from disk. */
    .section .rodata.lk_interface,"a"
    .balign 16
    .global lk_interface_pack_begin
lk_interface_pack_begin:
    .incbin LK_INTERFACE_PACK
    .global lk_interface_pack_end
lk_interface_pack_end:
    .byte 0
    .section .note.GNU-stack,"",@progbits
