// Which step runs for each scene number, and the gameplay steps of a frame.
#pragma once

#include <array>
#include <cstdint>

#include "loop/loop_state.h"

namespace voq {
struct Run;
}

namespace voq::loop {

using StepFn = void (*)(Run&);

// Indexed by SceneId; a null entry runs nothing (the last frame is shown again).
extern const std::array<StepFn, kSceneCount> SceneSteps;

inline constexpr int32_t kGameplayStepCount = 8;
extern const std::array<StepFn, kGameplayStepCount> GameplaySteps;

}  // namespace voq::loop
