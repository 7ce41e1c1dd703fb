/*
 * Feeds argument lists to the command-line parser and checks the three parts of what comes back:
 * the outcome, the options and the error text. The tests that read several options assert the
 * outcome first, so that a refused line stops there with its error shown. Settings go by index
 * into a table of given values, apart from options such as --mute and --seed that have members of
 * their own. Wrong input is held to the exact wording of its message, and the choice of renderer
 * is checked as a function of the option and one outside flag.
 */
#include "settings/command_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace voq::settings {
namespace {

// The vector is gone when this returns, so a result may not refer to its elements; the characters
// behind the views belong to the caller.
ParseResult Parse(std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> list(args);
  return ParseCommandLine(list);
}

TEST(ParseCommandLine, NoArgumentsGiveTheDefaults) {
  const ParseResult r = Parse({});
  ASSERT_EQ(r.Outcome, ParseOutcome::Run);
  const CommandLine& o = r.Options;
  EXPECT_EQ(o.SettingsGiven, SettingChoices{});  // the settings file's or the defaults
  EXPECT_FALSE(o.Seed);
  EXPECT_EQ(o.RankingPath, "");
  EXPECT_FALSE(o.Start);
  // Left out is not the same as None: an explicit "--preset none" has to come back as a given
  // value, which a later test checks.
  EXPECT_FALSE(o.Preset);
  EXPECT_FALSE(o.Frames);
  EXPECT_EQ(o.DumpEvery, 1);
  EXPECT_FALSE(o.Headless || o.Autoplay || o.Mute);
  EXPECT_FALSE(o.Renderer);
}

TEST(ParseCommandLine, ReadsTheSoundAndPauseOptions) {
  // Volume 0 is a given value and must not be taken for a missing one. The list also mixes a value
  // in the next argument with one after an equals sign.
  const ParseResult r = Parse({"--volume", "0", "--music-volume=10", "--no-focus-pause"});
  ASSERT_EQ(r.Outcome, ParseOutcome::Run) << r.Error;
  const SettingChoices& given = r.Options.SettingsGiven;
  EXPECT_EQ(given[SettingIndex("volume")], 0);
  EXPECT_EQ(given[SettingIndex("music-volume")], 10);
  // The flag carries no value; giving it stores 0 for focus-pause, so a setting that is on can be
  // turned off by a bare option.
  EXPECT_EQ(given[SettingIndex("focus-pause")], 0);
  EXPECT_FALSE(given[SettingIndex("mute")]);  // --mute is no setting
  EXPECT_FALSE(given[SettingIndex("scale")]);
}

TEST(ParseCommandLine, ReadsEveryOptionInBothSpellings) {
  const ParseResult r = Parse({"--scale",
                               "8",
                               "--fullscreen",
                               "--mute",
                               "--seed=4294967295",
                               "--ranking",
                               "r.dat",
                               "--start",
                               "boss",
                               "--preset=down",
                               "--record",
                               "in.log",
                               "--headless",
                               "--frames",
                               "300",
                               "--dump",
                               "d.jsonl",
                               "--dump-every",
                               "10",
                               "--shot",
                               "20:a.png",
                               "--shot",
                               "5:dir/b:c.png",
                               "--renderer=gpu"});
  ASSERT_EQ(r.Outcome, ParseOutcome::Run) << r.Error;
  const CommandLine& o = r.Options;
  EXPECT_EQ(o.SettingsGiven[SettingIndex("scale")], 8);
  // A bare --fullscreen is stored as 1 among the settings, while --mute and --headless set plain
  // members.
  EXPECT_EQ(o.SettingsGiven[SettingIndex("fullscreen")], 1);
  EXPECT_TRUE(o.Mute && o.Headless);
  EXPECT_EQ(o.Renderer, RendererChoice::Gpu);
  // The largest 32-bit number, 2^32 - 1. It has to survive whole, and the next number up is
  // refused in the error table below.
  EXPECT_EQ(o.Seed, 4294967295u);
  EXPECT_EQ(o.RankingPath, "r.dat");
  EXPECT_EQ(o.Start, loop::StartPoint::Boss);
  EXPECT_EQ(o.Preset, front::DisplayPreset::Down);
  EXPECT_EQ(o.RecordPath, "in.log");
  EXPECT_EQ(o.Frames, 300);
  EXPECT_EQ(o.DumpPath, "d.jsonl");
  EXPECT_EQ(o.DumpEvery, 10);
  // Repeated --shot options add up instead of replacing each other, and they keep the order given:
  // frame 20 stays ahead of frame 5. The size is asserted because indexing a shorter vector is
  // undefined.
  ASSERT_EQ(o.Shots.size(), 2u);
  EXPECT_EQ(o.Shots[0].Frame, 20);
  EXPECT_EQ(o.Shots[0].Path, "a.png");
  EXPECT_EQ(o.Shots[1].Frame, 5);
  EXPECT_EQ(o.Shots[1].Path, "dir/b:c.png");  // only the first colon separates
}

TEST(ParseCommandLine, APresetOfNoneNeedsNoStartInAGame) {
  // Only a real preset needs a start point in the game; "--preset up" alone is refused in the
  // error table below.
  const ParseResult r = Parse({"--preset", "none"});
  ASSERT_EQ(r.Outcome, ParseOutcome::Run) << r.Error;
  EXPECT_EQ(r.Options.Preset, front::DisplayPreset::None);  // given, and so above a replay's
}

TEST(ParseCommandLine, HelpAndVersionWinOverEverythingElse) {
  // Help comes after a valid option pair here, so options already read must not settle the
  // outcome.
  EXPECT_EQ(Parse({"--scale", "2", "--help"}).Outcome, ParseOutcome::Help);
  EXPECT_EQ(Parse({"--version"}).Outcome, ParseOutcome::Version);
  EXPECT_EQ(Parse({"-h"}).Outcome, ParseOutcome::Help);
}

TEST(ParseCommandLine, EachBadValueNamesItsOptionAndWhatItExpects) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  // The rows cover values one step outside a range (0 and 9 for 1 to 8), text that only begins as
  // a number (2.5), an empty value against a missing one, and pairs of options that clash or need
  // each other. 4294967296 would wrap to seed 0 in 32 bits, and the long --frames value does not
  // fit in 64, so both show that overflow is refused.
  const Case cases[] = {
      {{"--scale", "x"}, "voq: --scale expects an integer from 1 to 8, got 'x'"},
      {{"--scale", "0"}, "voq: --scale expects an integer from 1 to 8, got '0'"},
      {{"--scale", "9"}, "voq: --scale expects an integer from 1 to 8, got '9'"},
      {{"--scale", "2.5"}, "voq: --scale expects an integer from 1 to 8, got '2.5'"},
      {{"--scale"}, "voq: --scale expects an integer from 1 to 8, got nothing"},
      {{"--seed", "-1"},
       "voq: --seed expects an unsigned 32-bit integer (0 to 4294967295), got '-1'"},
      {{"--seed", "4294967296"},
       "voq: --seed expects an unsigned 32-bit integer (0 to 4294967295), got '4294967296'"},
      {{"--ranking="}, "voq: --ranking expects a file name, got ''"},
      {{"--start", "menu"}, "voq: --start expects intro, title, game, boss or ending, got 'menu'"},
      {{"--preset", "Left"}, "voq: --preset expects none, left, right, up or down, got 'Left'"},
      {{"--replay"}, "voq: --replay expects an input log file, got nothing"},
      {{"--frames", "0"}, "voq: --frames expects a positive integer, got '0'"},
      {{"--frames", "99999999999999999999"},
       "voq: --frames expects a positive integer, got '99999999999999999999'"},
      {{"--volume", "11"}, "voq: --volume expects an integer from 0 to 10, got '11'"},
      {{"--music-volume", "-1"}, "voq: --music-volume expects an integer from 0 to 10, got '-1'"},
      {{"--no-focus-pause=1"}, "voq: --no-focus-pause takes no value"},
      {{"--dump-every", "-3"}, "voq: --dump-every expects a positive integer, got '-3'"},
      {{"--shot", "12"}, "voq: --shot expects FRAME:FILE with FRAME a positive integer, got '12'"},
      {{"--shot", "0:a.png"},
       "voq: --shot expects FRAME:FILE with FRAME a positive integer, got '0:a.png'"},
      {{"--shot", "3:"}, "voq: --shot expects FRAME:FILE with FRAME a positive integer, got '3:'"},
      {{"--renderer", "opengl"}, "voq: --renderer expects software or gpu, got 'opengl'"},
      {{"--headless=yes"}, "voq: --headless takes no value"},
      {{"--sclae", "2"}, "voq: unknown option '--sclae' (try --help)"},
      {{"game"}, "voq: unexpected argument 'game'"},
      {{"--autoplay", "--replay", "a.log"},
       "voq: --autoplay and --replay both drive the input; give only one"},
      {{"--dump-every", "5"}, "voq: --dump-every needs --dump FILE"},
      {{"--preset", "up"},
       "voq: --preset needs --start game, boss or ending (the title menu picks its own)"},
  };
  // EXPECT lets the remaining rows run after one fails, and the message on the outcome tells which
  // row it was.
  for (const Case& c : cases) {
    const ParseResult r = ParseCommandLine(c.args);
    EXPECT_EQ(r.Outcome, ParseOutcome::Error) << c.error;
    EXPECT_EQ(r.Error, c.error);
  }
}

TEST(WantsGpuRenderer, TheOptionWinsAndSdlRenderDriverOnlyDecidesWithoutIt) {
  // With no option the flag decides, so both of its values are tried. The next two calls set the
  // option against the flag, and the option has to win each time.
  EXPECT_FALSE(WantsGpuRenderer(std::nullopt, false));
  EXPECT_TRUE(WantsGpuRenderer(std::nullopt, true));
  EXPECT_FALSE(WantsGpuRenderer(RendererChoice::Software, true));
  EXPECT_TRUE(WantsGpuRenderer(RendererChoice::Gpu, false));
  EXPECT_EQ(Parse({"--renderer", "software"}).Options.Renderer, RendererChoice::Software);
}

TEST(ParseCommandLine, NamesRoundTripThroughTheirPrintedForm) {
  // The list is written out by hand, so a new start point is covered only once it is added here.
  for (const loop::StartPoint start :
       {loop::StartPoint::Intro, loop::StartPoint::Title, loop::StartPoint::Game,
        loop::StartPoint::Boss, loop::StartPoint::Ending}) {
    const ParseResult r = Parse({"--start", loop::StartPointName(start)});
    EXPECT_EQ(r.Options.Start, start) << loop::StartPointName(start);
  }
}

}  // namespace
}  // namespace voq::settings
