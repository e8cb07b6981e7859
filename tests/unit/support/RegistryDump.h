#pragma once
// A registry tree as text, for comparing a whole tree with the tree a test expects:
//
//   [Software\LIRK]
//   @="default text"
//   "InstallPath"="C:\LIRK"
//   "Modification"=dword:-1
//   [Software\LIRK\PORTTYPE]
//   "Port"=dword:5
//
// One line per key, `[path]`: the path as asked for, followed by the sub-keys' names as stored.
// Below it one line per value: `@` for the default value, else the name in quotation marks;
// then `=` and the data:
//   "text"           REG_SZ: the text before its terminating zero, in UTF-8
//   expand:"text"    REG_EXPAND_SZ, the same way
//   dword:N          REG_DWORD: its signed 32-bit value in decimal
//   hex:0a,ff        REG_BINARY: each byte in hexadecimal
//   hex(sz):..., hex(expand_sz):..., hex(dword):..., hex(other):...
//                    a value whose bytes do not have the type's form (a string without exactly
//                    one terminating zero at its end, a REG_DWORD not 4 bytes long), or of
//                    another type
//   unreadable       a value whose data could not be read
// A byte below 0x20 in a name or a text is written `\xNN`; every other byte as it is, `"` and
// `\` included. After its values come the key's sub-keys, each with its own tree. Sub-keys and
// values are sorted by name without regard to case (platform::RegistryNameKey), so the text is
// the same whatever order a store lists them in (Windows lists sub-keys sorted, Wine values as
// well). Every line ends with "\n".

#include <memory>
#include <string>

#include "platform/Registry.h"

namespace test_support {

// The tree of `path` (leading backslash optional) under `root` of `store`, with `baseKey` (if
// any) put before the path as a TRegistry on that base key does. Empty when the key does not
// exist.
std::string DumpRegistry(const std::shared_ptr<platform::RegistryStore>& store,
                         platform::RegistryRoot root, const std::string& path,
                         const std::string& baseKey = {});

}  // namespace test_support
