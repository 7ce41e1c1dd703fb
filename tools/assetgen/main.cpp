// voq_assetgen: draws the sprite sheet, synthesises the sound effects and
// composes the music, all from code, the same bytes on every run.
//
//   voq_assetgen --embed OUT.cpp          the C++ source the game embeds
//   voq_assetgen --write-dir DIR          the files: sprites.bmp, <name>.wav (DIR is made)
//   voq_assetgen --contact-sheet OUT.png  the sheet upright, enlarged, labelled
//   voq_assetgen --icons DIR              the desktop icon: DIR/<size>x<size>/apps/*.png
//
// Options combine; at least one is needed.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "assetgen/bmp_writer.h"
#include "assetgen/contact_sheet.h"
#include "assetgen/embed.h"
#include "assetgen/icons.h"
#include "assetgen/music.h"
#include "assetgen/png_writer.h"
#include "assetgen/sheet.h"
#include "assetgen/sound_effects.h"
#include "assetgen/wave_writer.h"
#include "assetgen/window_art.h"
#include "assetgen/window_font.h"

namespace {

using namespace voq::assetgen;

constexpr const char* kMusicNames[] = {"MUSICBOSSDEF", "MUSICTITLE", "MUSICRANKING"};

struct Options {
  std::string Embed, WriteDir, ContactSheet, Icons;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--embed") == 0 && hasValue) {
      o.Embed = argv[++i];
    } else if (std::strcmp(argv[i], "--write-dir") == 0 && hasValue) {
      o.WriteDir = argv[++i];
    } else if (std::strcmp(argv[i], "--contact-sheet") == 0 && hasValue) {
      o.ContactSheet = argv[++i];
    } else if (std::strcmp(argv[i], "--icons") == 0 && hasValue) {
      o.Icons = argv[++i];
    } else {
      return false;
    }
  }
  return !o.Embed.empty() || !o.WriteDir.empty() || !o.ContactSheet.empty() || !o.Icons.empty();
}

bool Write(const std::string& path, const Bytes& bytes) {
  if (WriteFile(path, bytes)) return true;
  std::fprintf(stderr, "voq_assetgen: cannot write %s\n", path.c_str());
  return false;
}

AssetSet MakeAssets(const Image& sheet) {
  AssetSet a;
  a.SheetPixels = SheetPixelBytes(sheet);
  for (int i = 0; i < kSoundEffectCount; ++i) {
    a.Effects[static_cast<size_t>(i)] = EncodeWave(MakeSoundEffect(i));
  }
  a.Music = {EncodeWave(MakeBossMusic()), EncodeWave(MakeTitleMusic()),
             EncodeWave(MakeRankingMusic())};
  a.Cursor = DrawCursor();
  a.Icon = DrawWindowIcon(sheet);
  a.WindowFont = DrawWindowFont();
  return a;
}

bool WriteFiles(const std::string& dir, const Image& sheet, const AssetSet& a) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "voq_assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return false;
  }
  bool ok = Write(dir + "/sprites.bmp", EncodeBmp(a.SheetPixels, sheet.Width(), sheet.Height()));
  for (int i = 0; i < kSoundEffectCount; ++i) {
    ok &=
        Write(dir + "/" + kSoundEffectLayouts[i].Name + ".wav", a.Effects[static_cast<size_t>(i)]);
  }
  for (size_t i = 0; i < a.Music.size(); ++i) {
    ok &= Write(dir + "/" + kMusicNames[i] + ".wav", a.Music[i]);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: voq_assetgen [--embed OUT.cpp] [--write-dir DIR] "
                 "[--contact-sheet OUT.png] [--icons DIR]\n");
    return 2;
  }
  const Image sheet = BuildSpriteSheet();
  if (!o.ContactSheet.empty() && !Write(o.ContactSheet, EncodePng(DrawContactSheet(sheet)))) {
    return 1;
  }
  if (!o.Icons.empty() && !WriteIcons(o.Icons, sheet)) return 1;
  if (o.Embed.empty() && o.WriteDir.empty()) return 0;
  const AssetSet assets = MakeAssets(sheet);
  if (!o.WriteDir.empty() && !WriteFiles(o.WriteDir, sheet, assets)) return 1;
  if (!o.Embed.empty() && !WriteEmbeddedSource(o.Embed, assets)) {
    std::fprintf(stderr, "voq_assetgen: cannot write %s\n", o.Embed.c_str());
    return 1;
  }
  return 0;
}
