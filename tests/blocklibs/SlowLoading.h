#pragma once
// A block library that is slow to load, for the scenarios that look at the wizard while a module
// loads: inside its DllMain (the loader holds setup.exe there, with no message looked at) it sets
// the event kLoadingEvent and waits for kGoEvent, at most kMostWaitMs. Where no one made the
// events it loads at once.

namespace blocklibs {

constexpr const char* kLoadingEvent = "LirkTest.SlowLibraryLoading";
constexpr const char* kGoEvent = "LirkTest.SlowLibraryGo";
constexpr unsigned long kMostWaitMs = 30000;

}  // namespace blocklibs
