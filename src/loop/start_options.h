// Where a run begins when the command line asks for more than the intro.
#pragma once

#include "front/title.h"
#include "loop/start_point.h"

namespace voq {
struct Run;
}

namespace voq::loop {

// After FormCreate and StartLoop, before the first frame:
// - Intro: nothing changes.
// - Title: the title menu from its first step.
// - Game: a score-attack game, as the title menu leaves it when its action
//   runs, with the preset's display settings.
// - Boss: the same with the normal phase over, so the boss phase begins on frame 1.
// - Ending: a fresh game won at once: the boss destruction scene, then the
//   ending and the all-clear report.
void ApplyStartOptions(Run& run, StartPoint start, front::DisplayPreset preset);

}  // namespace voq::loop
