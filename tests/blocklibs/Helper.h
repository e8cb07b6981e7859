#pragma once
// The helper DLL "blockhelper.dll", which the dependent library imports: a module that needs a
// second DLL beside it to load at all.

#ifdef LIRK_BUILDING_HELPER
#define LIRK_HELPER_API extern "C" __declspec(dllexport)
#else
#define LIRK_HELPER_API extern "C" __declspec(dllimport)
#endif

LIRK_HELPER_API const char* HelperPaletteName();
LIRK_HELPER_API const char* HelperBlockName();
LIRK_HELPER_API int HelperParameterCount();
