// The one export of a table-made block library, "GetLibInfo", with the calling convention block
// libraries have (config/LibInfoCall.h).
//  - On i686 the export is the assembly of TableLibraryI686.S, which takes the register
//    convention as a module made by another compiler has it, written out by hand rather than
//    taken from the installer's header: a fault in the installer's side of the convention then
//    fails the tests that load these modules. It hands the call to TableGetLibInfo below.
//  - On x86_64 there is one native convention: the export is the function itself.
#include "TableLibrary.h"

#include "config/LibInfoCall.h"

namespace {

void AnswerFromTable(std::int32_t code, std::int32_t* index, std::int32_t* value, char* text) {
  blocklibs::Answer(blocklibs::Answers(), static_cast<config::LibInfoQuery>(code), index, value,
                    text);
}

}  // namespace

#if defined(__i386__)

// Called by GetLibInfo of TableLibraryI686.S, as an ordinary C function.
extern "C" void TableGetLibInfo(std::int32_t code, std::int32_t* index, std::int32_t* value,
                                char* text) {
  AnswerFromTable(code, index, value, text);
}

#else

extern "C" __declspec(dllexport) void LIRK_LIBINFO_CALL GetLibInfo(std::int32_t code,
                                                                   std::int32_t* index,
                                                                   std::int32_t* value,
                                                                   char* text) {
  AnswerFromTable(code, index, value, text);
}

// The export has exactly the type the installer calls it through.
[[maybe_unused]] constexpr config::GetLibInfoProc kExportedAsCalled = &GetLibInfo;

#endif
