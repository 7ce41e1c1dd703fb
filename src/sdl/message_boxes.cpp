#include "sdl/message_boxes.h"

#include <cstdio>

#include "sdl/window.h"

namespace voq::sdl {

namespace {

// The ranking messages break lines with a lone CR; message boxes want LF.
std::string ToMessageBoxText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out.push_back(text[i]);
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      out.push_back('\n');
    }
  }
  return out;
}

}  // namespace

void ShowMessageBox(SDL_Window* parent, std::string_view text) {
  const std::string boxText = ToMessageBoxText(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kWindowTitle, boxText.c_str(), parent) !=
      0) {
    std::fprintf(stderr, "voq: %s\n", boxText.c_str());
  }
}

bool PendingMessages::Keep(std::string_view text) {
  if (texts_.size() >= kMaxPending) return false;
  texts_.emplace_back(text);
  return true;
}

void PendingMessages::ShowAll(SDL_Window* parent) {
  for (const std::string& text : texts_)
    ShowMessageBox(parent, text);
  texts_.clear();
}

}  // namespace voq::sdl
