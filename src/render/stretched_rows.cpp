#include "render/stretched_rows.h"

#include <algorithm>
#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#define VOQ_BYTE_SHUFFLE 1
#endif

namespace voq::render {
namespace {

// The block of stretched bytes whose source offsets are source[0 .. 15],
// taken from the 16 sheet bytes at the lowest of them on. The offsets rise
// pixel by pixel, so the lowest is the first byte's or, when the block starts
// inside a pixel whose source the next pixel repeats, that next pixel's first.
bool PlanBlock(const int32_t* source, int32_t intoPixel, int32_t& from,
               std::array<uint8_t, kPickBlockBytes>& pick) {
  from = std::min(source[0], source[kPixelBytes - intoPixel]);
  int32_t reach = 0;
  for (int32_t i = 0; i < kPickBlockBytes; ++i) {
    const int32_t at = source[i] - from;
    reach |= at;
    pick[static_cast<size_t>(i)] = static_cast<uint8_t>(at);
  }
  return static_cast<uint32_t>(reach) < kPickBlockBytes;
}

// The blocks that hold bytes [lo, hi) of the stretched row: the whole
// blocks First .. End - 1, and the tail if Tail.
struct BlockRange {
  int32_t First, End;
  bool Tail;
};

BlockRange BlocksCovering(const PickPlan& plan, int32_t lo, int32_t hi) {
  return {lo / kPickBlockBytes, std::min(plan.Whole, (hi + kPickBlockBytes - 1) / kPickBlockBytes),
          plan.Tail && hi > plan.Whole * kPickBlockBytes};
}

#if defined(VOQ_BYTE_SHUFFLE)
bool HasByteShuffle() {
  return __builtin_cpu_supports("ssse3");
}

[[gnu::target("ssse3")]] __m128i PickBlock(const uint8_t* sheetRow, const PickPlan& plan,
                                           int32_t block) {
  const auto k = static_cast<size_t>(block);
  const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sheetRow + plan.From[k]));
  const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.Pick[k].data()));
  return _mm_shuffle_epi8(window, order);
}

[[gnu::target("ssse3")]] __m128i AddToBlock(const uint8_t* at, __m128i picked) {
  return _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), picked);
}

[[gnu::target("ssse3")]] void StoreBlock(uint8_t* at, __m128i block) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), block);
}
#else
constexpr bool HasByteShuffle() {
  return false;
}
#endif

}  // namespace

bool PlanPicks(const int32_t* sourceOffset, int32_t columns, int32_t lo, int32_t hi,
               PickPlan& plan) {
  const int32_t bytes = columns * kPixelBytes;
  if (!HasByteShuffle() || bytes < kPickBlockBytes) return false;
  plan.Bytes = bytes;
  plan.Whole = bytes / kPickBlockBytes;
  plan.Tail = bytes % kPickBlockBytes != 0;
  const BlockRange blocks = BlocksCovering(plan, lo, hi);
  // The source offset of every stretched byte those blocks hold.
  int32_t source[kScreenRowBytes];
  const int32_t firstPixel = blocks.First * kPickBlockBytes / kPixelBytes;
  const int32_t endByte = blocks.Tail ? bytes : blocks.End * kPickBlockBytes;
  for (int32_t n = firstPixel; n * kPixelBytes < endByte; ++n) {
    for (int32_t b = 0; b < kPixelBytes; ++b)
      source[n * kPixelBytes + b] = sourceOffset[n] + b;
  }
  const auto plan1 = [&](int32_t block, int32_t start) {
    const auto entry = static_cast<size_t>(block);
    return PlanBlock(source + start, start % kPixelBytes, plan.From[entry], plan.Pick[entry]);
  };
  for (int32_t k = blocks.First; k < blocks.End; ++k) {
    if (!plan1(k, k * kPickBlockBytes)) return false;
  }
  return !blocks.Tail || plan1(plan.Whole, bytes - kPickBlockBytes);
}

#if defined(VOQ_BYTE_SHUFFLE)
// The row's blocks are picked once, then added to each screen row in turn.
[[gnu::target("ssse3")]] void AddPickedRows(uint8_t* dst, const uint8_t* sheetRow,
                                            const PickPlan& plan, int32_t lo, int32_t hi,
                                            int32_t rows) {
  const BlockRange blocks = BlocksCovering(plan, lo, hi);
  const int32_t tailAt = plan.Bytes - kPickBlockBytes;
  __m128i picked[kMostPickBlocks];
  for (int32_t k = blocks.First; k < blocks.End; ++k)
    picked[k] = PickBlock(sheetRow, plan, k);
  const __m128i tailPicked =
      blocks.Tail ? PickBlock(sheetRow, plan, plan.Whole) : _mm_setzero_si128();
  for (int32_t row = 0; row < rows; ++row, dst += kScreenRowBytes) {
    // The tail is summed before any block is stored, so over the overlap it
    // adds to the same bytes as the block before it and stores the same sums.
    const __m128i tailSum =
        blocks.Tail ? AddToBlock(dst + tailAt, tailPicked) : _mm_setzero_si128();
    for (int32_t k = blocks.First; k < blocks.End; ++k) {
      uint8_t* at = dst + static_cast<ptrdiff_t>(k) * kPickBlockBytes;
      StoreBlock(at, AddToBlock(at, picked[k]));
    }
    if (blocks.Tail) StoreBlock(dst + tailAt, tailSum);
  }
}
#else
// No shuffle to pick with: PlanPicks plans nothing, and this is never reached.
void AddPickedRows(uint8_t*, const uint8_t*, const PickPlan&, int32_t, int32_t, int32_t) {}
#endif

}  // namespace voq::render
