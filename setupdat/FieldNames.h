#pragma once
// How the reader and the writer of the settings sections name a field in their messages
// ("full block 2 parameter 11 type"): entries and parameters count from 1, as a package maker
// counts them. Internal to setupdat.

#include <string>

#include "setupdat/SettingsWalk.h"

namespace setupdat::names {

// "the values section", "the library list", ...
std::string SectionTitle(Section section);
// "value 3": `kind` and the index counted from 1.
std::string Numbered(const char* kind, int index);
// "short block 2" or "full block 2".
std::string BlockTitle(Section section, int index);
// " head", " help index", ... : appended to a block's title.
const char* BlockFieldSuffix(BlockField field);
// " inputs" or " outputs".
const char* PortsSuffix(Ports ports);
// " type", " size", " action" for a parameter's numbers; nothing for its texts, which the title
// of the parameter names.
const char* ParamFieldSuffix(ParamField field);

}  // namespace setupdat::names
