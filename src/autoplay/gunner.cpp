#include "autoplay/gunner.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angle.h"
#include "base/units.h"
#include "game/enemies.h"
#include "game/game_state.h"
#include "game/hits.h"
#include "game/impacts.h"
#include "game/weapons.h"
#include "run.h"

namespace voq::autoplay {

namespace {

// Frames are counted from the coming one: frame 1 runs right after these orders.
constexpr int32_t kNever = 1 << 20;
constexpr int32_t kLookAhead = 400;  // frames: an HEB crosses the field in under 200

// The game's figures the aim is worked out with; the positions widened to
// 64 bits so that products of them never overflow.
constexpr int64_t kSubPixels64 = base::kSubPixels;
constexpr int64_t kGunX64 = game::kGunX;  // shots leave from (160, 320) pixels
constexpr int64_t kGunY64 = game::kGunY;
constexpr int64_t kHebX64 = game::kHebX;  // the HEB 8 pixels further left, on a parallel course
using game::kHebSpeed;
using game::kShotSpeed;
constexpr int64_t kShotBox = (game::kShotBoxSize + 1) * kSubPixels64;  // the HEB's box is the same
constexpr int64_t kShotHalf = kShotBox / 2;
constexpr int64_t kBaseLine = game::kImpactRow * kSubPixels64;
constexpr int64_t kFieldLimit64 = base::kFieldLimit;
constexpr int64_t kOuterLimit64 = base::kOuterLimit;  // shots and enemies are let go 64 pixels out
using game::kHebCost;
using game::kHebPowerMax;
using game::kPlainShotSlots;
using game::kShotInterval;
using game::kShotKind;
constexpr int64_t kBurstNearSquared64 =
    game::kBurstNearSquared;  // pixels: the heavy blast radius is 64
using game::kBurstFarDamage;
using game::kBurstNearDamage;
using game::kComboTimerMax;
using game::kComboTimerPerHit;
using game::kComboTimerPerKill;
using game::kTopLayerMultiplier;

// How close to the base the shots alone may let the schedule run before the
// gun stops resting (a few frames, and one more for every foe on its way),
// and before the HEB is thrown in as well.
constexpr int32_t kSafetyBase = 8;
constexpr int32_t kSafetyPerFoe = 1;
constexpr int32_t kPanicSlack = 2;
// A burst worth throwing for the score: this many kills at x8 or better.
constexpr int32_t kCrowdKills = 4;
constexpr int32_t kCrowdMultiplier = 8;
// A combo is kept alive with a hit this many frames before it would lapse.
constexpr int32_t kComboMargin = 4;
constexpr int32_t kFirstLeadPasses = 4;  // from scratch; later leads start from the first
// A kill that finishes a foe early to keep the combo costs this many frames
// of flight per step of layer bonus given up.
constexpr int32_t kKeeperFramesPerLayerStep = 8;

// One enemy as the gunner sees it, in sub-pixels, moving on a straight course.
struct Foe {
  int32_t Kind;
  int64_t X, Y;           // top-left now
  int64_t Vx, Vy;         // per frame
  int64_t Left, Top;      // hit box, from the top-left
  int64_t Right, Bottom;  // exclusive edges
  int32_t Rows;           // top and bottom row of the hit box added, in pixels
  int32_t Columns;        // the same for its left and right column
  int32_t HpLeft;         // once the shots and the HEB already on their way have hit
  int32_t ImpactIn;       // frame in which it reaches the base, kNever if it never will
  int32_t LastFrame;      // last frame it can still be hit
  int32_t Damage;         // what it would take off the shield
  int64_t Flight;         // frames a shot from the gun now takes to meet it
};

struct Field {
  std::array<Foe, game::kEnemySlots> Foes;
  int32_t Count;
  int32_t Boss;            // index of the boss while it can be brought down, else -1
  int64_t ComboLastFrame;  // the last frame a hit still keeps the combo, with the hits on their way
};

// A hit that a shot already flying will make, and whether it finishes its foe.
struct Strike {
  int64_t Frame;
  bool Kills;
};

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
  return -FloorDiv(-a, b);
}

int64_t Isqrt(int64_t v) {
  return static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
}

// Frames m >= 1 in which lo < d0 + m * w < hi, as a closed range (empty when first > last).
struct Span {
  int64_t First, Last;
};

Span OpenSlab(int64_t d0, int64_t w, int64_t lo, int64_t hi) {
  if (w == 0) return (lo < d0 && d0 < hi) ? Span{1, kNever} : Span{1, 0};
  if (w < 0) {  // the same slab seen in the mirror: -hi < -d0 + m * -w < -lo
    const int64_t mirroredLo = -hi;
    hi = -lo;
    lo = mirroredLo;
    d0 = -d0;
    w = -w;
  }
  return {FloorDiv(lo - d0, w) + 1, CeilDiv(hi - d0, w) - 1};
}

// The last frame m in which start + m * step stays within the limits shots are kept in.
int64_t LastFrameInside(int64_t start, int64_t step) {
  if (step > 0) return FloorDiv(kFieldLimit64 - start, step);
  if (step < 0) return FloorDiv(start - kOuterLimit64, -step);
  return kNever;
}

int32_t ImpactFrame(int64_t y, int64_t vy) {
  if (y >= kBaseLine) return 1;
  if (vy <= 0) return kNever;
  return static_cast<int32_t>(std::min<int64_t>(CeilDiv(kBaseLine - y, vy), kNever));
}

// The frame in which an enemy passes the side or bottom limits and is let go.
int32_t ExitFrame(int64_t x, int64_t y, int64_t vx, int64_t vy) {
  int64_t frame = kNever;
  if (vx > 0) frame = std::min(frame, FloorDiv(kFieldLimit64 - x, vx) + 1);
  if (vx < 0) frame = std::min(frame, FloorDiv(x - kOuterLimit64, -vx) + 1);
  if (vy > 0) frame = std::min(frame, FloorDiv(kFieldLimit64 - y, vy) + 1);
  return static_cast<int32_t>(std::max<int64_t>(frame, 1));
}

Foe SeeFoe(const game::ObjectRecord& enemy, bool isBoss) {
  const game::HitBox& box = game::HitBoxTable[static_cast<size_t>(enemy.Kind + 1)];
  const base::Step step = base::AngleStep(enemy.Angle, enemy.Speed);
  Foe foe{};
  foe.Kind = enemy.Kind;
  foe.X = enemy.X;
  foe.Y = enemy.Y;
  foe.Vx = step.Dx;
  foe.Vy = step.Dy;
  foe.Left = box.Left * kSubPixels64;
  foe.Top = box.Top * kSubPixels64;
  foe.Right = (box.Right + 1) * kSubPixels64;
  foe.Bottom = (box.Bottom + 1) * kSubPixels64;
  foe.Rows = box.Top + box.Bottom;
  foe.Columns = box.Left + box.Right;
  foe.HpLeft = enemy.Hp;
  foe.ImpactIn = ImpactFrame(foe.Y, foe.Vy);
  const int32_t exit = ExitFrame(foe.X, foe.Y, foe.Vx, foe.Vy);
  if (exit <= foe.ImpactIn) foe.ImpactIn = kNever;  // it leaves by a side first
  foe.LastFrame = std::min(foe.ImpactIn, exit - 1);
  // The boss flies wherever its stages take it, but never down onto the base.
  if (isBoss) foe.ImpactIn = foe.LastFrame = kNever;
  foe.Damage = game::ImpactDamage(enemy);
  return foe;
}

int64_t CentreX(const Foe& foe, int64_t frame) {
  return foe.X + frame * foe.Vx + (foe.Left + foe.Right) / 2;
}

int64_t CentreY(const Foe& foe, int64_t frame) {
  return foe.Y + frame * foe.Vy + (foe.Top + foe.Bottom) / 2;
}

// The hit box's centre in whole pixels, worked out as the game scores a kill
// and measures a burst: the top-left truncated first, the sum halved after.
int64_t ScoredCentreX(const Foe& foe, int64_t frame) {
  return (2 * ((foe.X + frame * foe.Vx) / kSubPixels64) + foe.Columns) / 2;
}

int64_t ScoredCentreY(const Foe& foe, int64_t frame) {
  return (2 * ((foe.Y + frame * foe.Vy) / kSubPixels64) + foe.Rows) / 2;
}

bool IsHarmful(const Foe& foe) {
  return foe.ImpactIn < kNever && foe.HpLeft > 0;
}

// The layer bonus a kill of the foe in `frame` would pay.
int32_t MultiplierAt(const Foe& foe, int64_t frame) {
  const int64_t y =
      std::clamp<int64_t>(ScoredCentreY(foe, frame) * kSubPixels64, 0, kFieldLimit64 - 1);
  return game::LayerMultiplierAt(static_cast<int32_t>(y));
}

// Shots can reach past the sides (they fly on to 64 pixels out), but the
// gunner does not shoot at what is still waiting above the top edge.
bool IsInSight(const Foe& foe, int64_t frame) {
  return CentreY(foe, frame) >= 0;
}

// Where to point so that a shot launched in `frame` from (startX, kGunY64) meets
// the foe's hit-box centre, allowing for the foe's course during the flight.
struct Lead {
  int32_t CellX, CellY;
  int64_t HitFrame;
};

// Each pass refines the flight time for the foe's position at the end of the
// last; the foe moves at most half as fast as a shot, so a few passes settle it.
// A pass that leaves the flight as it was has settled it: every pass after
// would work from the same flight to the same point.
Lead LeadFoe(const Foe& foe, int64_t frame, int64_t startX, int32_t speed, int32_t passes = 2) {
  int64_t flight = std::max<int64_t>(1, foe.Flight * kShotSpeed / speed);
  int64_t tx = 0;
  int64_t ty = 0;
  for (int32_t pass = 0; pass < passes; ++pass) {
    const int64_t at = frame - 1 + flight;
    tx = CentreX(foe, at) - kShotHalf;
    // A shot aimed below its own start row would leave the field at once; one
    // along the bottom row still sweeps through whatever reaches down to it.
    ty = std::min(CentreY(foe, at) - kShotHalf, kGunY64);
    const int64_t dx = tx - startX;
    const int64_t dy = ty - kGunY64;
    const int64_t refined = std::max<int64_t>(1, CeilDiv(Isqrt(dx * dx + dy * dy), speed));
    if (refined == flight) break;
    flight = refined;
  }
  // The game aims from the shot's start at the cell's top-left; the HEB flies
  // a parallel course 8 pixels to the left, so its cell sits 8 pixels right.
  tx += kGunX64 - startX;
  Lead lead{static_cast<int32_t>(FloorDiv(tx, kSubPixels64)),
            static_cast<int32_t>(FloorDiv(ty, kSubPixels64)), frame - 1 + flight};
  // The gun's own point means straight down.
  if (lead.CellX * kSubPixels64 == kGunX64 && lead.CellY * kSubPixels64 == kGunY64) lead.CellY -= 1;
  return lead;
}

// A shot's course: at frame m its box's top-left is at Start + m * Step.
struct Course {
  int64_t StartX, StartY, StepX, StepY;
  int64_t FirstFrame, LastFrame;
};

Course CourseOf(const game::ObjectRecord& shot) {
  const base::Step step = base::AngleStep(shot.Angle, shot.Speed);
  const int64_t last = std::min(LastFrameInside(shot.X, step.Dx), LastFrameInside(shot.Y, step.Dy));
  return {shot.X, shot.Y, step.Dx, step.Dy, 1, last};
}

// A shot launched from (x, kGunY64) toward `cell` in frame `frame` (it takes its first step at
// once).
Course LaunchCourse(int64_t x, int32_t speed, int32_t cellX, int32_t cellY, int64_t frame) {
  const int32_t angle =
      base::DirectionTo(cellX * kSubPixels64, cellY * kSubPixels64, static_cast<int32_t>(kGunX64),
                        static_cast<int32_t>(kGunY64));
  const base::Step step = base::AngleStep(angle, speed);
  const int64_t startX = x - (frame - 1) * step.Dx;
  const int64_t startY = kGunY64 - (frame - 1) * step.Dy;
  const int64_t last = std::min(LastFrameInside(startX, step.Dx), LastFrameInside(startY, step.Dy));
  return {startX, startY, step.Dx, step.Dy, frame, last};
}

// Whether lo < d0 + m * w < hi can hold anywhere in [first, last]: the value
// runs straight, so both ends on the same side rule it out.
bool MayMeet(int64_t d0, int64_t w, int64_t lo, int64_t hi, int64_t first, int64_t last) {
  const int64_t a = d0 + first * w;
  const int64_t b = d0 + last * w;
  return !((a <= lo && b <= lo) || (a >= hi && b >= hi));
}

// The first frame up to `until` in which the course's box overlaps the foe's, or kNever.
int64_t FirstContact(const Course& c, const Foe& foe, int64_t until) {
  until = std::min({until, c.LastFrame, int64_t{foe.LastFrame}});
  if (c.FirstFrame > until) return kNever;
  const int64_t dx = c.StartX - foe.X;
  const int64_t wx = c.StepX - foe.Vx;
  const int64_t dy = c.StartY - foe.Y;
  const int64_t wy = c.StepY - foe.Vy;
  if (!MayMeet(dx, wx, foe.Left - kShotBox, foe.Right, c.FirstFrame, until) ||
      !MayMeet(dy, wy, foe.Top - kShotBox, foe.Bottom, c.FirstFrame, until)) {
    return kNever;
  }
  const Span sx = OpenSlab(dx, wx, foe.Left - kShotBox, foe.Right);
  const Span sy = OpenSlab(dy, wy, foe.Top - kShotBox, foe.Bottom);
  const int64_t first = std::max({sx.First, sy.First, c.FirstFrame});
  const int64_t last = std::min({sx.Last, sy.Last, until});
  return first <= last ? first : kNever;
}

// Which foe a course runs into first (the lower slot on a tie, as the game resolves it).
struct Contact {
  int32_t Foe;  // index into the field, -1 for none
  int64_t Frame;
};

Contact FirstFoeOnCourse(const Field& field, const Course& course) {
  Contact best{-1, kNever};
  for (int32_t i = 0; i < field.Count; ++i) {
    // Only an earlier contact can take the place of the one found (a tie goes to the lower slot).
    const int64_t until = std::min<int64_t>(best.Frame - 1, kLookAhead);
    const int64_t frame = FirstContact(course, field.Foes[static_cast<size_t>(i)], until);
    if (frame < best.Frame) best = {i, frame};
  }
  return best;
}

// Where the burst of an HEB that hits in `frame` with its top-left at (hx, hy)
// pixels leaves each foe.
void ApplyBurst(Field& field, int64_t frame, int64_t hx, int64_t hy) {
  for (int32_t i = 0; i < field.Count; ++i) {
    Foe& foe = field.Foes[static_cast<size_t>(i)];
    if (frame > foe.LastFrame) continue;
    const int64_t dx = ScoredCentreX(foe, frame) - hx;
    const int64_t dy = ScoredCentreY(foe, frame) - hy;
    foe.HpLeft -= dx * dx + dy * dy <= kBurstNearSquared64 ? kBurstNearDamage : kBurstFarDamage;
  }
}

// How long the combo lasts: each hit buys 8 frames, a kill 50, up to 64 in
// hand; a hit after the combo has lapsed buys nothing.
int64_t ComboLastFrame(const game::GameState& g, std::array<Strike, game::kShotSlots>& strikes,
                       int32_t count) {
  std::sort(strikes.begin(), strikes.begin() + count,
            [](const Strike& a, const Strike& b) { return a.Frame < b.Frame; });
  int64_t last = g.ComboTimer;
  for (int32_t i = 0; i < count; ++i) {
    const Strike& strike = strikes[static_cast<size_t>(i)];
    if (strike.Frame > last) break;
    const int64_t gain = kComboTimerPerHit + (strike.Kills ? kComboTimerPerKill : 0);
    last = strike.Frame + std::min<int64_t>(last - strike.Frame + gain, kComboTimerMax);
  }
  return last;
}

// Takes off each foe the hits of the shots and the HEB already flying, and
// works out how long they keep the combo going.
void CountShotsInFlight(const Run& run, Field& field) {
  const auto& shots = run.game.Shots;
  std::array<Strike, game::kShotSlots> strikes{};
  int32_t count = 0;
  for (int32_t s = 0; s < game::kShotSlots; ++s) {
    const game::ObjectRecord& shot = shots[static_cast<size_t>(s)];
    if (shot.Kind == game::kFreeKind) continue;
    const Course course = CourseOf(shot);
    const Contact contact = FirstFoeOnCourse(field, course);
    if (contact.Foe < 0) continue;
    Foe& struck = field.Foes[static_cast<size_t>(contact.Foe)];
    struck.HpLeft -= 1;
    strikes[static_cast<size_t>(count++)] = {contact.Frame, struck.HpLeft == 0};
    if (s == game::kHebSlot) {
      ApplyBurst(field, contact.Frame,
                 (course.StartX + contact.Frame * course.StepX) / kSubPixels64,
                 (course.StartY + contact.Frame * course.StepY) / kSubPixels64);
    }
  }
  field.ComboLastFrame = ComboLastFrame(run.game, strikes, count);
}

Field SeeField(const Run& run) {
  // Only the first Count foes are ever read, each written whole as it is
  // seen: the table is not cleared first.
  Field field;
  field.Count = 0;
  field.Boss = -1;
  field.ComboLastFrame = 0;
  const game::GameState& g = run.game;
  for (int32_t slot = 0; slot < game::kEnemySlots; ++slot) {
    const game::ObjectRecord& enemy = g.Enemies[static_cast<size_t>(slot)];
    if (enemy.Kind < 1 || enemy.Kind > game::kEnemyKinds) continue;
    const bool isBoss = g.BossPhase && slot == game::kBossSlot;
    // While it flies home it cannot be brought down: its hit points are reset every frame.
    if (isBoss && g.BossRetreat == 0) field.Boss = field.Count;
    Foe& foe = field.Foes[static_cast<size_t>(field.Count++)];
    foe = SeeFoe(enemy, isBoss);
    foe.Flight = 1;
    foe.Flight = LeadFoe(foe, 1, kGunX64, kShotSpeed, kFirstLeadPasses).HitFrame;
  }
  CountShotsInFlight(run, field);
  return field;
}

// Frame of the next shot if the button is held from now on.
int64_t NextShotFrame(const Run& run) {
  if (!run.loop.Input.MouseLeft) return 1;
  return 1 + std::max(0, kShotInterval - 1 - run.game.ShotCooldown);
}

bool HasFreeShotSlot(const Run& run) {
  for (int32_t s = 0; s < kPlainShotSlots; ++s) {
    if (run.game.Shots[static_cast<size_t>(s)].Kind != kShotKind) return true;
  }
  return false;
}

// The harmful foes in the order they reach the base; of two due together,
// the one that would hurt the shield more comes first.
struct Schedule {
  std::array<int32_t, game::kEnemySlots> Order;
  int32_t Count;
};

Schedule OrderByArrival(const Field& field) {
  Schedule plan{};
  for (int32_t i = 0; i < field.Count; ++i) {
    if (IsHarmful(field.Foes[static_cast<size_t>(i)]))
      plan.Order[static_cast<size_t>(plan.Count++)] = i;
  }
  const auto comesFirst = [&field](int32_t a, int32_t b) {
    const Foe& x = field.Foes[static_cast<size_t>(a)];
    const Foe& y = field.Foes[static_cast<size_t>(b)];
    return x.ImpactIn != y.ImpactIn ? x.ImpactIn < y.ImpactIn : x.Damage > y.Damage;
  };
  // An insertion sort: a few dozen entries, mostly in order already, and no
  // buffer to ask for (a stable sort may allocate one).
  for (int32_t k = 1; k < plan.Count; ++k) {
    const int32_t entry = plan.Order[static_cast<size_t>(k)];
    int32_t j = k;
    for (; j > 0 && comesFirst(entry, plan.Order[static_cast<size_t>(j - 1)]); --j)
      plan.Order[static_cast<size_t>(j)] = plan.Order[static_cast<size_t>(j - 1)];
    plan.Order[static_cast<size_t>(j)] = entry;
  }
  return plan;
}

// How little time would be left to spare if, from `firstShot` on, every shot
// went to the harmful foes one after the other in the order they arrive;
// negative when one of them would get through. `spent` is a foe that one more
// shot has already been given to (or -1).
int64_t SpareTime(const Field& field, const Schedule& plan, int64_t firstShot, int32_t spent) {
  int64_t spare = kNever;
  int64_t frame = firstShot;
  for (int32_t k = 0; k < plan.Count; ++k) {
    const int32_t i = plan.Order[static_cast<size_t>(k)];
    const Foe& foe = field.Foes[static_cast<size_t>(i)];
    const int32_t hp = foe.HpLeft - (i == spent ? 1 : 0);
    if (hp <= 0) continue;
    const int64_t lastShot = frame + int64_t{kShotInterval} * (hp - 1);
    const Lead lead = LeadFoe(foe, lastShot, kGunX64, kShotSpeed);
    spare = std::min(spare, foe.ImpactIn - lead.HitFrame);
    frame = lastShot + kShotInterval;
  }
  return spare;
}

// A shot aimed at a foe, checked against everything in its way.
struct ShotPlan {
  bool Valid;
  Lead Aim;
  int32_t Struck;  // the foe it really hits first
  int64_t HitFrame;
};

ShotPlan PlanShot(const Field& field, int32_t target, int64_t frame) {
  const Foe& foe = field.Foes[static_cast<size_t>(target)];
  const Lead aim = LeadFoe(foe, frame, kGunX64, kShotSpeed);
  if (aim.HitFrame > foe.LastFrame || !IsInSight(foe, aim.HitFrame)) return {};
  const Contact contact =
      FirstFoeOnCourse(field, LaunchCourse(kGunX64, kShotSpeed, aim.CellX, aim.CellY, frame));
  if (contact.Foe < 0) return {};
  return {true, aim, contact.Foe, contact.Frame};
}

// The shots of one frame's orders, each worked out once: every pick asks
// after the same foes for the same launch frame, and after the time the
// defence keeps in hand once a shot has gone to one of them.
struct ShotMemo {
  std::array<ShotPlan, game::kEnemySlots> Shot;
  std::array<int64_t, game::kEnemySlots> SpareAfter;
  std::array<bool, game::kEnemySlots> ShotKnown, SpareKnown;
};

int32_t KillMultiplier(const Field& field, const ShotPlan& shot) {
  return MultiplierAt(field.Foes[static_cast<size_t>(shot.Struck)], shot.HitFrame);
}

// What the frame's shot is for, in the order the gunner prefers them.
struct Choice {
  const Field& Seen;
  const Schedule& Plan;
  int64_t Frame;
  int64_t MinSpare;  // what the defence must keep in hand after the shot
  ShotMemo& Known;   // for this Frame
};

ShotPlan ShotAt(const Choice& c, int32_t target) {
  const auto i = static_cast<size_t>(target);
  if (!c.Known.ShotKnown[i]) {
    c.Known.Shot[i] = PlanShot(c.Seen, target, c.Frame);
    c.Known.ShotKnown[i] = true;
  }
  return c.Known.Shot[i];
}

// The shot leaves the defence enough time for everything else.
bool Affords(const Choice& c, const ShotPlan& shot) {
  if (!shot.Valid) return false;
  const auto i = static_cast<size_t>(shot.Struck);
  if (!c.Known.SpareKnown[i]) {
    c.Known.SpareAfter[i] = SpareTime(c.Seen, c.Plan, c.Frame + kShotInterval, shot.Struck);
    c.Known.SpareKnown[i] = true;
  }
  return c.Known.SpareAfter[i] >= c.MinSpare;
}

// A finishing shot that pays the top layer bonus; the one due soonest first.
// A foe that will leave by a side is worth taking wherever it is.
ShotPlan PickRipeKill(const Choice& c) {
  ShotPlan best{};
  int32_t bestImpact = kNever + 1;
  for (int32_t i = 0; i < c.Seen.Count; ++i) {
    const Foe& foe = c.Seen.Foes[static_cast<size_t>(i)];
    if (foe.HpLeft != 1 || foe.ImpactIn >= bestImpact) continue;
    // The shot may clip the box before it reaches the centre: the lead's
    // frame is the latest it can strike, so a foe not ripe then is not ripe.
    const Lead aim = LeadFoe(foe, c.Frame, kGunX64, kShotSpeed);
    if (IsHarmful(foe) && MultiplierAt(foe, aim.HitFrame) < kTopLayerMultiplier) continue;
    const ShotPlan shot = ShotAt(c, i);
    if (!shot.Valid || shot.Struck != i) continue;
    if (IsHarmful(foe) && KillMultiplier(c.Seen, shot) < kTopLayerMultiplier) continue;
    if (!Affords(c, shot)) continue;
    best = shot;
    bestImpact = foe.ImpactIn;
  }
  return best;
}

// A shot that takes a hit point off a tough foe without finishing anything
// early; the tough foe due soonest first.
ShotPlan PickSoftening(const Choice& c) {
  for (int32_t k = 0; k < c.Plan.Count; ++k) {
    const int32_t i = c.Plan.Order[static_cast<size_t>(k)];
    if (c.Seen.Foes[static_cast<size_t>(i)].HpLeft < 2) continue;
    const ShotPlan shot = ShotAt(c, i);
    if (!shot.Valid) continue;
    const Foe& struck = c.Seen.Foes[static_cast<size_t>(shot.Struck)];
    const bool wasteless =
        struck.HpLeft >= 2 || KillMultiplier(c.Seen, shot) == kTopLayerMultiplier;
    if (wasteless && Affords(c, shot)) return shot;
  }
  return {};
}

// What a shot gives up by striking now: nothing when it only takes a hit
// point off a tough foe, else the layer bonus it could still have earned.
int32_t LayerLoss(const Field& field, const ShotPlan& shot) {
  const Foe& struck = field.Foes[static_cast<size_t>(shot.Struck)];
  if (struck.HpLeft >= 2 || !IsHarmful(struck)) return 0;
  return kTopLayerMultiplier - KillMultiplier(field, shot);
}

// When the gun may not rest: the shot at a harmful foe that gives up least
// while leaving the others enough time, else simply the most urgent one.
ShotPlan PickUrgent(const Choice& c) {
  ShotPlan best{};
  int32_t bestLoss = kTopLayerMultiplier + 1;
  ShotPlan first{};
  for (int32_t k = 0; k < c.Plan.Count; ++k) {
    const ShotPlan shot = ShotAt(c, c.Plan.Order[static_cast<size_t>(k)]);
    if (!shot.Valid) continue;
    if (!first.Valid) first = shot;
    const int32_t loss = LayerLoss(c.Seen, shot);
    if (loss < bestLoss && Affords(c, shot)) {
      best = shot;
      bestLoss = loss;
    }
  }
  return best.Valid ? best : first;
}

// Whether even the quickest shot now would only just keep the combo going
// (the lead's flight, before checking what is in the way).
bool IsComboLapsing(const Field& field) {
  int64_t quickest = kNever;
  for (int32_t i = 0; i < field.Count; ++i) {
    const Foe& foe = field.Foes[static_cast<size_t>(i)];
    if (IsInSight(foe, foe.Flight)) quickest = std::min(quickest, foe.Flight);
  }
  return quickest + kComboMargin >= field.ComboLastFrame;
}

// The quickest hit that keeps the combo going without giving up much: a
// tough foe, or a kill low on the field.
ShotPlan PickComboKeeper(const Choice& c) {
  ShotPlan best{};
  int64_t bestCost = kNever;
  for (int32_t i = 0; i < c.Seen.Count; ++i) {
    const ShotPlan shot = ShotAt(c, i);
    if (!shot.Valid) continue;
    const int32_t loss = LayerLoss(c.Seen, shot);
    const int64_t cost = shot.HitFrame + int64_t{loss} * kKeeperFramesPerLayerStep;
    if (cost < bestCost) {
      bestCost = cost;
      best = shot;
    }
  }
  return best;
}

// Where the pointer rests while the gun is quiet: on the foe due next.
GunnerOrders Rest(const Field& field, const Schedule& plan, int64_t frame) {
  for (int32_t k = 0; k < plan.Count; ++k) {
    const Foe& foe = field.Foes[static_cast<size_t>(plan.Order[static_cast<size_t>(k)])];
    if (!IsInSight(foe, 0)) continue;
    const Lead aim = LeadFoe(foe, frame, kGunX64, kShotSpeed);
    return {aim.CellX, aim.CellY, false, false};
  }
  constexpr int32_t kRestCell = 152;  // the pointer's cell at the middle of the field
  return {kRestCell, kRestCell, false, false};
}

// What an HEB launched now at a foe would bring: kills at x8 or better, kills
// at x1, and shield damage spared.
struct BurstPlan {
  bool Valid;
  Lead Aim;
  int32_t LowKills, HighKills, Spared;
};

BurstPlan PlanBurst(const Field& field, int32_t target) {
  const Foe& foe = field.Foes[static_cast<size_t>(target)];
  const Lead aim = LeadFoe(foe, 1, kHebX64, kHebSpeed);
  if (aim.HitFrame > foe.LastFrame || !IsInSight(foe, aim.HitFrame)) return {};
  const Course course = LaunchCourse(kHebX64, kHebSpeed, aim.CellX, aim.CellY, 1);
  const Contact contact = FirstFoeOnCourse(field, course);
  if (contact.Foe < 0) return {};
  const int64_t frame = contact.Frame;
  const int64_t hx = (course.StartX + frame * course.StepX) / kSubPixels64;
  const int64_t hy = (course.StartY + frame * course.StepY) / kSubPixels64;
  BurstPlan burst{true, aim, 0, 0, 0};
  for (int32_t i = 0; i < field.Count; ++i) {
    const Foe& other = field.Foes[static_cast<size_t>(i)];
    if (other.HpLeft <= 0 || frame > other.LastFrame) continue;
    const int64_t dx = ScoredCentreX(other, frame) - hx;
    const int64_t dy = ScoredCentreY(other, frame) - hy;
    const int32_t damage =
        (dx * dx + dy * dy <= kBurstNearSquared64 ? kBurstNearDamage : kBurstFarDamage) +
        (i == contact.Foe ? 1 : 0);
    if (other.HpLeft > damage) continue;
    const int32_t m = MultiplierAt(other, frame);
    if (m >= kCrowdMultiplier) burst.LowKills += 1;
    if (m == 1 && other.Kind != game::KindNumber(game::EnemyKind::Boss)) burst.HighKills += 1;
    if (IsHarmful(other)) burst.Spared += other.Damage;
  }
  return burst;
}

// Low enough, or soon to be, for a burst to pay at x8 or better (the HEB
// takes about twice a shot's flight).
bool IsLow(const Foe& foe) {
  return foe.HpLeft > 0 && MultiplierAt(foe, foe.Flight * 2) >= kCrowdMultiplier;
}

int32_t CountLowFoes(const Field& field) {
  int32_t count = 0;
  for (int32_t i = 0; i < field.Count; ++i)
    count += IsLow(field.Foes[static_cast<size_t>(i)]) ? 1 : 0;
  return count;
}

// For the score, the HEB goes at one of the low foes; to save the shield, at
// whichever harmful foe spares it most.
BurstPlan PickBurst(const Field& field, bool rescue) {
  if (!rescue && CountLowFoes(field) < kCrowdKills) return {};
  BurstPlan best{};
  int32_t bestValue = 0;
  for (int32_t i = 0; i < field.Count; ++i) {
    const Foe& foe = field.Foes[static_cast<size_t>(i)];
    if (!IsHarmful(foe) || (!rescue && !IsLow(foe))) continue;
    const BurstPlan burst = PlanBurst(field, i);
    if (!burst.Valid) continue;
    const int32_t value = rescue ? burst.Spared : burst.LowKills - burst.HighKills;
    if (value > bestValue) {
      bestValue = value;
      best = burst;
    }
  }
  if (!rescue && bestValue < kCrowdKills) return {};
  return best;
}

// A shot at the boss that nothing else pays for on the way.
ShotPlan PickBossShot(const Choice& c) {
  if (c.Seen.Boss < 0) return {};
  const ShotPlan shot = ShotAt(c, c.Seen.Boss);
  if (!shot.Valid || LayerLoss(c.Seen, shot) > 0 || !Affords(c, shot)) return {};
  return shot;
}

// The time in hand below which the gun no longer rests: the more foes are
// on their way, the more can go wrong (a shot caught by another, a late one).
int64_t SafetyMargin(const Schedule& plan) {
  return kSafetyBase + kSafetyPerFoe * plan.Count;
}

GunnerOrders Fire(const ShotPlan& shot) {
  return {shot.Aim.CellX, shot.Aim.CellY, true, false};
}

}  // namespace

GunnerOrders PlanGunnery(const Run& run) {
  const game::GameState& g = run.game;
  const Field field = SeeField(run);
  const Schedule plan = OrderByArrival(field);
  const int64_t shotFrame = NextShotFrame(run);
  const int64_t spare = SpareTime(field, plan, shotFrame, -1);

  const bool hebReady = g.HebPower > kHebCost && g.Shots[game::kHebSlot].Kind == game::kFreeKind;
  if (hebReady) {
    const bool rescue = spare < kPanicSlack;
    const bool idleCharge = g.HebPower >= kHebPowerMax;
    if (rescue || idleCharge) {
      BurstPlan burst = PickBurst(field, rescue);
      // A full charge is best spent on the boss: the burst's heavy blast
      // takes a good third of a stage's hit points, and the escort with it.
      if (!burst.Valid && field.Boss >= 0) burst = PlanBurst(field, field.Boss);
      if (burst.Valid) return {burst.Aim.CellX, burst.Aim.CellY, true, true};
    }
  }
  if (!HasFreeShotSlot(run)) return Rest(field, plan, shotFrame);

  ShotMemo known;
  known.ShotKnown.fill(false);
  known.SpareKnown.fill(false);
  const Choice choice{field, plan, shotFrame, kPanicSlack, known};
  if (const ShotPlan ripe = PickRipeKill(choice); ripe.Valid) return Fire(ripe);
  if (const ShotPlan soft = PickSoftening(choice); soft.Valid) return Fire(soft);
  // Letting go for a frame costs at most one frame: the next press fires at once.
  const int64_t spareAfterRest = shotFrame == 2 ? spare : SpareTime(field, plan, 2, -1);
  if (spareAfterRest < SafetyMargin(plan)) {
    if (const ShotPlan urgent = PickUrgent(choice); urgent.Valid) return Fire(urgent);
  }
  const Choice spareShot{field, plan, shotFrame, SafetyMargin(plan), known};
  if (const ShotPlan boss = PickBossShot(spareShot); boss.Valid) return Fire(boss);
  if (g.Combo > 0 && IsComboLapsing(field)) {
    const ShotPlan keeper = PickComboKeeper(choice);
    const bool lapsing = keeper.HitFrame + kComboMargin >= field.ComboLastFrame;
    if (keeper.Valid && lapsing && keeper.HitFrame <= field.ComboLastFrame) return Fire(keeper);
  }
  return Rest(field, plan, shotFrame);
}

}  // namespace voq::autoplay
