// A fresh run with empty tables, a black frame and a black sheet, plus helpers
// that paint small sprite fixtures and read the frame back. Nothing here
// depends on the game's art.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "effects/effect_tables.h"
#include "render/sprite_rects.h"
#include "render/sprite_sheet.h"
#include "run.h"
#include "support/display_numbers.h"
#include "support/fake_platform.h"

namespace voq::testing {

struct Colour {
  int32_t R, G, B;
  bool operator==(const Colour&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Colour& c) {
  return os << "(" << c.R << ", " << c.G << ", " << c.B << ")";
}

inline constexpr Colour kBlack{0, 0, 0};

// A run as a game leaves it right after the tables are cleared: default
// display settings, no game objects, an all-black frame and sheet.
inline std::unique_ptr<Run> MakeFrameRun() {
  auto run = MakeRun();
  render::FillClampTable(run->render);
  base::SeedRandom(run->rng, 12345);
  run->render.Display = testing::DisplayOf({0, 1, 1, 8, 2});
  effects::ClearEffects(*run);
  effects::ClearParticles(*run);
  effects::ClearFloatingTexts(*run);
  for (auto& s : run->game.Shots)
    s.Kind = -1;
  for (auto& e : run->game.Enemies)
    e.Kind = -1;
  for (auto& i : run->game.Impacts)
    i.Kind = -1;
  run->render.SpriteMask.fill(render::kMaskTransparent);
  render::IndexSpriteMask(run->render);
  return run;
}

inline Colour PixelAt(const Run& run, int32_t x, int32_t y) {
  const size_t at = static_cast<size_t>(y * render::kScreenWidth + x) * 3;
  const auto& b = run.render.BackBuffer;
  return {b[at + 2], b[at + 1], b[at]};
}

inline void SetPixel(Run& run, int32_t x, int32_t y, Colour c) {
  const size_t at = static_cast<size_t>(y * render::kScreenWidth + x) * 3;
  auto& b = run.render.BackBuffer;
  b[at] = static_cast<uint8_t>(c.B);
  b[at + 1] = static_cast<uint8_t>(c.G);
  b[at + 2] = static_cast<uint8_t>(c.R);
}

inline void FillFrame(Run& run, Colour c) {
  for (int32_t y = 0; y < render::kScreenHeight; ++y) {
    for (int32_t x = 0; x < render::kScreenWidth; ++x)
      SetPixel(run, x, y, c);
  }
}

inline void PaintSheetPixel(Run& run, int32_t x, int32_t y, Colour c) {
  const size_t at = static_cast<size_t>(y * render::kSheetWidth + x);
  run.render.SpriteSheet[at * 3] = static_cast<uint8_t>(c.B);
  run.render.SpriteSheet[at * 3 + 1] = static_cast<uint8_t>(c.G);
  run.render.SpriteSheet[at * 3 + 2] = static_cast<uint8_t>(c.R);
  const bool black = c.R == 0 && c.G == 0 && c.B == 0;
  render::SetSheetMask(run.render, static_cast<int32_t>(at), black);
}

// Fills the whole rectangle of sprite entry `id` with one colour.
inline void PaintSprite(Run& run, int32_t id, Colour c) {
  const render::SpriteRect& r = render::SpriteRects[static_cast<size_t>(id)];
  for (int32_t y = 0; y < r.H; ++y) {
    for (int32_t x = 0; x < r.W; ++x)
      PaintSheetPixel(run, r.X + x, r.Y + y, c);
  }
}

// A font whose every cell is black except its top-left pixel, which carries
// the cell number g as (g, 64 + g, 2). A text drawn at a grid cell can then be
// read back from the frame one character at a time, even under an additive bar.
inline Colour MarkerOf(int32_t g) {
  return {g, 64 + g, 2};
}

inline void InstallMarkerFont(Run& run) {
  for (int32_t g = 1; g < 64; ++g)
    PaintSheetPixel(run, (g % 32) * 8, (g / 32) * 8, MarkerOf(g));
}

inline Colour AddSaturating(Colour a, Colour b) {
  return {std::min(255, a.R + b.R), std::min(255, a.G + b.G), std::min(255, a.B + b.B)};
}

inline char CharacterOfCell(int32_t g) {
  if (g >= 1 && g <= 10) return static_cast<char>('0' + g - 1);
  if (g >= 32 && g <= 57) return static_cast<char>('a' + g - 32);
  switch (g) {
    case 58:
      return ':';
    case 59:
      return '.';
    case 60:
      return ',';
    case 61:
      return '?';
    case 62:
      return '!';
    case 63:
      return ' ';
    default:
      return '#';
  }
}

// The character drawn by the marker font at a grid cell ('_' where nothing was
// drawn). `under` is an additive colour known to have been added over the cell.
inline char ReadCell(const Run& run, int32_t col, int32_t row, Colour under = kBlack) {
  const Colour p = PixelAt(run, col * 8, row * 8);
  for (int32_t g = 1; g < 64; ++g) {
    if (AddSaturating(MarkerOf(g), under) == p) return CharacterOfCell(g);
  }
  return '_';
}

// Reads `length` cells from (col, row); cells from `underFromCol` on have `under` taken off.
inline std::string ReadText(const Run& run, int32_t col, int32_t row, int32_t length,
                            Colour under = kBlack, int32_t underFromCol = 0,
                            int32_t underToCol = 40) {
  std::string s;
  for (int32_t i = 0; i < length; ++i) {
    const int32_t c = col + i;
    const bool covered = c >= underFromCol && c < underToCol;
    s += ReadCell(run, c, row, covered ? under : kBlack);
  }
  return s;
}

// The base of scene tests that read their texts back from the frame: a frame
// run with the marker font, drawing for a platform that records requests.
class MarkerFontSceneTest : public ::testing::Test {
 protected:
  // Puts a fresh run in place of the last one.
  void StartMarkerFontRun() {
    run_ = MakeFrameRun();
    InstallMarkerFont(*run_);
    loop::AttachPlatform(*run_, platform_);
  }

  voq::Run& run() { return *run_; }  // spelled out: Test has a Run() of its own

  std::unique_ptr<voq::Run> run_;
  FakePlatform platform_;
};

}  // namespace voq::testing
