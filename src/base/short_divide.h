// Division as one multiplication by a reciprocal. The particles fade and
// dim their colours by divisors of 1..255 every frame, a thousand of them at a
// time, and a hardware division apiece cost more than the rest of their step;
// a stretched copy divides every band of its rows by one step.
#pragma once

#include <array>
#include <cstdint>

namespace voq::base {

inline constexpr int32_t kShortDivisorLimit = 256;  // divisors 1..255
inline constexpr int32_t kShortNumeratorLimit = 65536;
inline constexpr int32_t kShortReciprocalShift = 24;

// Entry d is 2^24 / d rounded up, 2^24 / d + e / d with 0 <= e < d. Times x
// it overshoots x / d by x * e / (d * 2^24), under 1 / d while x * e < 2^24,
// which x < 2^16 and e < 2^8 give; a quotient's fraction is at most
// (d - 1) / d, so the overshoot never reaches the next whole number and
// (x * entry) >> 24 is x / d exactly. The tests check every x and d.
constexpr std::array<uint32_t, kShortDivisorLimit> MakeShortReciprocals() {
  std::array<uint32_t, kShortDivisorLimit> table{};
  constexpr uint32_t kOne = uint32_t{1} << kShortReciprocalShift;
  for (uint32_t d = 1; d < table.size(); ++d)
    table[d] = (kOne + d - 1) / d;
  return table;
}
inline constexpr std::array<uint32_t, kShortDivisorLimit> kShortReciprocals =
    MakeShortReciprocals();

// x / d for 0 <= x < 65536 and 1 <= d <= 255.
inline uint32_t DivideShortUnsigned(uint32_t x, int32_t d) {
  const uint64_t product = uint64_t{x} * kShortReciprocals[static_cast<uint32_t>(d)];
  return static_cast<uint32_t>(product >> kShortReciprocalShift);
}

// m times the reciprocal of d, for 0 <= m <= 255 and 1 <= d <= 255: under
// 2^32, and times x the same product the reciprocal forms with x * m, so
// values that share m and d share this one multiplication.
inline uint64_t ShortScale(uint32_t m, int32_t d) {
  return uint64_t{m} * kShortReciprocals[static_cast<uint32_t>(d)];
}

// x times a scale, shifted down as the reciprocals are, truncating toward
// zero: the size is scaled and the sign put back. With ShortScale(m, d) it
// is x * m / d while |x| * m < 65536, as it is for |x| and m up to 255.
inline int32_t DivideScaled(int32_t x, uint64_t scale) {
  const uint32_t negative = x < 0 ? ~uint32_t{0} : 0;
  const uint32_t size = (static_cast<uint32_t>(x) ^ negative) - negative;
  const auto quotient = static_cast<uint32_t>((size * scale) >> kShortReciprocalShift);
  return static_cast<int32_t>((quotient ^ negative) - negative);
}

// x / d truncating toward zero, as C++ divides, for |x| < 65536 and
// 1 <= d <= 255.
inline int32_t DivideShort(int32_t x, int32_t d) {
  return DivideScaled(x, ShortScale(1, d));
}

// Many numerators over one divisor, each division one multiplication by a
// reciprocal made once: 2^40 / d rounded up, 2^40 / d + e / d with
// 0 <= e < d. Times n it overshoots n / d by n * e / (d * 2^40), under 1 / d
// while n * e < 2^40, which 0 <= n < 2^20 and 1 <= d <= 2^16 give, so the
// shifted product is n / d exactly. A divisor of 0 divides everything to 0.
class Divisor {
 public:
  explicit Divisor(int32_t d = 0)
      : reciprocal_(d > 0 ? ((uint64_t{1} << kShift) + static_cast<uint64_t>(d) - 1) /
                                static_cast<uint64_t>(d)
                          : 0) {}

  int32_t Divide(int32_t n) const {
    return static_cast<int32_t>((static_cast<uint64_t>(n) * reciprocal_) >> kShift);
  }

 private:
  static constexpr int kShift = 40;
  uint64_t reciprocal_;
};

}  // namespace voq::base
