#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "front/title.h"
#include "run.h"
#include "support/display_numbers.h"

namespace voq::front {
namespace {

using testing::DisplayNumbers;
using testing::DisplayOf;
using testing::NumbersOf;

struct PresetCase {
  const char* name;
  DisplayPreset preset;
  DisplayNumbers expected;  // background, particles, sprites, trail, amount
};

class DisplayPresetTable : public ::testing::TestWithParam<PresetCase> {};

TEST_P(DisplayPresetTable, ReplacesEverySettingAtOnce) {
  const PresetCase& c = GetParam();
  auto run = MakeRun();
  run->render.Display = DisplayOf({8, 1, 1, 16, 4});  // the start-up values
  ApplyDisplayPreset(*run, c.preset);
  EXPECT_EQ(NumbersOf(run->render.Display), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ApplyDisplayPreset, DisplayPresetTable,
    ::testing::Values(PresetCase{"None", DisplayPreset::None, {0, 1, 1, 8, 2}},
                      PresetCase{"Left", DisplayPreset::Left, {0, 3, 1, 64, 6}},
                      PresetCase{"Right", DisplayPreset::Right, {0, 3, 1, 16, 4}},
                      PresetCase{"Up", DisplayPreset::Up, {1, 2, 1, 32, 8}},
                      PresetCase{"Down", DisplayPreset::Down, {0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return info.param.name; });

}  // namespace
}  // namespace voq::front
