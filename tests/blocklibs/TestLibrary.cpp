// The test library "testblocks.dll": two blocks and two functions. The first block declares its
// ports by negative counts and answers an empty size for its parameter; the second has ports
// described by texts and eleven parameters, so that parameter keys reach 00A. Built a second
// time with LIRK_DECOY as a decoy of the same file name that differs in its palette name only.
#include "TestLibrary.h"

#include "TableLibrary.h"

namespace blocklibs {

namespace {

std::vector<ParameterAnswers> ElevenParameters() {
  static const char* const kNames[] = {"П1", "П2", "П3", "П4", "П5", "П6",
                                       "П7", "П8", "П9", "П10", "П11"};
  static const char* const kSizes[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "$B"};
  std::vector<ParameterAnswers> parameters;
  for (int j = 0; j < 11; ++j)
    parameters.push_back({.Default = kNames[j], .Value = kSizes[j], .Values = "",
                          .Minimum = "0", .Maximum = "100", .Type = "1", .Size = kSizes[j],
                          .Action = j % 2 ? "1" : "0"});
  return parameters;
}

}  // namespace

const LibraryAnswers& Answers() {
  static const LibraryAnswers answers{
#ifdef LIRK_DECOY
      .Palette = kDecoyPalette,
#else
      .Palette = kTestPalette,
#endif
      .Blocks =
          {
              {.Name = "Генератор шума",
               .Default = "Генератор",
               .Title = "Генератор белого шума",
               .Image = "BMP\\noise.bmp",
               .Index = 7,
               .Type = -1,
               .HelpFile = "noise.hlp",
               .HelpIndex = 70,
               .Structure = 1,
               .Function = "Noise",
               .Restart = "NoiseReset",
               .EditFunction = "",
               .Editor = "",
               .Inputs = {.Count = -2},
               .Outputs = {.Count = -3},
               .Parameters = {{.Default = "Мощность", .Value = "1", .Values = "",
                               .Minimum = "0", .Maximum = "", .Type = " 12", .Size = "",
                               .Action = "0x10"}}},
              {.Name = "Фильтр",
               .Default = "Фильтр",
               .Title = "Фильтр одиннадцатого порядка",
               .Image = "",
               .Index = 8,
               .Type = 2,
               .HelpFile = "filter.hlp",
               .HelpIndex = 80,
               .Structure = 0,
               .Function = "Filter",
               .Restart = "FilterReset",
               .EditFunction = "FilterEdit",
               .Editor = "Редактор фильтра",
               .Inputs = {.Count = 2, .Side = "0 2 ", .Type = "1 1 ", .Choice = "1"},
               .Outputs = {.Count = 1, .Side = "1 ", .Type = "3 ", .Choice = "0"},
               .Parameters = ElevenParameters()},
          },
      .Functions = {{.Name = "sinh", .Text = "Гиперболический синус", .Arguments = 1},
                    {.Name = "hypot", .Text = "Гипотенуза", .Arguments = 2}},
  };
  return answers;
}

}  // namespace blocklibs
