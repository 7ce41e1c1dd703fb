#include "shell/frame_changes.h"

#include <algorithm>
#include <cstring>

#include "render/render_state.h"

namespace voq::shell {

namespace {

// The first byte at which a and b differ; they differ somewhere.
size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t count) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    if (std::memcmp(a + i, b + i, 8) != 0) break;
  }
  while (a[i] == b[i])
    ++i;
  return i;
}

// One past the last byte at which a and b differ; they differ somewhere.
size_t EndOfDifference(const uint8_t* a, const uint8_t* b, size_t count) {
  size_t end = count;
  for (; end >= 8; end -= 8) {
    if (std::memcmp(a + end - 8, b + end - 8, 8) != 0) break;
  }
  while (a[end - 1] == b[end - 1])
    --end;
  return end;
}

int64_t Area(const FrameRect& rect) {
  return int64_t{rect.W} * rect.H;
}

// With one band too many, joins the neighbouring pair whose box adds the
// least unchanged area.
void MergeCheapestPair(std::array<FrameRect, kMaxChangedRects + 1>& bands, size_t& count) {
  size_t best = 0;
  int64_t bestCost = INT64_MAX;
  for (size_t i = 0; i + 1 < count; ++i) {
    const int64_t cost =
        Area(UniteRects(bands[i], bands[i + 1])) - Area(bands[i]) - Area(bands[i + 1]);
    if (cost < bestCost) {
      bestCost = cost;
      best = i;
    }
  }
  bands[best] = UniteRects(bands[best], bands[best + 1]);
  std::copy(bands.begin() + static_cast<ptrdiff_t>(best) + 2,
            bands.begin() + static_cast<ptrdiff_t>(count),
            bands.begin() + static_cast<ptrdiff_t>(best) + 1);
  --count;
}

}  // namespace

void FindFrameChanges(const uint8_t* frame, uint8_t* shown, FrameChanges& changes) {
  constexpr size_t kRowBytes = render::kScreenRowBytes;
  std::array<FrameRect, kMaxChangedRects + 1> bands;
  size_t count = 0;
  for (int32_t y = 0; y < render::kScreenHeight; ++y) {
    const uint8_t* now = frame + static_cast<size_t>(y) * kRowBytes;
    uint8_t* before = shown + static_cast<size_t>(y) * kRowBytes;
    if (std::memcmp(now, before, kRowBytes) == 0) continue;
    const int32_t left = static_cast<int32_t>(FirstDifference(now, before, kRowBytes) / 3);
    const int32_t right = static_cast<int32_t>((EndOfDifference(now, before, kRowBytes) + 2) / 3);
    std::memcpy(before + left * 3, now + left * 3, static_cast<size_t>(right - left) * 3);
    const FrameRect span{left, y, right - left, 1};
    // A row right below the last band widens it; any other starts a band.
    if (count > 0 && bands[count - 1].Y + bands[count - 1].H == y) {
      bands[count - 1] = UniteRects(bands[count - 1], span);
      continue;
    }
    bands[count++] = span;
    if (count > kMaxChangedRects) MergeCheapestPair(bands, count);
  }
  std::copy_n(bands.begin(), count, changes.Rects.begin());
  changes.Count = count;
}

}  // namespace voq::shell
