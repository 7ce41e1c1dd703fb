#include "front/title.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "base/random.h"
#include "base/sound.h"
#include "effects/effect_tables.h"
#include "front/intro.h"
#include "game/game.h"
#include "render/blit.h"
#include "render/pad_number.h"
#include "render/screen_filter.h"
#include "render/text.h"
#include "run.h"

namespace voq::front {

namespace {

// What each SceneStep of the title does.
constexpr int32_t kStepEnter = 0;
constexpr int32_t kStepFadeIn = 1;
constexpr int32_t kStepMenu = 2;
constexpr int32_t kStepLeaving = 9;
constexpr int32_t kStepAct = -1;

constexpr int32_t kBandFadeInTicks = 11;  // the grey band brightens for 11 frames
constexpr int32_t kDissolveTicks = 32;    // frames of smearing between the click and the action

// The glow band: 80 x 22 visible cells, 3x3 pixels on a 4-pixel pitch, below
// pixel row 36. Cells beyond are sinks that take stray additions unseen.
constexpr int32_t kVisibleColumns = 80;
constexpr int32_t kVisibleRows = 22;
constexpr int32_t kResetRows = 60;
constexpr int32_t kSinkColumn = 80;
constexpr int32_t kSinkRow = 22;
constexpr int32_t kPatternRows = 40;
constexpr int32_t kCellPitch = 4;
constexpr int32_t kGlowCellSize = 3;
constexpr int32_t kCellTop = 36;
constexpr int32_t kTitleBandTop = 32;
constexpr int32_t kTitleBandRows = 96;
constexpr int32_t kGlowBoost = 128;
constexpr int32_t kGlowDecay = 8;
constexpr int32_t kGlowMax = 255;
constexpr int32_t kLogoLeft = 4;  // logo cell (x, y) is glow cell (x + 4, y + 10)
constexpr int32_t kLogoTop = 10;

// Screen filter modes of the band and the scene.
using render::ScreenFilter;
constexpr int32_t kEntryStyles = 4;  // 65..68: the styles an arrow key or the entry picks
constexpr ScreenFilter kFilterInverted =
    ScreenFilter::BrightBlurWrap;  // cells are drawn inverted in this style
constexpr ScreenFilter kFilterPlasma =
    ScreenFilter::BlurLow7Bits;  // the style the band settles in, with patterns

// Style i of the kEntryStyles from QuarterBlurWrap on.
constexpr ScreenFilter EntryStyle(int32_t i) {
  return ScreenFilter{static_cast<int32_t>(ScreenFilter::QuarterBlurWrap) + i};
}

constexpr int32_t kStyleTicksOnEntry = 200;
constexpr int32_t kStyleTicksAfterKey = 400;
constexpr int32_t kBlurTicks = 100;
constexpr int32_t kFirstPatternDelay = 400;
constexpr std::array<int32_t, 6> kPatternTicks = {50, 50, 50, 100, 60, 100};

// The arrow keys in the order they are checked: a later held key wins.
// Key i selects filter style 65 + i and display preset i + 1.
constexpr std::array<bool loop::InputState::*, 4> kArrowKeys = {
    &loop::InputState::KeyLeft, &loop::InputState::KeyRight, &loop::InputState::KeyUp,
    &loop::InputState::KeyDown};

constexpr std::array<int32_t GlowCell::*, 3> kChannels = {&GlowCell::R, &GlowCell::G, &GlowCell::B};

struct ColorMask {
  uint8_t R, G, B;
};

// One menu entry: a right-aligned caption and a grey subtitle at the left.
struct MenuRow {
  MenuChoice Selection;
  int32_t Top;  // pixel row of the texts and the highlight band
  int32_t CaptionX;
  std::string_view Caption;
  std::string_view Subtitle;
  ColorMask SubtitleHighlight;
};

constexpr std::array<MenuRow, 3> kMenuRows = {{
    {MenuChoice::ScoreAttack, 160, 224, "score attack", "internet ranking mode", {128, 64, 64}},
    {MenuChoice::Ranking, 208, 264, "ranking", "score ranking database", {64, 128, 64}},
    {MenuChoice::ExitGame, 232, 248, "exit game", "system shutdown", {64, 128, 64}},
}};
constexpr std::array<int32_t, 4> kClearedBands = {160, 184, 208, 232};
constexpr int32_t kClearedBandRows = 9;
constexpr int32_t kHighlightRows = 8;

constexpr ColorMask kCaptionColor = {255, 255, 255};
constexpr ColorMask kSubtitleColor = {128, 128, 128};
constexpr ColorMask kCaptionHighlight = {255, 128, 255};

constexpr int32_t kCreditCol = 5, kCreditRow = 39;
constexpr int32_t kBestCol = 24, kBestRow = 0;

// Rows of '#' and '.', one character a cell.
constexpr std::array<std::string_view, kTitleLogoRows> kLogoArt = {
    "##..##..####...####..",  //
    "##..##.##..##.##..##.",  //
    "##..##.##..##.##..##.",  //
    "##..##.##..##.##..##.",  //
    "##..##.##..##.##..##.",  //
    ".####..##..##.##.###.",  //
    ".####..##..##..####..",  //
    "..##....####......##.",  //
};

constexpr auto BuildLogo() {
  std::array<std::array<uint8_t, kTitleLogoColumns>, kTitleLogoRows> logo{};
  for (size_t y = 0; y < logo.size(); ++y) {
    for (size_t x = 0; x < logo[y].size(); ++x)
      logo[y][x] = kLogoArt[y][x] == '#' ? 255 : 0;
  }
  return logo;
}

constexpr bool LogoArtIsWellFormed() {
  for (std::string_view row : kLogoArt) {
    if (row.size() != kTitleLogoColumns) return false;
    // One empty column after each six-cell letter.
    if (row[6] != '.' || row[13] != '.' || row[20] != '.') return false;
  }
  return true;
}
static_assert(LogoArtIsWellFormed());

}  // namespace

constexpr std::array<std::array<uint8_t, kTitleLogoColumns>, kTitleLogoRows> TitleLogoBitmap =
    BuildLogo();

// The same studio as the intro and the staff roll.
constexpr std::string_view TitleCredit = "produced by voqworks studio in 2002";
static_assert(TitleCredit.size() == 35 && TitleCredit.ends_with("2002"));
static_assert(TitleCredit.find(kMakerCredit) != std::string_view::npos);

bool IsTitleMenuShown(const Run& run) {
  return run.loop.SceneId == loop::Scene::Title && run.loop.SceneStep == kStepMenu;
}

// Pointer rows at and above "score attack" pick it; the gaps between the rows
// and the space below "exit game" pick nothing.
MenuChoice TitleMenuRowAt(int32_t mouseY) {
  const int32_t textRow = mouseY / 8;
  if (mouseY <= 152 || textRow == 19 || textRow == 20) return MenuChoice::ScoreAttack;
  if (textRow >= 24 && textRow <= 26) return MenuChoice::Ranking;
  if (textRow >= 27 && textRow <= 29) return MenuChoice::ExitGame;
  return MenuChoice::None;
}

// Half the caption's width in, on the upper of its two middle pixel rows.
MenuPoint TitleCaptionCentre(MenuChoice selection) {
  for (const MenuRow& row : kMenuRows) {
    if (row.Selection != selection) continue;
    const auto width = static_cast<int32_t>(row.Caption.size()) * render::kCellSize;
    return {row.CaptionX + width / 2, row.Top + (render::kCellSize - 1) / 2};
  }
  return {0, 0};
}

namespace {

// Sink cells are never decayed, so their sums would grow without end; they
// wrap around on purpose (nothing ever shows them).
void AddGlow(int32_t& intensity) {
  intensity = static_cast<int32_t>(static_cast<uint32_t>(intensity) + kGlowBoost);
}

void AddGlowToAllChannels(GlowCell& cell) {
  for (int32_t GlowCell::*channel : kChannels)
    AddGlow(cell.*channel);
}

void ResetGlowGrid(TitleState& title) {
  for (int32_t column = 0; column < kVisibleColumns; ++column) {
    for (int32_t row = 0; row < kResetRows; ++row)
      title.TitleGlowGrid[column][row] = {0, 0, 0};
  }
}

void AddPointerTrail(TitleState& title, const loop::InputState& input) {
  int32_t column = input.MouseX / kCellPitch + 2;
  int32_t row = input.MouseY / kCellPitch - 6;
  if (column > kSinkColumn || column < 0) column = kSinkColumn;
  if (row > kSinkRow || row < 0) row = kSinkRow;
  AddGlowToAllChannels(title.TitleGlowGrid[column][row]);
}

void SparkleRandomCell(Run& run, int32_t GlowCell::*channel) {
  const int32_t column = base::Random(run.rng, kVisibleColumns);
  const int32_t row = base::Random(run.rng, kPatternRows);
  AddGlow(run.front.Title.TitleGlowGrid[column][row].*channel);
}

void SweepRedColumn(TitleState& title, int32_t time) {
  if (time <= 10 || time >= 90) return;
  for (int32_t row = 0; row < kVisibleRows; ++row)
    AddGlow(title.TitleGlowGrid[time - 10][row].R);
}

void SweepGreenRow(TitleState& title, int32_t time) {
  if (time <= 10 || time >= 50) return;
  for (int32_t column = 0; column < kVisibleColumns; ++column) {
    AddGlow(title.TitleGlowGrid[column][time - 10].G);
  }
}

void SweepBlueCombs(TitleState& title, int32_t time) {
  if (time <= 10 || time >= 90) return;
  const int32_t a = time - 10;
  const int32_t b = kVisibleColumns - 1 - a;
  for (int32_t k = 0; k < 12; ++k) {
    AddGlow(title.TitleGlowGrid[a][2 * k].B);
    AddGlow(title.TitleGlowGrid[b][2 * k + 1].B);
  }
}

void RunGlowPattern(Run& run) {
  TitleState& title = run.front.Title;
  if (!title.TitlePatternOn) {
    if (title.TitlePatternTimer <= 0) {
      title.TitlePattern = base::Random(run.rng, static_cast<int32_t>(kPatternTicks.size()));
      title.TitlePatternTimer = kPatternTicks[title.TitlePattern];
    }
    return;
  }
  const int32_t time = title.TitlePatternTimer;
  switch (title.TitlePattern) {
    case 0:
    case 1:
    case 2:
      SparkleRandomCell(run, kChannels[title.TitlePattern]);
      break;
    case 3:
      SweepRedColumn(title, time);
      break;
    case 4:
      SweepGreenRow(title, time);
      break;
    case 5:
      SweepBlueCombs(title, time);
      break;
    default:
      break;
  }
}

void DecayGlow(TitleState& title) {
  for (int32_t column = 0; column < kVisibleColumns; ++column) {
    for (int32_t row = 0; row < kVisibleRows; ++row) {
      GlowCell& cell = title.TitleGlowGrid[column][row];
      for (int32_t GlowCell::*channel : kChannels) {
        cell.*channel = std::clamp(cell.*channel - kGlowDecay, 0, kGlowMax);
      }
    }
  }
}

void StampLogo(TitleState& title) {
  for (int32_t y = 0; y < kTitleLogoRows; ++y) {
    for (int32_t x = 0; x < kTitleLogoColumns; ++x) {
      GlowCell& cell = title.TitleGlowGrid[x + kLogoLeft][y + kLogoTop];
      for (int32_t GlowCell::*channel : kChannels)
        cell.*channel |= TitleLogoBitmap[y][x];
    }
  }
}

void DrawGlowCells(render::RenderState& r, const TitleState& title) {
  const bool inverted = title.TitleFilterMode == kFilterInverted;
  for (int32_t column = 0; column < kVisibleColumns; ++column) {
    for (int32_t row = 0; row < kVisibleRows; ++row) {
      const GlowCell& cell = title.TitleGlowGrid[column][row];
      const int32_t x = kCellPitch * column;
      const int32_t y = kCellTop + kCellPitch * row;
      if (inverted) {
        render::FillRect(r, x, y, kGlowCellSize, kGlowCellSize, kGlowMax - cell.R,
                         kGlowMax - cell.G, kGlowMax - cell.B, false);
      } else {
        render::FillRect(r, x, y, kGlowCellSize, kGlowCellSize, cell.R, cell.G, cell.B, true);
      }
    }
  }
}

void SwitchStyleByKeys(TitleState& title, const loop::InputState& input) {
  for (size_t i = 0; i < kArrowKeys.size(); ++i) {
    if (!(input.*kArrowKeys[i])) continue;
    title.TitleFilterMode = EntryStyle(static_cast<int32_t>(i));
    title.TitleFilterTimer = kStyleTicksAfterKey;
  }
}

// A style runs out into the blur, the blur into the plasma style, and the
// plasma style stays, keeping the patterns switched on.
void AdvanceStyleTimer(TitleState& title) {
  title.TitleFilterTimer -= 1;
  if (title.TitleFilterTimer >= 0) return;
  if (title.TitleFilterMode == ScreenFilter::Blur) {
    title.TitleFilterMode = kFilterPlasma;
    title.TitleFilterTimer = 0;
    title.TitlePatternOn = false;
  } else if (title.TitleFilterMode == kFilterPlasma) {
    title.TitleFilterTimer = 0;
    title.TitlePatternOn = true;
  } else {
    title.TitleFilterMode = ScreenFilter::Blur;
    title.TitleFilterTimer = kBlurTicks;
    title.TitlePatternOn = false;
  }
}

void AdvancePatternTimer(TitleState& title) {
  title.TitlePatternTimer -= 1;
  if (title.TitlePatternTimer >= 0) return;
  title.TitlePatternTimer = 0;
  title.TitlePatternOn = false;
}

void DrawCreditAndBest(Run& run) {
  render::DrawText(run.render, kCreditCol, kCreditRow, TitleCredit);
  render::TextBuffer best;
  render::ClearText(best);
  render::AppendText(best, "hi ");
  render::PadNumber(best, "000000000", run.game.HighScore);
  render::AppendText(best, "0");  // scores read ten times their stored value
  render::DrawText(run.render, kBestCol, kBestRow, best.View());
}

void DrawTintedText(render::RenderState& r, int32_t x, int32_t y, std::string_view text,
                    ColorMask mask) {
  render::DrawTextRGB(r, x, y, text, mask.R, mask.G, mask.B);
}

void DrawMenuRows(render::RenderState& r) {
  for (int32_t band : kClearedBands) {
    render::ApplyScreenFilter(r, ScreenFilter::ClearRows, band, kClearedBandRows);
  }
  for (const MenuRow& row : kMenuRows) {
    DrawTintedText(r, row.CaptionX, row.Top, row.Caption, kCaptionColor);
    DrawTintedText(r, 0, row.Top, row.Subtitle, kSubtitleColor);
  }
}

// Blue lines reach in from the right and green ones from the left, each to a
// fresh random length every frame.
void DrawScoreAttackGlow(Run& run, int32_t top) {
  for (int32_t y = top; y < top + kHighlightRows; ++y) {
    render::DrawGradientLine(run.render, 319, y, 320 - base::Random(run.rng, 320), y, 0, 0, 255, 0,
                             0, 64, true);
    render::DrawGradientLine(run.render, 0, y, base::Random(run.rng, 320), y, 0, 255, 0, 0, 32, 0,
                             true);
  }
}

// Green lines from the right on the even rows, then blue ones from the left on the odd rows.
void DrawRowGlow(Run& run, int32_t top) {
  for (int32_t y = top; y < top + kHighlightRows; y += 2) {
    render::DrawGradientLine(run.render, 319, y, 320 - base::Random(run.rng, 320), y, 0, 128, 0, 0,
                             32, 0, true);
  }
  for (int32_t y = top + 1; y < top + kHighlightRows; y += 2) {
    render::DrawGradientLine(run.render, 0, y, base::Random(run.rng, 320), y, 0, 0, 255, 0, 0, 64,
                             true);
  }
}

void HighlightSelection(Run& run) {
  for (const MenuRow& row : kMenuRows) {
    if (row.Selection != run.front.Title.MenuSelection) continue;
    DrawTintedText(run.render, row.CaptionX, row.Top, row.Caption, kCaptionHighlight);
    DrawTintedText(run.render, 0, row.Top, row.Subtitle, row.SubtitleHighlight);
    if (row.Selection == MenuChoice::ScoreAttack) {
      DrawScoreAttackGlow(run, row.Top);
    } else {
      DrawRowGlow(run, row.Top);
    }
  }
}

void EnterTitle(Run& run) {
  TitleState& title = run.front.Title;
  render::ApplyScreenFilter(run.render, ScreenFilter::Clear, 0, 0);
  run.loop.SceneStep = kStepFadeIn;
  title.MenuSelection = MenuChoice::ScoreAttack;
  effects::ClearParticles(run);
  ResetGlowGrid(title);
  base::PlayMusic(run.sound, base::Music::Title);
  title.TitleFilterMode = EntryStyle(base::Random(run.rng, kEntryStyles));
  title.TitleFilterTimer = kStyleTicksOnEntry;
  title.TitlePattern = 0;
  title.TitlePatternTimer = kFirstPatternDelay;
  title.TitlePatternOn = false;
}

// Flickering grey lines at rows 32..63 that brighten with each frame.
void FadeInTitle(Run& run) {
  render::ApplyScreenFilter(run.render, ScreenFilter::Clear, kTitleBandTop, kTitleBandRows);
  for (int32_t i = 0; i < 32; ++i) {
    const int32_t grey = base::Random(run.rng, 32) + 2 * run.loop.SceneTick;
    render::DrawGradientLine(run.render, 0, kTitleBandTop + i, 320, kTitleBandTop + i, grey, grey,
                             grey, 0, 0, 0, false);
  }
  if (run.loop.SceneTick > kBandFadeInTicks) {
    run.loop.SceneTick = 0;
    run.loop.SceneStep = kStepMenu;
  }
}

void RunMenu(Run& run) {
  TitleState& title = run.front.Title;
  const loop::InputState& input = run.loop.Input;
  title.MenuSelection = TitleMenuRowAt(input.MouseY);
  AddPointerTrail(title, input);
  RunGlowPattern(run);
  DecayGlow(title);
  StampLogo(title);
  render::ApplyScreenFilter(run.render, title.TitleFilterMode, kTitleBandTop, kTitleBandRows);
  DrawGlowCells(run.render, title);
  SwitchStyleByKeys(title, input);
  AdvanceStyleTimer(title);
  AdvancePatternTimer(title);
  DrawCreditAndBest(run);
  DrawMenuRows(run.render);
  HighlightSelection(run);
  if (input.MouseLeft && title.MenuSelection != MenuChoice::None) {
    run.loop.SceneTick = 0;
    run.loop.SceneStep = kStepLeaving;
  }
}

void DissolveTitle(Run& run) {
  if (run.loop.SceneTick <= kDissolveTicks) {
    render::ApplyScreenFilter(run.render, ScreenFilter::Smear, 0, 319);
    return;
  }
  run.loop.SceneTick = 0;
  run.loop.SceneStep = kStepAct;
}

void ApplyHeldPreset(Run& run) {
  ApplyDisplayPreset(run, DisplayPreset::None);
  for (size_t i = 0; i < kArrowKeys.size(); ++i) {
    if (run.loop.Input.*kArrowKeys[i]) {
      ApplyDisplayPreset(run, static_cast<DisplayPreset>(static_cast<int32_t>(i) + 1));
    }
  }
}

void ActOnSelection(Run& run) {
  switch (run.front.Title.MenuSelection) {
    case MenuChoice::ScoreAttack:
      // The scene stays 3 with this step; the loop runs the game from the next frame.
      run.loop.Playing = true;
      game::NewGame(run);
      base::PlayMusic(run.sound, base::Music::Stop);
      break;
    case MenuChoice::Ranking:
      loop::ChangeScene(run.loop, loop::Scene::RankingView);
      base::PlayMusic(run.sound, base::Music::Stop);
      break;
    case MenuChoice::ExitGame:
      // The loop stops the music and ends; the ranking was saved when it last changed.
      run.loop.QuitRequested = true;
      break;
    default:
      break;
  }
  ApplyHeldPreset(run);
}

}  // namespace

void TitleScene(Run& run) {
  switch (run.loop.SceneStep) {
    case kStepEnter:
      EnterTitle(run);
      break;
    case kStepFadeIn:
      FadeInTitle(run);
      break;
    case kStepMenu:
      RunMenu(run);
      break;
    case kStepLeaving:
      DissolveTitle(run);
      break;
    case kStepAct:
      ActOnSelection(run);
      break;
    default:
      break;
  }
}

}  // namespace voq::front
