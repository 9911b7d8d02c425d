/* The guarded caller of guarded_call.h.
 *
 * While the callee runs, no register of ours can be trusted (EBP is a
 * sentinel too), so the caller's own state lives in a frame on its stack,
 * above the callee's arguments, found again through one static pointer.
 * Each frame keeps the previous pointer, so a callee may itself make a
 * guarded call. */

/* One file for both platforms, their differences in this one block: a
 * _windows/_posix pair would write the routine twice for four lines. They
 * differ in the symbol's spelling, how the frame pointer's address is
 * reached (position independent on ELF, so the library also links into
 * position-independent executables), and ELF's type, size and stack notes. */
#if defined(_WIN32)
#define SYM(name) _##name
#define CURRENT_FRAME_ADDRESS(reg) movl $current_frame, reg
#define FUNCTION_TYPE(name)
#define FUNCTION_END(name)
#else
#define SYM(name) name
#define CURRENT_FRAME_ADDRESS(reg) \
    call 9f; \
9:  popl reg; \
    addl $(current_frame - 9b), reg
#define FUNCTION_TYPE(name) .type name, @function
#define FUNCTION_END(name) \
    .size name, . - name; \
    .section .note.GNU-stack,"",@progbits
#endif

#define SENTINEL_EBX 0xB0B1B2B3
#define SENTINEL_EDI 0xD0D1D2D3
#define SENTINEL_EBP 0xE0E1E2E3

/* GuardedCallBlock offsets */
#define B_TARGET 0
#define B_ARGS 4
#define B_COUNT 8
#define B_ESI 12
#define B_ECX 16
#define B_EDX 20
#define B_EAX 24
#define B_ESI_AFTER 28
#define B_KEPT 32
#define B_DELTA 36

/* Frame offsets */
#define F_PREV 0
#define F_BLOCK 4
#define F_ARGS_ESP 8
#define F_EAX 12
#define F_ESI_AFTER 16
#define F_KEPT 20
#define F_DELTA 24
#define F_SIZE 28

    .data
    .balign 4
current_frame:
    .long 0

    .text
    .globl SYM(sim_guarded_call)
    FUNCTION_TYPE(SYM(sim_guarded_call))
SYM(sim_guarded_call):
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %eax                 /* block */
    subl $F_SIZE, %esp                  /* frame at ESP */

    CURRENT_FRAME_ADDRESS(%edx)
    movl (%edx), %ecx
    movl %ecx, F_PREV(%esp)
    movl %esp, (%edx)
    movl %eax, F_BLOCK(%esp)

    /* The argument area: its start is 8 mod 16, so that ESP is 4 mod 16
     * once the call has pushed the return address (16-aligned would be 12). */
    movl B_COUNT(%eax), %ecx
    leal 0(,%ecx,4), %edx
    movl %esp, %edi
    subl %edx, %edi
    andl $-16, %edi
    subl $8, %edi
    movl %edi, F_ARGS_ESP(%esp)
    movl %edi, %esp                     /* frame is now above ESP */
    movl B_ARGS(%eax), %esi
    cld
    rep movsl

    movl %eax, %ebp
    movl B_TARGET(%ebp), %eax
    movl B_ECX(%ebp), %ecx
    movl B_EDX(%ebp), %edx
    movl B_ESI(%ebp), %esi
    movl $SENTINEL_EBX, %ebx
    movl $SENTINEL_EDI, %edi
    movl $SENTINEL_EBP, %ebp
    call *%eax

    /* EAX holds the result; ECX and EDX are free. */
    CURRENT_FRAME_ADDRESS(%ecx)
    movl (%ecx), %ecx                   /* frame */
    movl %eax, F_EAX(%ecx)
    movl %esi, F_ESI_AFTER(%ecx)
    movl %esp, %edx
    subl F_ARGS_ESP(%ecx), %edx
    movl %edx, F_DELTA(%ecx)
    movl $0, F_KEPT(%ecx)
    cmpl $SENTINEL_EBX, %ebx
    jne 1f
    cmpl $SENTINEL_EDI, %edi
    jne 1f
    cmpl $SENTINEL_EBP, %ebp
    jne 1f
    movl F_BLOCK(%ecx), %edx
    cmpl B_ESI(%edx), %esi
    jne 1f
    movl $1, F_KEPT(%ecx)
1:
    movl %ecx, %esp                     /* back to the frame */
    CURRENT_FRAME_ADDRESS(%edx)
    movl F_PREV(%esp), %ecx
    movl %ecx, (%edx)

    movl F_BLOCK(%esp), %edx
    movl F_EAX(%esp), %ecx
    movl %ecx, B_EAX(%edx)
    movl F_ESI_AFTER(%esp), %ecx
    movl %ecx, B_ESI_AFTER(%edx)
    movl F_KEPT(%esp), %ecx
    movl %ecx, B_KEPT(%edx)
    movl F_DELTA(%esp), %ecx
    movl %ecx, B_DELTA(%edx)

    addl $F_SIZE, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

    FUNCTION_END(SYM(sim_guarded_call))
