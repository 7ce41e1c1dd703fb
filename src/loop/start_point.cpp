/*
 * Turns start points and display presets into names and back through two tables indexed by enum
 * value, so both directions share one spelling.
 */
#include "loop/start_point.h"

#include <array>
#include <cstddef>

namespace voq::loop {

namespace {

// The order must match StartPoint: Boss has the value 3 and so reads "boss"; a new enumerator
// needs its name at the same index.
constexpr std::array<std::string_view, 5> kStartNames = {"intro", "title", "game", "boss",
                                                         "ending"};
constexpr std::array<std::string_view, 5> kPresetNames = {"none", "left", "right", "up", "down"};

// Writes out only on a match, which must be exact, case included.
template <size_t N>
bool ParseName(std::string_view text, const std::array<std::string_view, N>& names, size_t& out) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == text) {
      out = i;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string_view StartPointName(StartPoint start) {
  return kStartNames[static_cast<size_t>(start)];
}

std::string_view PresetName(front::DisplayPreset preset) {
  return kPresetNames[static_cast<size_t>(preset)];
}

bool ParseStartPointName(std::string_view name, StartPoint& out) {
  size_t i = 0;
  if (!ParseName(name, kStartNames, i)) return false;
  out = static_cast<StartPoint>(i);
  return true;
}

bool ParsePresetName(std::string_view name, front::DisplayPreset& out) {
  size_t i = 0;
  if (!ParseName(name, kPresetNames, i)) return false;
  out = static_cast<front::DisplayPreset>(i);
  return true;
}

}  // namespace voq::loop
