#include "shell/autoplay.h"

#include <cmath>

#include "render/angle.h"
#include "render/sprite_rects.h"
#include "run.h"
#include "shell/input_handlers.h"

namespace voq::shell {

namespace {

constexpr int32_t kSubPixels = 64;
constexpr int32_t kEnemySpriteOffset = 4;  // enemy kind k is drawn with sprite rectangle k + 4
constexpr int32_t kLastEnemyKind = 12;
constexpr int32_t kGunX = 168;  // centre of a shot as it leaves the gun, playfield pixels
constexpr int32_t kGunY = 328;
constexpr int32_t kShotPixelsPerFrame = 5;
constexpr int32_t kHebCost = 1536;
constexpr int32_t kCrowdedField = 6;  // enemies on the field worth an HEB
constexpr int32_t kTitleMenuStep = 2;
constexpr int32_t kScoreAttackY = 100;  // any pointer row up to 152 selects "score attack"
constexpr int32_t kRankingExitY = 280;  // rows from 272 select the ranking view's way back

// Where the player wants the pointer (client pixels) and which buttons held.
struct Intent {
  int32_t X, Y;
  bool Left, Right;
};

struct Point {
  int32_t X, Y;  // playfield pixels
};

Point ToClient(Point p) {
  return {p.X + kPlayfieldLeft, p.Y + kPlayfieldTop};
}

bool IsOnField(Point p) {
  return p.X >= 0 && p.X < render::kScreenWidth && p.Y >= 0 && p.Y < render::kScreenHeight;
}

Point CentreOf(const game::ObjectRecord& enemy) {
  const render::SpriteRect& r = render::SpriteRects[enemy.Kind + kEnemySpriteOffset];
  return {enemy.X / kSubPixels + r.W / 2, enemy.Y / kSubPixels + r.H / 2};
}

// Where the enemy will be when a shot fired now reaches it, if it keeps its course.
Point LeadTarget(const game::ObjectRecord& enemy) {
  const Point now = CentreOf(enemy);
  const render::Step step = render::AngleStep(enemy.Angle, enemy.Speed);
  Point aim = now;
  for (int32_t pass = 0; pass < 2; ++pass) {
    const int64_t dx = aim.X - kGunX;
    const int64_t dy = aim.Y - kGunY;
    const int32_t frames = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) /
                           kShotPixelsPerFrame;
    aim = {now.X + step.Dx * frames / kSubPixels, now.Y + step.Dy * frames / kSubPixels};
  }
  return IsOnField(aim) ? aim : now;
}

Intent PlayGame(const Run& run) {
  const game::GameState& g = run.game;
  const game::ObjectRecord* target = nullptr;
  int32_t lowest = -1;
  int32_t onField = 0;
  for (const game::ObjectRecord& enemy : g.Enemies) {
    if (enemy.Kind < 1 || enemy.Kind > kLastEnemyKind) continue;
    const Point centre = CentreOf(enemy);
    if (!IsOnField(centre)) continue;
    ++onField;
    if (centre.Y > lowest) {
      lowest = centre.Y;
      target = &enemy;
    }
  }
  if (target == nullptr) {
    // Nothing to shoot: let go of the button so the HEB charges.
    const Point rest = ToClient({render::kScreenWidth / 2, render::kScreenHeight / 2});
    return {rest.X, rest.Y, false, false};
  }
  const Point aim = ToClient(LeadTarget(*target));
  const bool heb = g.HebPower > kHebCost && onField >= kCrowdedField;
  return {aim.X, aim.Y, true, heb};
}

Intent PlayScene(const Run& run, const AutoplayState& state) {
  const ShellState& s = run.shell;
  const int32_t centreX = ToClient({render::kScreenWidth / 2, 0}).X;
  switch (s.SceneId) {
    case kSceneIntro:
    case kSceneGameOverReport:
    case kSceneEnding:
    case kSceneAllClearReport:
      return {state.PointerX, state.PointerY, false, true};  // the right button skips these
    case kSceneTitle: {
      const bool menuShown = s.SceneStep == kTitleMenuStep;
      return {centreX, ToClient({0, kScoreAttackY}).Y, menuShown, false};
    }
    case kSceneRankingView:
      return {centreX, ToClient({0, kRankingExitY}).Y, true, false};
    default:
      return {state.PointerX, state.PointerY, false, false};
  }
}

}  // namespace

void DriveAutoplay(Run& run, AutoplayState& state) {
  const Intent intent = run.shell.Playing ? PlayGame(run) : PlayScene(run, state);
  if (!state.Started || intent.X != state.PointerX || intent.Y != state.PointerY) {
    FormMouseMove(run, intent.X, intent.Y);
  }
  // Compared with what the game sees, not with what was pressed before: a
  // scene that clears a held button gets it pressed again, as a player would.
  const InputState& input = run.shell.Input;
  if (input.MouseLeft != intent.Left || input.MouseRight != intent.Right) {
    FormMouseButtons(run, intent.Left, intent.Right);
  }
  state = {true, intent.X, intent.Y, intent.Left, intent.Right};
}

}  // namespace voq::shell
