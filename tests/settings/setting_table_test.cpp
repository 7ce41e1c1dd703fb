/*
 * Walks the table of settings and holds each row to its promises, so that a new row is tested
 * without a test of its own. One test changes a single field and follows it through the difference
 * bits and a round trip through the file. The other goes from a row's option through the parser
 * and ApplyCommandLine to the field, and checks the help and error texts.
 */
#include "settings/setting_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/command_line.h"
#include "settings/settings_file.h"
#include "support/temp_directory.h"

namespace voq::settings {
namespace {

// A value of the row's that is not its default.
int32_t OtherValue(const SettingRow& row) {
  // A row from 0 to 10 whose default is 10 gives 0; with a different default it gives 10.
  return DefaultSetting(row) == row.Max ? row.Min : row.Max;
}

ParseResult Parse(std::vector<std::string_view> args) {
  return ParseCommandLine(args);
}

// A row whose field another row also names, or whose key reads back into
// another field, shows here as a second bit or a value lost in the file.
TEST(SettingTable, EachRowIsAFieldOfItsOwnAndComesBackFromTheFile) {
  voq::testing::TempDirectory temp;
  const std::string path = temp.Path() + "/voq.ini";
  for (size_t i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    SCOPED_TRACE(row.Key);
    Settings changed;
    row.Field.Write(changed, OtherValue(row));
    ASSERT_NE(changed, Settings{});
    // A row's place in the table is its bit, so row 3 has the value 8, and 32 rows are the most
    // this type can hold.
    const uint32_t bit = uint32_t{1} << i;
    EXPECT_EQ(DifferentSettings(Settings{}, changed), bit);
    EXPECT_EQ(KeepChangedSettings(Settings{}, changed, bit), changed);
    // With the row's own bit left out of the mask, its change must be dropped.
    EXPECT_EQ(KeepChangedSettings(Settings{}, changed, ~bit), Settings{});

    std::string error;
    // Each pass writes over the file of the pass before, so a value left from the previous row
    // would show in the read.
    ASSERT_TRUE(WriteSettingsFile(path, changed, error)) << error;
    std::vector<std::string> warnings;
    EXPECT_EQ(ReadSettingsFile(path, warnings), changed);
    // The message is only evaluated on failure, when front() has an element to give.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
  }
}

TEST(SettingTable, EachOptionOfASettingTakesItsValuesAndShowsInHelp) {
  const std::string help = HelpText();
  for (const SettingRow& row : kSettingRows) {
    if (row.Option.empty()) continue;
    SCOPED_TRACE(row.Key);
    const std::string option(row.Option);
    // The newline, indent and closing space make this match a whole option at the start of a help
    // line, not a part of a longer name.
    EXPECT_NE(help.find("\n  " + option + " "), std::string::npos);
    EXPECT_NE(help.find(row.Help.substr(0, row.Help.find('\n'))), std::string::npos);
    if (row.Form == SettingForm::Flag) {
      const ParseResult r = Parse({row.Option});
      ASSERT_EQ(r.Outcome, ParseOutcome::Run) << r.Error;
      EXPECT_NE(row.OptionSets, DefaultSetting(row));  // a flag that changed nothing
      EXPECT_EQ(row.Field.Read(ApplyCommandLine(Settings{}, r.Options)), row.OptionSets);
      EXPECT_EQ(Parse({option + "=1"}).Error, "voq: " + option + " takes no value");
      continue;
    }
    // A word's value is its place among the row's words.
    const auto text = [&row](int32_t value) {
      return row.Form == SettingForm::Word ? std::string(SettingWord(row, value))
                                           : std::to_string(value);
    };
    for (const int32_t value : {row.Min, row.Max}) {
      const ParseResult r = Parse({row.Option, text(value)});
      ASSERT_EQ(r.Outcome, ParseOutcome::Run) << r.Error;
      EXPECT_EQ(row.Field.Read(ApplyCommandLine(Settings{}, r.Options)), value);
    }
    if (row.Form == SettingForm::Word) {
      EXPECT_EQ(Parse({option + "=wide"}).Error,
                "voq: " + option + " expects " + DescribeSettingValues(row) + ", got 'wide'");
      continue;
    }
    // One step past either end must be refused, as 0 and 9 are for a range of 1 to 8.
    for (const int32_t value : {row.Min - 1, row.Max + 1}) {
      EXPECT_EQ(Parse({option + "=" + std::to_string(value)}).Error,
                "voq: " + option + " expects " + DescribeSettingValues(row) + ", got '" +
                    std::to_string(value) + "'");
    }
  }
}

}  // namespace
}  // namespace voq::settings
