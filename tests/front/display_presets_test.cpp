#include <gtest/gtest.h>

#include "front/title.h"
#include "run.h"

namespace voq::front {
namespace {

struct PresetCase {
  const char* name;
  DisplayPreset preset;
  render::DisplaySettings expected;  // background, particles, sprites, trail, amount
};

class DisplayPresetTable : public ::testing::TestWithParam<PresetCase> {};

TEST_P(DisplayPresetTable, ReplacesEverySettingAtOnce) {
  const PresetCase& c = GetParam();
  auto run = MakeRun();
  run->render.Display = {8, 1, 1, 16, 4};  // the start-up values
  ApplyDisplayPreset(*run, c.preset);
  const render::DisplaySettings& d = run->render.Display;
  EXPECT_EQ(d.BackgroundMode, c.expected.BackgroundMode);
  EXPECT_EQ(d.ParticleMode, c.expected.ParticleMode);
  EXPECT_EQ(d.SpriteMode, c.expected.SpriteMode);
  EXPECT_EQ(d.TrailSetting, c.expected.TrailSetting);
  EXPECT_EQ(d.ParticleAmount, c.expected.ParticleAmount);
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
