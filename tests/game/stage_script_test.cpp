#include "game/stage_script.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>

#include "render/sprite_rects.h"

namespace voq::game {
namespace {

struct Entry {
  int32_t kind, x, y, direction;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "(" << e.kind << ", " << e.x << ", " << e.y << ", " << e.direction << ")";
}

Entry EntryAt(int32_t index) {
  const auto at = [index](int32_t k) {
    return StageScript[static_cast<size_t>(index * kScriptEntryValues + k)];
  };
  return {at(0), at(1), at(2), at(3)};
}

int32_t SpriteWidth(int32_t kind) {
  return render::SpriteRects[static_cast<size_t>(kind + 4)].W;
}
int32_t SpriteHeight(int32_t kind) {
  return render::SpriteRects[static_cast<size_t>(kind + 4)].H;
}

std::map<int32_t, int32_t> KindsIn(int32_t first, int32_t last) {
  std::map<int32_t, int32_t> kinds;
  for (int32_t i = first; i <= last; ++i)
    ++kinds[EntryAt(i).kind];
  return kinds;
}

TEST(StageScript, HoldsTheKindTotals) {
  const std::map<int32_t, int32_t> expected = {{1, 193}, {2, 159}, {3, 98}, {4, 74},
                                               {5, 62},  {6, 53},  {7, 53}, {8, 55},
                                               {9, 11},  {10, 47}, {11, 4}, {12, 2}};
  EXPECT_EQ(KindsIn(0, kScriptEntries - 1), expected);
}

TEST(StageScript, EveryEntryKeepsToTheEntryFormat) {
  for (int32_t i = 0; i < kScriptEntries; ++i) {
    const Entry e = EntryAt(i);
    EXPECT_TRUE(e.kind >= 1 && e.kind <= 12) << i << " " << e;
    EXPECT_TRUE(e.x >= 0 && e.x <= 319) << i << " " << e;
    EXPECT_TRUE(e.y >= -160 && e.y <= 0) << i << " " << e;
    EXPECT_TRUE(e.direction >= 32 && e.direction <= 95) << i << " " << e;
  }
}

TEST(StageScript, NamedEntries) {
  const std::pair<int32_t, Entry> named[] = {
      {0, {4, 56, -128, 64}},  {1, {5, 147, -128, 64}},    {2, {6, 65, -128, 64}},
      {3, {7, 235, -128, 64}}, {153, {11, 128, -160, 64}}, {810, {12, 56, -48, 64}},
  };
  for (const auto& [index, entry] : named)
    EXPECT_EQ(EntryAt(index), entry) << index;
  const Entry column12 = EntryAt(177);
  EXPECT_EQ(column12.kind, 12);
  EXPECT_EQ(column12.x, 256);
  EXPECT_EQ(column12.y, -160);
}

// What each stretch of the level is made of, entry by entry.
struct Stretch {
  const char* name;
  int32_t first, last;
  std::function<bool(int32_t index, const Entry&)> holds;
};

bool In(int32_t v, int32_t low, int32_t high) {
  return v >= low && v <= high;
}
bool Small(int32_t kind) {
  return kind <= 3;
}

const Stretch kStretches[] = {
    {"OpeningSinglesOfKinds4To10", 0, 95,
     [](int32_t i, const Entry& e) {
       const bool placedByNewGame = i < 4;
       return In(e.kind, 4, 10) && (placedByNewGame || e.y == -SpriteHeight(e.kind)) &&
              In(e.x, 17, 235) && (i < 50 ? e.direction == 64 : In(e.direction, 50, 79));
     }},
    {"KindFourLineBearingRight", 96, 100,
     [](int32_t, const Entry& e) {
       return e.kind == 4 && In(e.x, 50, 81) && e.y == 0 && e.direction == 50;
     }},
    {"KindFiveLineBearingLeft", 101, 105,
     [](int32_t, const Entry& e) {
       return e.kind == 5 && In(e.x, 168, 200) && e.y == 0 && e.direction == 70;
     }},
    {"KindSixStraightDown", 106, 110,
     [](int32_t, const Entry& e) {
       return e.kind == 6 && In(e.x, 70, 91) && e.y == 0 && e.direction == 64;
     }},
    {"KindSevenStraightDown", 111, 115,
     [](int32_t, const Entry& e) {
       return e.kind == 7 && In(e.x, 166, 198) && e.y == 0 && e.direction == 64;
     }},
    {"MixedWithSmallKindsAtTheTop", 116, 199,
     [](int32_t i, const Entry& e) {
       if (i == 153 || i == 177) return true;  // the named entries
       return In(e.kind, 1, 10) && (!Small(e.kind) || e.y == -16 || e.y == -8);
     }},
    {"TwoColumnsStraightDown", 170, 195,
     [](int32_t i, const Entry& e) {
       static const std::set<int32_t> leftKinds = {1, 2, 7, 8}, rightKinds = {1, 2, 9, 10};
       if (i == 177) return e.kind == 12 && e.x == 256;
       return e.direction == 64 && ((e.x == 196 && leftKinds.count(e.kind) == 1) ||
                                    (e.x == 256 && rightKinds.count(e.kind) == 1));
     }},
    {"HundredKindOne", 200, 299,
     [](int32_t, const Entry& e) {
       return e.kind == 1 && In(e.x, 21, 259) && In(e.direction, 48, 79);
     }},
    {"ThirtyKindTenStraightDown", 300, 329,
     [](int32_t, const Entry& e) {
       return e.kind == 10 && e.y == -160 && e.direction == 64 && In(e.x, 0, 260);
     }},
    {"MainBattle", 330, 599,
     [](int32_t, const Entry& e) { return In(e.kind, 1, 11) && In(e.direction, 40, 93); }},
    {"FlankAttackFromTheSides", 707, 809,
     [](int32_t, const Entry& e) {
       return (e.kind == 2 || e.kind == 3) && e.y == -16 &&
              ((e.x == 319 && In(e.direction, 72, 95)) || (e.x == 0 && In(e.direction, 32, 55)));
     }},
};

class StageStretch : public ::testing::TestWithParam<Stretch> {};

TEST_P(StageStretch, FollowsItsComposition) {
  const Stretch& s = GetParam();
  for (int32_t i = s.first; i <= s.last; ++i)
    EXPECT_TRUE(s.holds(i, EntryAt(i))) << i << " " << EntryAt(i);
}

INSTANTIATE_TEST_SUITE_P(StageScript, StageStretch, ::testing::ValuesIn(kStretches),
                         [](const auto& info) { return info.param.name; });

TEST(StageScript, StretchMixes) {
  // Only a few of the big kinds 9..11 join the main battle.
  const auto battle = KindsIn(330, 599);
  int32_t big = 0;
  for (const int32_t kind : {9, 10, 11})
    big += battle.count(kind) ? battle.at(kind) : 0;
  EXPECT_GT(big, 0);
  EXPECT_LE(big, 12);
  for (int32_t kind = 1; kind <= 8; ++kind)
    EXPECT_GT(battle.count(kind), 0u) << kind;

  // The endgame swarm is mostly kinds 1 and 2.
  const auto swarm = KindsIn(600, 706);
  EXPECT_GE(swarm.at(1) + swarm.at(2), (706 - 600 + 1) * 3 / 4);

  // The flank attack: 55 of kind 2, 48 of kind 3; 53 from the right, 50 from the left.
  EXPECT_EQ(KindsIn(707, 809), (std::map<int32_t, int32_t>{{2, 55}, {3, 48}}));
  int32_t fromRight = 0;
  for (int32_t i = 707; i <= 809; ++i)
    fromRight += EntryAt(i).x == 319 ? 1 : 0;
  EXPECT_EQ(fromRight, 53);
}

// Apart from the flank attack, which starts at the very edge on purpose, and
// the kind 12 of the right column, every enemy enters with its whole width
// over the field.
TEST(StageScript, EnemiesEnterWithinTheFieldsWidth) {
  for (int32_t i = 0; i < kScriptEntries; ++i) {
    if (In(i, 707, 809) || i == 177) continue;
    const Entry e = EntryAt(i);
    EXPECT_LE(e.x + SpriteWidth(e.kind), 320) << i << " " << e;
  }
}

// No two neighbouring entries are the same enemy in the same place on the
// same course: spawned back to back they would sit on top of each other.
TEST(StageScript, NeighboursDiffer) {
  int32_t repeats = 0;
  for (int32_t i = 1; i < kScriptEntries; ++i)
    repeats += EntryAt(i) == EntryAt(i - 1) ? 1 : 0;
  EXPECT_EQ(repeats, 0);
}

}  // namespace
}  // namespace voq::game
