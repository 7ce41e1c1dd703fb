// The level: 811 entries of (kind, x, y, direction) read in order by the wave step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace voq::game {

inline constexpr int32_t kScriptEntries = 811;
inline constexpr int32_t kScriptEntryValues = 4;  // kind, x, y, direction
inline constexpr int32_t kScriptValues = kScriptEntries * kScriptEntryValues;  // 3244
inline constexpr int32_t kDirectionScale = 16;  // script directions are 256ths of a turn

// kind 1..12; x pixels 0..319; y pixels -160..0; direction in 256ths of a turn (x16 = Angle).
extern const std::array<int32_t, kScriptValues> StageScript;

// One entry of the script, as the values from a read index (ScriptPos) on.
struct ScriptEntry {
  int32_t Kind;
  int32_t X, Y;       // pixels
  int32_t Direction;  // 256ths of a turn

  int32_t Angle() const { return Direction * kDirectionScale; }
};

inline ScriptEntry ScriptEntryAt(int32_t pos) {
  const auto at = [pos](int32_t k) { return StageScript[static_cast<size_t>(pos + k)]; };
  return {at(0), at(1), at(2), at(3)};
}

}  // namespace voq::game
