#include "files/png_writer.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/output_file.h"
#include "files/quoted_field.h"

namespace voq::files {

namespace {

// What libpng said when it gave up, kept for our own error line instead of
// the line libpng would print on stderr by itself.
struct PngProblem {
  std::array<char, 128> Message{};
};

[[noreturn]] void TakePngError(png_structp png, png_const_charp message) {
  auto* problem = static_cast<PngProblem*>(png_get_error_ptr(png));
  std::snprintf(problem->Message.data(), problem->Message.size(), "%s", message);
  png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// libpng reports errors by longjmp; this function holds no C++ object whose
// destructor a jump could skip.
bool EncodePng(std::FILE* file, const uint8_t* rgb, int32_t width, int32_t height,
               PngProblem& problem) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &problem, TakePngError, IgnorePngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(width) * 3;
  for (int32_t y = 0; y < height; ++y) {
    png_write_row(png, rgb + static_cast<size_t>(y) * stride);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint8_t* rgb, int32_t width, int32_t height,
              std::string& error) {
  if (rgb == nullptr || width <= 0 || height <= 0) {
    error = "voq: " + ShowFileName(path) + ": no picture to write";
    return false;
  }
  OutputFile out;
  if (!out.Open(path, error)) return false;
  errno = 0;
  PngProblem problem;
  if (!EncodePng(out.Stream(), rgb, width, height, problem)) {
    const int reason = errno;
    out.Discard();  // no half-written picture of ours is left behind
    const std::string said(problem.Message.data());
    error = "voq: " + ShowFileName(path) + ": " +
            (reason != 0     ? std::string(std::strerror(reason))
             : !said.empty() ? EscapeField(said, kQuotedFieldMax * 2)
                             : std::string("could not be written"));
    return false;
  }
  return out.Close(error);
}

}  // namespace voq::files
