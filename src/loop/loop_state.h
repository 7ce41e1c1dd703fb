// The loop's flags and counters and the input the handlers keep up to date.
#pragma once

#include <cstdint>
#include <type_traits>

namespace voq::loop {

// The scenes by their numbers; 0, 2 and anything above 8 select no scene.
enum class Scene : int32_t {
  Intro = 1,
  Title = 3,
  RankingView = 4,
  GameOverReport = 5,
  Ending = 6,
  BossDestruction = 7,
  AllClearReport = 8,
};
inline constexpr int32_t kSceneCount = 9;  // the scene table's size: numbers 0..8

// Input as the game sees it. Not queued: handlers overwrite these between frames.
struct InputState {
  bool KeyLeft, KeyRight, KeyUp, KeyDown;
  bool MouseLeft, MouseRight;
  int32_t MouseX, MouseY;  // playfield pixels minus 8 (client x - 88, y - 48)
};

struct LoopState {
  bool LoopPending;      // true until the loop starts
  bool Playing;          // the loop runs the gameplay steps instead of a scene
  bool QuitRequested;    // ends the loop after the current frame
  int32_t FrameCounter;  // 0..65535
  Scene SceneId;         // stored and dumped as its number
  int32_t SceneTick;  // the dispatcher raises it before a scene step: a scene's first call sees 1
  int32_t SceneStep;  // free for the scenes; every scene change sets it to 0
  InputState Input;
};

static_assert(std::is_trivially_copyable_v<LoopState>);

// Every scene change goes through here: new scene, tick and step 0.
inline void ChangeScene(LoopState& s, Scene sceneId) {
  s.SceneId = sceneId;
  s.SceneTick = 0;
  s.SceneStep = 0;
}

}  // namespace voq::loop
