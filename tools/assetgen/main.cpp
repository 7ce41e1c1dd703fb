// Provisional asset generator: a sheet of plain coloured boxes and silent
// waves of the right formats, until the real art and sound are generated.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "render/sprite_rects.h"

namespace {

struct Wave {
  const char* Name;
  int Channels;
  int Rate;
  int Bytes;
};

constexpr Wave kEffects[] = {
    {"Shot", 1, 8000, 2081},      {"ShotHit", 1, 8000, 1302},       {"HEB", 1, 8000, 13556},
    {"HEBHit", 1, 8000, 13980},   {"HitShiled", 1, 8000, 6503},     {"Destroy1", 1, 8000, 7546},
    {"Destroy2", 1, 8000, 2583},  {"Destroy3", 1, 11025, 12224},    {"Destroy4", 1, 8000, 8453},
    {"Destroy5", 2, 8000, 30372}, {"DestroyBoss", 2, 11025, 50440},
};
constexpr Wave kMusic[] = {{"MUSICBOSSDEF", 1, 8000, 319181},
                           {"MUSICTITLE", 2, 8000, 97230},
                           {"MUSICRANKING", 1, 8000, 13700}};

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i)
    v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 2; ++i)
    v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

std::vector<uint8_t> SilentWave(const Wave& w) {
  std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
  Put32(v, 36 + static_cast<uint32_t>(w.Bytes));
  for (char c : std::string("WAVEfmt "))
    v.push_back(static_cast<uint8_t>(c));
  Put32(v, 16);
  Put16(v, 1);
  Put16(v, static_cast<uint32_t>(w.Channels));
  Put32(v, static_cast<uint32_t>(w.Rate));
  Put32(v, static_cast<uint32_t>(w.Rate * w.Channels));
  Put16(v, static_cast<uint32_t>(w.Channels));
  Put16(v, 8);
  for (char c : std::string("data"))
    v.push_back(static_cast<uint8_t>(c));
  Put32(v, static_cast<uint32_t>(w.Bytes));
  v.insert(v.end(), static_cast<size_t>(w.Bytes), uint8_t{128});
  return v;
}

std::vector<uint8_t> BoxSheet() {
  std::vector<uint8_t> sheet(256 * 256 * 3, 0);
  for (int id = 1; id < voq::render::kSpriteRectCount; ++id) {
    const auto& r = voq::render::SpriteRects[static_cast<size_t>(id)];
    for (int y = r.Y + 1; y < r.Y + r.H - 1; ++y) {
      for (int x = r.X + 1; x < r.X + r.W - 1; ++x) {
        uint8_t* p = &sheet[static_cast<size_t>((y * 256 + x) * 3)];
        p[0] = static_cast<uint8_t>(60 + id * 3);
        p[1] = static_cast<uint8_t>(200 - id * 2);
        p[2] = static_cast<uint8_t>(100 + id);
      }
    }
  }
  return sheet;
}

void WriteArray(FILE* f, const char* name, const std::vector<uint8_t>& data) {
  std::fprintf(f, "const uint8_t %s[%zu] = {", name, data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    if (i % 32 == 0) std::fprintf(f, "\n");
    std::fprintf(f, "%u,", data[i]);
  }
  std::fprintf(f, "\n};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--embed") {
    std::fprintf(stderr, "usage: voq_assetgen --embed OUT.cpp\n");
    return 2;
  }
  FILE* f = std::fopen(argv[2], "w");
  if (f == nullptr) return 1;
  std::fprintf(f, "#include \"shell/assets.h\"\nnamespace voq::assets {\nnamespace {\n");
  WriteArray(f, "kSheet", BoxSheet());
  for (size_t i = 0; i < std::size(kEffects); ++i) {
    WriteArray(f, ("kSfx" + std::to_string(i)).c_str(), SilentWave(kEffects[i]));
  }
  for (size_t i = 0; i < std::size(kMusic); ++i) {
    WriteArray(f, ("kMusic" + std::to_string(i)).c_str(), SilentWave(kMusic[i]));
  }
  std::fprintf(f, "}  // namespace\n");
  std::fprintf(f, "Blob SpriteSheetPixels() { return {kSheet, sizeof kSheet}; }\n");
  std::fprintf(f, "Blob SoundEffectWave(int32_t i) {\n  switch (i) {\n");
  for (size_t i = 0; i < std::size(kEffects); ++i) {
    std::fprintf(f, "    case %zu: return {kSfx%zu, sizeof kSfx%zu};\n", i, i, i);
  }
  std::fprintf(f, "    default: return {nullptr, 0};\n  }\n}\n");
  std::fprintf(f,
               "Blob BuiltinMusicWave(shell::BuiltinMusic m) {\n  switch (m) {\n"
               "    case shell::BuiltinMusic::BossDefault: return {kMusic0, sizeof kMusic0};\n"
               "    case shell::BuiltinMusic::Title: return {kMusic1, sizeof kMusic1};\n"
               "    case shell::BuiltinMusic::Ranking: break;\n  }\n"
               "  return {kMusic2, sizeof kMusic2};\n}\n");
  // Interim pointer and icon: a white arrow, a navy square.
  std::fprintf(f,
               "namespace {\nuint8_t gCursor[16 * 16 * 4];\nuint8_t gIcon[64 * 64 * 4];\n}\n"
               "RgbaImage CursorImage() {\n  for (int y = 0; y < 16; ++y)\n"
               "    for (int x = 0; x < 16; ++x) {\n"
               "      bool on = (y < 8 && x >= 7 - y && x <= 8 + y) || (x >= 6 && x <= 9);\n"
               "      uint8_t* p = &gCursor[(y * 16 + x) * 4];\n"
               "      p[0] = p[1] = p[2] = 255; p[3] = on ? 255 : 0;\n    }\n"
               "  return {gCursor, 16, 16, 7, 0};\n}\n"
               "RgbaImage WindowIcon() {\n  for (int i = 0; i < 64 * 64; ++i) {\n"
               "    gIcon[i * 4 + 2] = 128; gIcon[i * 4 + 3] = 255;\n  }\n"
               "  return {gIcon, 64, 64, 0, 0};\n}\n");
  std::fprintf(f, "}  // namespace voq::assets\n");
  return std::fclose(f) == 0 ? 0 : 1;
}
