// A stand-in block library for the i686 calling convention, in assembly so that nothing but
// this file decides which register holds what. CallConvStandIn is called through
// config::GetLibInfoProc and checks that it got Code in EAX, Index in EDX, Value in ECX and Text
// on the stack above the return address, each equal to what the caller stored in the
// callconv_expected_* globals; on a mismatch it records the first one in callconv_mismatch
// (1 Code, 2 Index, 3 Value, 4 Text) and writes nothing. Otherwise it answers Code + 1 into
// *Index, Code + 2 into *Value and "ok" into Text, then clobbers every caller-saved register
// (EAX, ECX, EDX), leaves EBX, ESI, EDI and EBP alone, and returns removing its 4-byte argument.
//
// CallConvStackDelta(body) calls body() and returns ESP after it minus ESP before it: zero when
// every call made inside left the stack as it found it.

#define SYMBOL(name) SYMBOL_(__USER_LABEL_PREFIX__, name)
#define SYMBOL_(prefix, name) SYMBOL__(prefix, name)
#define SYMBOL__(prefix, name) prefix##name

        .text
        .globl  SYMBOL(CallConvStandIn)
SYMBOL(CallConvStandIn):
        movl    %esp, SYMBOL(callconv_entry_esp)
        cmpl    SYMBOL(callconv_expected_code), %eax
        jne     .Lcode
        cmpl    SYMBOL(callconv_expected_index), %edx
        jne     .Lindex
        cmpl    SYMBOL(callconv_expected_value), %ecx
        jne     .Lvalue
        pushl   %eax                    // Code; Text is now at 8(%esp)
        movl    8(%esp), %eax
        cmpl    SYMBOL(callconv_expected_text), %eax
        popl    %eax                    // pop leaves the flags as cmp set them
        jne     .Ltext
        // The answers.
        leal    1(%eax), %eax
        movl    %eax, (%edx)            // *Index = Code + 1
        incl    %eax
        movl    %eax, (%ecx)            // *Value = Code + 2
        movl    4(%esp), %eax
        movb    $'o', (%eax)
        movb    $'k', 1(%eax)
        movb    $0, 2(%eax)
        jmp     .Lreturn
.Lcode:
        movl    $1, SYMBOL(callconv_mismatch)
        jmp     .Lreturn
.Lindex:
        movl    $2, SYMBOL(callconv_mismatch)
        jmp     .Lreturn
.Lvalue:
        movl    $3, SYMBOL(callconv_mismatch)
        jmp     .Lreturn
.Ltext:
        movl    $4, SYMBOL(callconv_mismatch)
.Lreturn:
        movl    $0xDEADBEEF, %eax       // whatever the caller kept here is gone
        movl    %eax, %ecx
        movl    %eax, %edx
        ret     $4

        .globl  SYMBOL(CallConvStackDelta)
SYMBOL(CallConvStackDelta):
        pushl   %ebx
        movl    8(%esp), %eax           // body
        movl    %esp, %ebx              // EBX survives the call: body is an ordinary function
        call    *%eax
        movl    %esp, %eax
        subl    %ebx, %eax
        movl    %ebx, %esp              // whatever body did, return from the right place
        popl    %ebx
        ret

#if defined(__ELF__)
        .section .note.GNU-stack,"",@progbits
#endif
