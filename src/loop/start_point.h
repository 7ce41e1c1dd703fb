// Where a run begins, and the names the command line and a replay's header
// give the start points and the display presets.
#pragma once

#include <string_view>

#include "front/title.h"

namespace voq::loop {

// Where the run begins.
enum class StartPoint { Intro, Title, Game, Boss, Ending };

// The name of a start point or preset as the command line and a replay's
// header write it.
std::string_view StartPointName(StartPoint start);
std::string_view PresetName(front::DisplayPreset preset);

// The start point or preset a name stands for; false (out unchanged) for no such name.
bool ParseStartPointName(std::string_view name, StartPoint& out);
bool ParsePresetName(std::string_view name, front::DisplayPreset& out);

}  // namespace voq::loop
