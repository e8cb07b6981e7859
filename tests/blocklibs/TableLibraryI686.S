// GetLibInfo(Code, Index, Value, Text) of the table-made block libraries on i686, in the 32-bit
// register convention written out by hand, as a module built by another compiler has it: Code in
// EAX, Index in EDX, Value in ECX, Text on the stack above the return address and removed by this
// function; EBX, ESI, EDI and EBP preserved. It calls TableGetLibInfo (TableLibrary.cpp), an
// ordinary C function, which takes its arguments on the stack, leaves them to its caller and
// preserves the same registers.

        .text
        .globl  _GetLibInfo
_GetLibInfo:
        pushl   4(%esp)                 // Text
        pushl   %ecx                    // Value
        pushl   %edx                    // Index
        pushl   %eax                    // Code
        call    _TableGetLibInfo
        addl    $16, %esp
        ret     $4

// Exported undecorated, by exactly that name.
        .section .drectve
        .ascii  " -export:GetLibInfo"
