#include "sdl/screenshot.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "files/png_writer.h"
#include "files/quoted_field.h"
#include "files/user_dirs.h"
#include "window/client_area.h"

namespace voq::sdl {

namespace {

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + '/' + name;
}

// voq-YYYYMMDD-HHMMSS.png; a second shot in the same second gets -2, -3, ...
// rather than replacing the first.
std::string NewScreenshotName(const std::string& dir) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "voq-%Y%m%d-%H%M%S", &local);
  std::string name = std::string(stamp) + ".png";
  std::error_code ec;
  for (int32_t n = 2; std::filesystem::exists(JoinPath(dir, name), ec); ++n) {
    name = std::string(stamp) + "-" + std::to_string(n) + ".png";
  }
  return name;
}

}  // namespace

std::string SaveScreenshot(const render::RenderState& r, const std::string& folder,
                           window::WindowPicture& picture, std::string& error) {
  window::ComposeWindowPicture(r.BackBuffer.data(), picture);
  if (!files::MakeUserDir(folder, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return {};
  }
  const std::string name = NewScreenshotName(folder);
  const std::string path = JoinPath(folder, name);
  if (!files::WritePng(path, picture.data(), window::kClientWidth, window::kClientHeight, error)) {
    std::fprintf(stderr, "voq: could not save the screenshot (%s)\n", error.c_str());
    return {};
  }
  std::fprintf(stderr, "voq: screenshot saved as %s\n", files::ShowFileName(path).c_str());
  return name;
}

}  // namespace voq::sdl
