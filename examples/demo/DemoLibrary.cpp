// The demo's block library "lirkdemo.dll": the palette "Демо" with three blocks (a source with
// ports described by texts, a display whose inputs are declared by a negative count, a delay)
// and one function. The Windows builds place it in the library component as Bin\lirkdemo.dll.
#include "TableLibrary.h"

namespace blocklibs {

const LibraryAnswers& Answers() {
  static const LibraryAnswers answers{
      .Palette = "Демо",
      .Blocks =
          {
              {.Name = "Ступенька",
               .Default = "Ступенька",
               .Title = "Ступенчатое воздействие",
               .Image = "BMP\\summ.bmp",
               .Index = 101,
               .Type = 1,
               .HelpFile = "LIRK.hlp",
               .HelpIndex = 101,
               .Structure = 0,
               .Function = "DemoStep",
               .Restart = "DemoStepReset",
               .Inputs = {.Count = 0},
               .Outputs = {.Count = 1, .Side = "1 ", .Type = "1 ", .Choice = "0"},
               .Parameters = {{.Default = "Время скачка", .Value = "1", .Minimum = "0",
                               .Maximum = "1000", .Type = "1", .Size = "8", .Action = "0"},
                              {.Default = "Величина", .Value = "1", .Minimum = "-1000",
                               .Maximum = "1000", .Type = "1", .Size = "8", .Action = "0"}}},
              {.Name = "Осциллограф",
               .Default = "Осциллограф",
               .Title = "Осциллограф на два луча",
               .Image = "BMP\\integr.bmp",
               .Index = 102,
               .Type = 3,
               .HelpFile = "LIRK.hlp",
               .HelpIndex = 102,
               .Structure = 1,
               .Function = "DemoScope",
               .EditFunction = "DemoScopeEdit",
               .Editor = "Окно графиков",
               .Inputs = {.Count = -2},
               .Outputs = {.Count = 0},
               .Parameters = {{.Default = "Число точек", .Value = "1000", .Minimum = "10",
                               .Maximum = "100000", .Type = "2", .Size = "4", .Action = "1"},
                              {.Default = "Цвет", .Value = "Синий",
                               .Values = "Синий;Красный;Зелёный", .Type = "3", .Size = "",
                               .Action = "0"}}},
              {.Name = "Задержка",
               .Default = "Задержка",
               .Title = "Чистое запаздывание",
               .Index = 103,
               .Type = 2,
               .HelpFile = "LIRK.hlp",
               .HelpIndex = 103,
               .Function = "DemoDelay",
               .Restart = "DemoDelayReset",
               .Inputs = {.Count = 1, .Side = "0 ", .Type = "1 ", .Choice = "0"},
               .Outputs = {.Count = 1, .Side = "1 ", .Type = "1 ", .Choice = "0"},
               .Parameters = {{.Default = "Время задержки", .Value = "0.1", .Minimum = "0",
                               .Maximum = "100", .Type = "1", .Size = "8", .Action = "$1"}}},
          },
      .Functions = {{.Name = "Насыщение", .Text = "Ограничение сигнала по модулю",
                     .Arguments = 2}},
  };
  return answers;
}

}  // namespace blocklibs
