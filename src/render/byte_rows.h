// Rules applied to every byte of a picture row, in the widest vector blocks
// the row holds. The blitters' hot loops are built on these; a rule is
// written once, as a generic lambda over the compiler's own vector types,
// and works the same on blocks of 64, 32, 16, 8 or 1 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The functions that take this are built once per vector width, the widest
// the processor has being taken at load time (x86-64 with an ELF loader;
// elsewhere the one plain build).
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define VOQ_WIDEST_VECTORS __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define VOQ_WIDEST_VECTORS
#endif

namespace voq::render {

template <int kSize>
struct ByteBlockOf {
  typedef uint8_t Type __attribute__((vector_size(kSize)));
};
template <int kSize>
using ByteBlock = typename ByteBlockOf<kSize>::Type;

template <int kSize>
[[gnu::always_inline]] inline void LoadBlock(ByteBlock<kSize>& block, const uint8_t* at) {
  std::memcpy(&block, at, kSize);
}

template <int kSize>
[[gnu::always_inline]] inline void StoreBlock(uint8_t* at, const ByteBlock<kSize>& block) {
  std::memcpy(at, &block, kSize);
}

// rule(d, s, a) turns the destination block d into its new value from the
// blocks s and a at the same offset of src and aux. A row that is not a whole
// number of blocks ends with a block that overlaps the one before it; that
// block is read before anything of the row is written, so it works from the
// same bytes as its neighbour and writes the same values over the overlap,
// and no read waits on a store. bytes >= kSize.
template <int kSize, typename Rule>
[[gnu::always_inline]] inline void ApplyInBlocks(uint8_t* dst, const uint8_t* src,
                                                 const uint8_t* aux, int32_t bytes, Rule rule) {
  const int32_t last = bytes - kSize;
  ByteBlock<kSize> lastD, d, s, a;
  LoadBlock<kSize>(lastD, dst + last);
  LoadBlock<kSize>(s, src + last);
  LoadBlock<kSize>(a, aux + last);
  rule(lastD, s, a);
  for (int32_t i = 0; i < last; i += kSize) {
    LoadBlock<kSize>(d, dst + i);
    LoadBlock<kSize>(s, src + i);
    LoadBlock<kSize>(a, aux + i);
    rule(d, s, a);
    StoreBlock<kSize>(dst + i, d);
  }
  StoreBlock<kSize>(dst + last, lastD);
}

// The rule over `rows` rows of `bytes` bytes: dst steps by dstStride, src
// and aux by their own strides (0 repeats one row, such as a colour).
template <typename Rule>
[[gnu::always_inline]] inline void ApplyToRows(uint8_t* dst, ptrdiff_t dstStride,
                                               const uint8_t* src, ptrdiff_t srcStride,
                                               const uint8_t* aux, ptrdiff_t auxStride,
                                               int32_t bytes, int32_t rows, Rule rule) {
  const auto each = [&](auto blockRule) {
    for (int32_t row = 0; row < rows; ++row) {
      blockRule(dst, src, aux);
      dst += dstStride;
      src += srcStride;
      aux += auxStride;
    }
  };
  // Below two 64-byte blocks a row goes in 32-byte ones: two overlapping 64s
  // would move 128 bytes for a 96-byte sprite row, three 32s move 96.
  if (bytes >= 128) {
    each([&](uint8_t* d, const uint8_t* s, const uint8_t* a) {
      ApplyInBlocks<64>(d, s, a, bytes, rule);
    });
  } else if (bytes >= 32) {
    each([&](uint8_t* d, const uint8_t* s, const uint8_t* a) {
      ApplyInBlocks<32>(d, s, a, bytes, rule);
    });
  } else if (bytes >= 16) {
    each([&](uint8_t* d, const uint8_t* s, const uint8_t* a) {
      ApplyInBlocks<16>(d, s, a, bytes, rule);
    });
  } else if (bytes >= 8) {
    each([&](uint8_t* d, const uint8_t* s, const uint8_t* a) {
      ApplyInBlocks<8>(d, s, a, bytes, rule);
    });
  } else if (bytes > 0) {
    each([&](uint8_t* d, const uint8_t* s, const uint8_t* a) {
      for (int32_t i = 0; i < bytes; ++i)
        ApplyInBlocks<1>(d + i, s + i, a + i, 1, rule);
    });
  }
}

// The byte rules themselves, for any block.

// d := min(255, d + s): what is added is cut to the room left above d.
template <typename Block>
[[gnu::always_inline]] inline void AddSaturatedTo(Block& d, const Block& s) {
  const Block room = ~d;
  d += s < room ? s : room;
}

// d := max(0, d - s).
template <typename Block>
[[gnu::always_inline]] inline void SubtractSaturatedFrom(Block& d, const Block& s) {
  d -= s < d ? s : d;
}

}  // namespace voq::render
