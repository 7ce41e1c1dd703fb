/*
 * Checks text building in a fixed-size TextBuffer: the tests clear it, append to its end and read
 * the result back through View. PadNumber takes the length of its pad as the field width, while
 * AppendText and AppendNumber add their text at its natural length until the buffer is full.
 */
#include "render/pad_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace voq::render {
namespace {

TEST(PadNumber, KeepsTheLastCharactersOfPadFollowedByTheNumber) {
  struct Case {
    const char* pad;
    int32_t value;
    const char* expected;
  };
  const Case cases[] = {
      {"000000000", 1234, "000001234"},
      {"        ", 80, "      80"},
      {"     ", -12, "  -12"},
      {"000000000", 1234567890, "234567890"},  // more digits than pad: the last ones
      {"000", 0, "000"},
      {"abcde", 12, "cde12"},  // the end of the pad fills the field
      {"00", -5, "-5"},
      {"00", -15, "15"},
      {"000000000000", INT_MIN, "0-2147483648"},
      {"", 42, ""},
  };
  for (const Case& c : cases) {
    TextBuffer out;
    ClearText(out);
    // The result is pad plus number, cut from the left to the pad's length: "00" and -15 make
    // "00-15", whose last two characters are "15", so the sign is lost.
    PadNumber(out, c.pad, c.value);
    EXPECT_EQ(out.View(), c.expected) << c.pad << " " << c.value;
  }
}

TEST(TextBuffer, BuildsTextsInPlace) {
  TextBuffer out;
  ClearText(out);
  AppendText(out, "sc ");
  PadNumber(out, "000000000", 1234);
  AppendText(out, "0");
  EXPECT_EQ(out.View(), "sc 0000012340");

  ClearText(out);
  AppendText(out, "COMBO:");
  AppendNumber(out, 0);
  AppendNumber(out, -7);
  AppendNumber(out, INT_MAX);
  AppendNumber(out, INT_MIN);
  EXPECT_EQ(out.View(), "COMBO:0-72147483647-2147483648");
}

TEST(TextBuffer, KeepsWhatFitsWhenFull) {
  TextBuffer out;
  ClearText(out);
  const std::string sixty(60, 'x');
  AppendText(out, sixty);
  // Only 4 of the 64 places are left, so the number loses its last digits here, not its first as
  // in PadNumber.
  AppendNumber(out, 123456);
  EXPECT_EQ(out.Length, TextBuffer::kCapacity);
  EXPECT_EQ(out.View(), sixty + "1234");
  AppendText(out, "more");
  EXPECT_EQ(out.Length, TextBuffer::kCapacity);
}

}  // namespace
}  // namespace voq::render
