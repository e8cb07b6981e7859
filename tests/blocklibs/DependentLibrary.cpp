// The dependent library "dependent.dll": its palette name, its block's name and the block's
// parameter count come from the helper DLL it imports, so it loads only when the helper is found
// beside it.
#include "Helper.h"
#include "TableLibrary.h"

namespace blocklibs {

const LibraryAnswers& Answers() {
  static const LibraryAnswers answers{
      .Palette = HelperPaletteName(),
      .Blocks = {{.Name = HelperBlockName(),
                  .Default = "Зависимый",
                  .Title = "Блок из двух библиотек",
                  .Function = "Dependent",
                  .Inputs = {.Count = 1, .Side = "0 ", .Type = "1 ", .Choice = "0"},
                  .Outputs = {.Count = 0},
                  .Parameters = std::vector<ParameterAnswers>(
                      static_cast<std::size_t>(HelperParameterCount()),
                      ParameterAnswers{.Default = "Параметр", .Value = "0"})}},
      .Functions = {},
  };
  return answers;
}

}  // namespace blocklibs
