// The materials of the ships, each five shades from deep shadow to highlight,
// all leaning a little toward blue in the shadows so they sit together.
#pragma once

#include "assetgen/ship_canvas.h"

namespace voq::assetgen::palette {

inline constexpr Material kSteel{
    {{{34, 38, 52}, {66, 72, 90}, {108, 116, 132}, {156, 164, 178}, {214, 220, 228}}}};
inline constexpr Material kDarkSteel{
    {{{24, 26, 38}, {44, 48, 64}, {70, 76, 94}, {104, 112, 128}, {150, 158, 172}}}};
inline constexpr Material kGunmetal{
    {{{28, 28, 36}, {52, 54, 64}, {82, 86, 98}, {118, 124, 136}, {170, 176, 186}}}};
inline constexpr Material kWhiteHull{
    {{{84, 92, 118}, {142, 150, 174}, {196, 202, 218}, {230, 234, 244}, {255, 255, 255}}}};
inline constexpr Material kBluePanel{
    {{{14, 24, 70}, {24, 50, 130}, {40, 90, 190}, {84, 140, 232}, {170, 205, 255}}}};
inline constexpr Material kCanopyRed{
    {{{70, 10, 24}, {130, 20, 40}, {200, 40, 60}, {250, 100, 110}, {255, 200, 200}}}};
inline constexpr Material kCanopyTeal{
    {{{10, 50, 60}, {16, 96, 110}, {30, 160, 170}, {90, 220, 220}, {210, 255, 250}}}};
inline constexpr Material kFlesh{
    {{{86, 18, 48}, {146, 42, 84}, {202, 84, 124}, {236, 136, 166}, {255, 196, 212}}}};
inline constexpr Material kGum{
    {{{60, 10, 30}, {104, 20, 44}, {150, 34, 60}, {190, 60, 84}, {230, 120, 140}}}};
inline constexpr Material kBone{
    {{{110, 100, 86}, {170, 160, 140}, {218, 210, 190}, {242, 238, 224}, {255, 255, 246}}}};
inline constexpr Material kShell{
    {{{104, 90, 82}, {160, 146, 132}, {206, 194, 176}, {234, 226, 210}, {255, 252, 240}}}};
inline constexpr Material kShellBand{
    {{{110, 74, 70}, {168, 116, 104}, {214, 160, 140}, {238, 198, 178}, {255, 232, 216}}}};
inline constexpr Material kCamo{
    {{{26, 42, 22}, {46, 72, 36}, {72, 104, 50}, {106, 138, 70}, {156, 182, 108}}}};
inline constexpr Material kCamoDark{
    {{{18, 28, 18}, {32, 50, 28}, {50, 74, 38}, {74, 100, 52}, {116, 140, 82}}}};
inline constexpr Material kCamoSand{
    {{{58, 56, 30}, {92, 90, 52}, {128, 124, 76}, {162, 158, 104}, {204, 200, 150}}}};
inline constexpr Material kRust{
    {{{48, 22, 16}, {88, 40, 26}, {130, 64, 38}, {168, 98, 60}, {210, 150, 110}}}};
inline constexpr Material kBrass{
    {{{70, 50, 18}, {120, 88, 30}, {176, 134, 50}, {220, 182, 86}, {255, 236, 160}}}};

inline constexpr Rgb kCoreOrange{255, 150, 40};
inline constexpr Rgb kCoreCyan{60, 230, 255};
inline constexpr Rgb kLampRed{255, 60, 60};
inline constexpr Rgb kLampGreen{80, 255, 110};
inline constexpr Rgb kLampAmber{255, 200, 60};
inline constexpr Rgb kEngineBlue{90, 160, 255};

}  // namespace voq::assetgen::palette
