// The walk over the settings sections, on files laid out byte by byte: the events it reports and
// their order, where it stops reading, and what a file cut short delivers before the error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SettingsEvents.h"
#include "platform/Exceptions.h"
#include "setupdat/SettingsWalk.h"
#include "support/Bytes.h"
#include "support/EventLog.h"
#include "support/ExpectError.h"

namespace {

using setupdat::MemorySource;
using setupdat::WalkSettings;
using setupdat_test::SettingsRecorder;
using test_support::CountedString;
using test_support::CountedStrings;
using test_support::EventLog;
using test_support::ExpectError;
using test_support::Int32Bytes;
using Lines = std::vector<std::string>;

// The five sections before the full blocks, each with count 0 (the palette's default is empty).
const std::string kNothingBeforeFullBlocks("\0\0\0\0\0", 5);
const Lines kNothingBeforeFullBlocksEvents = {
    "begin Values",      "count Values 0",      "end Values",
    "begin PortTypes",   "count PortTypes 0",   "end PortTypes",
    "begin Palette",     "palette default ",    "count Palette 0", "end Palette",
    "begin ShortBlocks", "count ShortBlocks 0", "end ShortBlocks",
};
const Lines kNoLibrariesNoHelpEvents = {
    "begin Libraries", "count Libraries 0", "end Libraries",
    "begin HelpFiles", "count HelpFiles 0", "end HelpFiles",
};

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(SettingsWalk, EverySectionEmptyReadsEightBytesAndNoMore) {
  const std::string bytes = kNothingBeforeFullBlocks + std::string("\0\0\0", 3) + "after";
  MemorySource source(bytes);
  EventLog log;
  SettingsRecorder recorder(log);

  WalkSettings(source, recorder);

  EXPECT_EQ(log.Lines(), Join({kNothingBeforeFullBlocksEvents,
                               {"begin FullBlocks", "count FullBlocks 0", "end FullBlocks"},
                               kNoLibrariesNoHelpEvents}));
  EXPECT_EQ(source.Offset(), 8u);  // a help files count of 0 asks nothing and reads on no further
}

TEST(SettingsWalk, ReportsEveryFieldRightAfterReadingItInFileOrder) {
  std::string bytes;
  bytes += '\x04';                                              // values
  bytes += '\x07' + CountedString("Семь");                      //   unknown type: the name only
  bytes += '\x01' + CountedString("Один") + Int32Bytes(-2);     //   so this type byte comes next
  bytes += '\x00' + CountedStrings({"Строка", "текст"});
  bytes += '\x02' + CountedString("Флаг") + '\x81';
  bytes += '\x01' + CountedString("Сигнал") + Int32Bytes(258);  // port types
  bytes += CountedString("Осн;") + '\x01' + CountedStrings({"Осн", "Сумм;"});  // palette
  bytes += '\x01' + CountedStrings({"Сумм", "h", "t", "i"});    // short blocks: no port bytes
  bytes += '\x01' + CountedStrings({"a", "b", "c", "d", "e"});
  bytes += '\x01' + CountedStrings({"Инт", "H", "T", "I"});     // full blocks
  bytes += Int32Bytes(1) + Int32Bytes(-2) + CountedString("f.hlp") + Int32Bytes(3) + '\x01';
  bytes += CountedStrings({"m.dll", "F", "R", "E", "Ed"});
  bytes += '\x00';                                              //   inputs: the count only
  bytes += '\x02' + CountedStrings({"t", "s", "c"});            //   outputs
  bytes += '\x01' + CountedStrings({"1", "2", "3", "4", "5"});
  bytes += Int32Bytes(6) + Int32Bytes(7) + Int32Bytes(INT32_MIN);
  bytes += '\x02' + CountedStrings({"a.dll", "b.dll"});         // libraries
  bytes += '\x01' + CountedStrings({"manual.doc", "Руководство"});  // help files
  bytes += "tail";
  MemorySource source(bytes);
  EventLog log;
  SettingsRecorder recorder(log);

  WalkSettings(source, recorder);

  const Lines expected = {
      "begin Values", "count Values 4",
      "unknown 7 Семь", "int Один = -2", "string Строка = текст", "flag Флаг = 129",
      "end Values",
      "begin PortTypes", "count PortTypes 1", "port type Сигнал = 258", "end PortTypes",
      "begin Palette", "palette default Осн;", "count Palette 1", "palette Осн = Сумм;",
      "end Palette",
      "begin ShortBlocks", "count ShortBlocks 1",
      "block ShortBlocks 0 Сумм", "text Default h", "text Title t", "text Image i", "end fields",
      "ports Inputs", "end ports", "ports Outputs", "end ports",
      "parameters", "parameter 0", "param Default a", "param Value b", "param Values c",
      "param Minimum d", "param Maximum e", "end parameter",
      "end block 0 of 1",
      "end ShortBlocks",
      "begin FullBlocks", "count FullBlocks 1",
      "block FullBlocks 0 Инт", "text Default H", "text Title T", "text Image I",
      "number Index 1", "number Type -2", "text HelpFile f.hlp", "number HelpIndex 3",
      "flag Structure 1", "text Module m.dll", "text Function F", "text Restart R",
      "text EditFunction E", "text Editor Ed", "end fields",
      "ports Inputs", "port count 0", "end ports",
      "ports Outputs", "port count 2", "port Type t", "port Side s", "port Choice c", "end ports",
      "parameters", "parameter 0", "param Default 1", "param Value 2", "param Values 3",
      "param Minimum 4", "param Maximum 5", "param Type 6", "param Size 7",
      "param Action -2147483648", "end parameter",
      "end block 0 of 1",
      "end FullBlocks",
      "begin Libraries", "count Libraries 2", "library 0 of 2 a.dll", "library 1 of 2 b.dll",
      "end Libraries",
      "begin HelpFiles", "count HelpFiles 1", "wants help files 1",
      "help manual.doc = Руководство", "end HelpFiles",
  };
  EXPECT_EQ(log.Lines(), expected);
  EXPECT_EQ(source.Left(), 4u);  // nothing after the seventh section is read
}

TEST(SettingsWalk, LongestAndEmptyTextsAndTheEleventhParameter) {
  const std::string longest = test_support::Repeated("я", 255);
  std::string bytes("\0\0", 2);
  bytes += CountedString(longest) + '\x01' + CountedString("") + CountedString(longest);
  bytes += '\x01' + CountedStrings({"Блок", "", "", ""});
  bytes += '\x0B';  // eleven parameters
  for (int j = 0; j < 11; ++j)
    bytes += CountedStrings({std::string("p").append(std::to_string(j)), "", "", "",
                             std::string("max").append(std::to_string(j))});
  bytes += std::string("\0\0\0", 3);
  MemorySource source(bytes);
  EventLog log;
  SettingsRecorder recorder(log);

  WalkSettings(source, recorder);

  EXPECT_TRUE(log.Contains("palette default " + longest));
  EXPECT_TRUE(log.Contains("palette  = " + longest));
  EXPECT_EQ(log.NumbersAfter("parameter "), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  const Lines& lines = log.Lines();
  const auto eleventh = std::find(lines.begin(), lines.end(), "parameter 10");
  ASSERT_NE(eleventh, lines.end());
  EXPECT_EQ(Lines(eleventh, eleventh + 7),
            (Lines{"parameter 10", "param Default p10", "param Value ", "param Values ",
                   "param Minimum ", "param Maximum max10", "end parameter"}));
  EXPECT_EQ(source.Offset(), bytes.size());
}

TEST(SettingsWalk, HelpFilesUnwantedAreLeftUnread) {
  const std::string beforeHelp = kNothingBeforeFullBlocks + std::string("\0\0", 2);
  const std::string pairs = CountedStrings({"a.doc", "А", "b.doc", "Б"});
  for (const bool wanted : {false, true}) {
    SCOPED_TRACE(wanted ? "wanted" : "unwanted");
    const std::string bytes = beforeHelp + '\x02' + pairs;
    MemorySource source(bytes);
    EventLog log;
    SettingsRecorder recorder(log, wanted);

    WalkSettings(source, recorder);

    Lines help = {"begin HelpFiles", "count HelpFiles 2", "wants help files 2"};
    if (wanted) help.insert(help.end(), {"help a.doc = А", "help b.doc = Б"});
    help.push_back("end HelpFiles");
    const Lines& lines = log.Lines();
    ASSERT_GE(lines.size(), help.size());
    EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(help.size()), lines.end()), help);
    EXPECT_EQ(source.Offset(), beforeHelp.size() + 1 + (wanted ? pairs.size() : 0));
  }
}

// A full block cut at each of its fields: the events of every field read whole come, then the
// source's error naming the field. Each row is one read: the events reported before it (its
// Begin events), its bytes, the field the error names, the events once it has been read.
struct Read {
  Lines Before;
  std::string Bytes;
  std::string What;
  Lines After;
};

const std::vector<Read>& FullBlockReads() {
  static const std::vector<Read> reads = {
      {{"begin FullBlocks"}, "\x01", "the full block section count", {"count FullBlocks 1"}},
      {{}, CountedString("Инт"), "full block 1 name", {"block FullBlocks 0 Инт"}},
      {{}, CountedString("H"), "full block 1 head", {"text Default H"}},
      {{}, CountedString("T"), "full block 1 title", {"text Title T"}},
      {{}, CountedString("I"), "full block 1 image", {"text Image I"}},
      {{}, Int32Bytes(1), "full block 1 index", {"number Index 1"}},
      {{}, Int32Bytes(2), "full block 1 type", {"number Type 2"}},
      {{}, CountedString("f.hlp"), "full block 1 help file", {"text HelpFile f.hlp"}},
      {{}, Int32Bytes(3), "full block 1 help index", {"number HelpIndex 3"}},
      {{}, "\x02", "full block 1 structure", {"flag Structure 2"}},
      {{}, CountedString("m.dll"), "full block 1 module", {"text Module m.dll"}},
      {{}, CountedString("F"), "full block 1 function", {"text Function F"}},
      {{}, CountedString("R"), "full block 1 restart", {"text Restart R"}},
      {{}, CountedString("E"), "full block 1 edit function", {"text EditFunction E"}},
      {{}, CountedString("Ed"), "full block 1 editor", {"text Editor Ed"}},
      {{"end fields", "ports Inputs"}, "\x03", "full block 1 inputs", {"port count 3"}},
      {{}, CountedString("t"), "full block 1 inputs", {"port Type t"}},
      {{}, CountedString("s"), "full block 1 inputs", {"port Side s"}},
      {{}, CountedString("c"), "full block 1 inputs", {"port Choice c"}},
      {{"end ports", "ports Outputs"}, std::string(1, '\0'), "full block 1 outputs",
       {"port count 0", "end ports"}},
      {{"parameters"}, "\x01", "full block 1 parameter count", {}},
      {{"parameter 0"}, CountedString("d"), "full block 1 parameter 1", {"param Default d"}},
      {{}, CountedString("v"), "full block 1 parameter 1", {"param Value v"}},
      {{}, CountedString("vs"), "full block 1 parameter 1", {"param Values vs"}},
      {{}, CountedString("mn"), "full block 1 parameter 1", {"param Minimum mn"}},
      {{}, CountedString("mx"), "full block 1 parameter 1", {"param Maximum mx"}},
      {{}, Int32Bytes(4), "full block 1 parameter 1 type", {"param Type 4"}},
      {{}, Int32Bytes(5), "full block 1 parameter 1 size", {"param Size 5"}},
      {{}, Int32Bytes(-6), "full block 1 parameter 1 action",
       {"param Action -6", "end parameter", "end block 0 of 1", "end FullBlocks"}},
      {{"begin Libraries"}, std::string(1, '\0'), "the library list count",
       {"count Libraries 0", "end Libraries"}},
      {{"begin HelpFiles"}, std::string(1, '\0'), "the help files section count",
       {"count HelpFiles 0", "end HelpFiles"}},
  };
  return reads;
}

TEST(SettingsWalk, FullBlockCutAtEachFieldKeepsTheEventsBeforeTheCut) {
  const std::vector<Read>& reads = FullBlockReads();
  std::string whole = kNothingBeforeFullBlocks;
  Lines wholeEvents = kNothingBeforeFullBlocksEvents;
  for (const Read& read : reads) {
    whole += read.Bytes;
    wholeEvents.insert(wholeEvents.end(), read.Before.begin(), read.Before.end());
    wholeEvents.insert(wholeEvents.end(), read.After.begin(), read.After.end());
  }
  {  // the table is the whole walk of the whole file
    MemorySource source(whole);
    EventLog log;
    SettingsRecorder recorder(log);
    WalkSettings(source, recorder);
    ASSERT_EQ(log.Lines(), wholeEvents);
    ASSERT_EQ(source.Left(), 0u);
  }

  std::string kept = kNothingBeforeFullBlocks;
  Lines delivered = kNothingBeforeFullBlocksEvents;
  for (const Read& read : reads) {
    delivered.insert(delivered.end(), read.Before.begin(), read.Before.end());
    // Cut before the field's first byte, and (if it has more) before its last.
    std::vector<std::size_t> keeps = {0};
    if (read.Bytes.size() > 1) keeps.push_back(read.Bytes.size() - 1);
    for (const std::size_t keep : keeps) {
      const std::string cut = kept + read.Bytes.substr(0, keep);
      SCOPED_TRACE(read.What + ", " + std::to_string(keep) + " of its bytes kept");
      MemorySource source(cut);
      EventLog log;
      SettingsRecorder recorder(log);
      ExpectError<platform::Exception>(
          [&] { WalkSettings(source, recorder); },
          "setup.dat ends at offset " + std::to_string(cut.size()) + " inside " + read.What);
      EXPECT_EQ(log.Lines(), delivered);
    }
    kept += read.Bytes;
    delivered.insert(delivered.end(), read.After.begin(), read.After.end());
  }
}

}  // namespace
