#include "autoplay/autoplay.h"

#include <algorithm>
#include <cstdlib>

#include "autoplay/gunner.h"
#include "base/angle.h"
#include "front/ranking_view.h"
#include "front/title.h"
#include "loop/input_handlers.h"
#include "present/ending.h"
#include "present/reports.h"
#include "run.h"
#include "window/client_area.h"

namespace voq::autoplay {

namespace {

constexpr int32_t kMenuStrollTicks = 150;  // the menu is shown off this long before the click
constexpr int32_t kRankingWatchTicks = 300;
constexpr int32_t kReadingTicks = 100;  // each report is read to its end, the skip hint
constexpr int32_t kFieldCentre = 160;
constexpr int32_t kCellToPointer =
    window::kPointerOffsetX - window::kPlayfieldLeft;  // the cell is 8 up-left
constexpr int32_t kGlide = 4;          // the pointer covers a quarter of the way each frame
constexpr int32_t kGlideLimit = 24;    // pixels a frame at most
constexpr int32_t kArrivedWithin = 1;  // pixels

// Where the player wants the pointer (playfield pixels) and which buttons held,
// and whether the pointer glides there like a hand or jumps like an aimed gun.
struct Intent {
  int32_t X, Y;
  bool Left, Right;
  bool Jump;
};

int32_t ClientX(int32_t fieldX) {
  return fieldX + window::kPlayfieldLeft;
}

int32_t ClientY(int32_t fieldY) {
  return fieldY + window::kPlayfieldTop;
}

// A slow figure the pointer strolls along, around (Cx, Cy) with half-widths
// Rx, Ry, in playfield pixels. The two axes turn at different rates, so the
// figure drifts rather than repeats; the game's own sine table keeps it the
// same on every machine.
struct Stroll {
  int32_t Cx, Cy, Rx, Ry;
};

constexpr Stroll kGlowBandStroll = {kFieldCentre, 76, 120, 36};  // the title's band, rows 40..112
constexpr Stroll kFireworksStroll = {kFieldCentre, 150, 110, 90};
constexpr Stroll kCreditsStroll = {kFieldCentre, 170, 130, 110};
constexpr int32_t kStrollTurnX = 23;  // angle steps a tick: a turn in some 178 ticks
constexpr int32_t kStrollTurnY = 37;

struct Point {
  int32_t X, Y;
};

Point StrollAt(const Stroll& stroll, int32_t tick) {
  const base::Step a = base::AngleStep(tick * kStrollTurnX, stroll.Rx);
  const base::Step b = base::AngleStep(tick * kStrollTurnY, stroll.Ry);
  return {stroll.Cx + a.Dx, stroll.Cy + b.Dy};
}

int32_t GlideStep(int32_t from, int32_t to) {
  const int32_t gap = to - from;
  if (gap == 0) return from;
  const int32_t step = std::clamp(gap / kGlide, -kGlideLimit, kGlideLimit);
  if (step == 0) return from + (gap > 0 ? 1 : -1);
  return from + step;
}

Intent Hold(const AutoplayState& state) {
  return {state.PointerX - window::kPlayfieldLeft, state.PointerY - window::kPlayfieldTop, false,
          false, false};
}

bool IsNear(const AutoplayState& state, int32_t fieldX, int32_t fieldY) {
  return std::abs(state.PointerX - ClientX(fieldX)) <= kArrivedWithin &&
         std::abs(state.PointerY - ClientY(fieldY)) <= kArrivedWithin;
}

// The menu is shown off for a while (the pointer strolls through the glow
// band and leaves a trail), then the pointer settles on "score attack" and clicks.
Intent PlayTitle(const Run& run, const AutoplayState& state) {
  const loop::LoopState& s = run.loop;
  if (!front::IsTitleMenuShown(run)) {
    // Fading in, or dissolving after the click: the button stays as it is.
    Intent intent = Hold(state);
    intent.Left = s.Input.MouseLeft;
    return intent;
  }
  if (s.SceneTick < kMenuStrollTicks) {
    const Point p = StrollAt(kGlowBandStroll, s.SceneTick);
    return {p.X, p.Y, false, false, false};
  }
  const front::MenuPoint target = front::TitleCaptionCentre(front::MenuChoice::ScoreAttack);
  const bool onRow = front::TitleMenuRowAt(s.Input.MouseY) == front::MenuChoice::ScoreAttack;
  const bool click = onRow && IsNear(state, target.X, target.Y);
  return {target.X, target.Y, click, false, false};
}

Intent PlayRankingView(const Run& run, const AutoplayState& state) {
  const loop::LoopState& s = run.loop;
  if (s.SceneTick < kRankingWatchTicks) {
    const Point p = StrollAt(kFireworksStroll, s.SceneTick);
    return {p.X, p.Y, false, false, false};
  }
  const front::MenuPoint target = front::RankingExitCentre();
  const bool onRow = front::IsRankingExitRowAt(s.Input.MouseY);
  const bool click = onRow && IsNear(state, target.X, target.Y);
  return {target.X, target.Y, click, false, false};
}

Intent ReadReport(const Run& run, const AutoplayState& state, int32_t hintTick) {
  Intent intent = Hold(state);
  intent.Right = run.loop.SceneTick >= hintTick + kReadingTicks;
  return intent;
}

// Glows painted with the held button along the rising credits, in strokes.
Intent PaintEnding(const Run& run) {
  const int32_t t = run.loop.SceneTick;
  const Point p = StrollAt(kCreditsStroll, t);
  // Every third stretch of 64 ticks, so the strokes stand apart.
  constexpr int32_t kStroke = 64;
  const bool painting = t <= present::kStaffRollTicks && (t / kStroke) % 3 == 1;
  return {p.X, p.Y, painting, false, false};
}

Intent PlayGame(const Run& run) {
  const GunnerOrders orders = PlanGunnery(run);
  return {orders.CellX + kCellToPointer, orders.CellY + kCellToPointer, orders.Fire, orders.Heb,
          true};
}

Intent PlayScene(const Run& run, const AutoplayState& state) {
  switch (run.loop.SceneId) {
    case loop::Scene::Title:
      return PlayTitle(run, state);
    case loop::Scene::RankingView:
      return PlayRankingView(run, state);
    case loop::Scene::GameOverReport:
      return ReadReport(run, state, present::GameOverSkipHintTick());
    case loop::Scene::AllClearReport:
      return ReadReport(run, state, present::AllClearSkipHintTick());
    case loop::Scene::Ending:
      return PaintEnding(run);
    default:  // the intro and the boss's destruction are watched
      return Hold(state);
  }
}

}  // namespace

void DriveAutoplay(Run& run, AutoplayState& state) {
  if (!state.Started) {
    state.PointerX = ClientX(kFieldCentre);
    state.PointerY = ClientY(kFieldCentre);
  }
  const Intent intent = run.loop.Playing ? PlayGame(run) : PlayScene(run, state);
  int32_t x = std::clamp(ClientX(intent.X), 0, window::kClientWidth - 1);
  int32_t y = std::clamp(ClientY(intent.Y), 0, window::kClientHeight - 1);
  if (!intent.Jump) {
    x = GlideStep(state.PointerX, x);
    y = GlideStep(state.PointerY, y);
  }
  if (!state.Started || x != state.PointerX || y != state.PointerY) loop::FormMouseMove(run, x, y);
  // Compared with what the game sees, not with what was pressed before: a
  // scene that clears a held button gets it pressed again, as a player would.
  const loop::InputState& input = run.loop.Input;
  if (input.MouseLeft != intent.Left || input.MouseRight != intent.Right) {
    loop::FormMouseButtons(run, intent.Left, intent.Right);
  }
  state = {true, x, y, intent.Left, intent.Right};
}

}  // namespace voq::autoplay
