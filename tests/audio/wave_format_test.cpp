/*
 * Builds WAVE files byte by byte in memory and checks what ParseWave reads from them and which
 * ones it refuses. Small helpers append little-endian numbers and four-letter ids, the chunk
 * helpers are built on these, and Riff adds the file header last because it needs the total size
 * of the chunks. The refused files sit in one table that feeds a single parameterised test. The
 * last test hands the parser a callback instead of a buffer.
 */
#include "audio/wave_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace voq::audio {
namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutId(Bytes& b, const char* id) {
  b.insert(b.end(), id, id + 4);
}

// The defaults are 8-bit mono PCM at 8000 Hz. Tests fill the fields by position, so {16, 1, 2,
// 8000, 4, 16} is 16-bit stereo with four bytes a frame, and a shorter list keeps the remaining
// defaults.
struct Fmt {
  uint32_t Size = 16;
  uint16_t Tag = 1, Channels = 1;
  uint32_t Rate = 8000;
  uint16_t Align = 1, Bits = 8;
};

void PutFmt(Bytes& b, const Fmt& f) {
  PutId(b, "fmt ");
  // Only a claim: the body that follows is 16 bytes whatever Size says, so a test can make the
  // chunk lie about its length.
  Put32(b, f.Size);
  Put16(b, f.Tag);
  Put16(b, f.Channels);
  Put32(b, f.Rate);
  Put32(b, f.Rate * f.Align);
  Put16(b, f.Align);
  Put16(b, f.Bits);
}

// The declared and present counts are separate so that the header can promise more samples than
// follow. The fill value 128 is silence in unsigned 8-bit samples.
void PutData(Bytes& b, uint32_t declared, size_t present) {
  PutId(b, "data");
  Put32(b, declared);
  b.insert(b.end(), present, uint8_t{128});
}

Bytes Riff(const Bytes& chunks) {
  Bytes b;
  PutId(b, "RIFF");
  // Counts the WAVE id and the chunks but not the eight bytes before them: for GoodWave() 4 + 24 +
  // 108 = 136, in a file of 144.
  Put32(b, static_cast<uint32_t>(4 + chunks.size()));
  PutId(b, "WAVE");
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

Bytes GoodWave(const Fmt& f = {}, uint32_t samples = 100) {
  Bytes c;
  PutFmt(c, f);
  PutData(c, samples, samples);
  return Riff(c);
}

TEST(ParseWave, ReadsTheFormatAndWhereTheSamplesAre) {
  WaveFormat w;
  const Bytes file = GoodWave({16, 1, 2, 11025, 2, 8}, 500);
  ASSERT_TRUE(ParseWave(file.data(), file.size(), w));
  EXPECT_EQ(w.FormatTag, kWaveFormatPcm);
  EXPECT_EQ(w.Channels, 2);
  EXPECT_EQ(w.Rate, 11025u);
  EXPECT_EQ(w.BitsPerSample, 8);
  // 12 bytes of file header, 24 of format chunk and 8 of data chunk header.
  EXPECT_EQ(w.DataOffset, 44u);
  EXPECT_EQ(w.DataBytes, 500u);
}

TEST(ParseWave, SkipsOtherChunksIncludingOddSizedOnesWithTheirPadByte) {
  Bytes c;
  PutId(c, "LIST");
  // The size leaves out the pad byte, so a parser that stepped three bytes instead of four would
  // miss the format chunk's id.
  Put32(c, 3);
  c.insert(c.end(), {'a', 'b', 'c', 0});  // three bytes and the pad
  PutFmt(c, {});
  PutData(c, 10, 10);
  PutId(c, "smpl");
  Put32(c, 4);
  Put32(c, 0);
  WaveFormat w;
  const Bytes file = Riff(c);
  ASSERT_TRUE(ParseWave(file.data(), file.size(), w));
  EXPECT_EQ(w.DataBytes, 10u);
}

TEST(ParseWave, ACutShortFileKeepsTheSamplesItHas) {
  Bytes c;
  PutFmt(c, {});
  PutData(c, 1000000, 64);
  const Bytes file = Riff(c);
  WaveFormat w;
  ASSERT_TRUE(ParseWave(file.data(), file.size(), w));
  EXPECT_EQ(w.DeclaredDataBytes, 1000000u);
  EXPECT_EQ(w.DataBytes, 64u);
}

// Name becomes the last part of the test's name, so it has to be unique and made of letters and
// digits.
struct BadCase {
  const char* Name;
  Bytes File;
};

Bytes Cut(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

Bytes RandomBytes(size_t n) {
  Bytes b(n);
  uint32_t s = 12345;
  for (uint8_t& v : b) {
    s = s * 1103515245u + 12345u;
    v = static_cast<uint8_t>(s >> 16);
  }
  return b;
}

Bytes WithChunks(auto&& add) {
  Bytes c;
  add(c);
  return Riff(c);
}

class RejectsUnplayable : public ::testing::TestWithParam<BadCase> {};

TEST_P(RejectsUnplayable, File) {
  const Bytes& f = GetParam().File;
  WaveFormat w;
  EXPECT_FALSE(ParseWave(f.data(), f.size(), w));
}

INSTANTIATE_TEST_SUITE_P(
    ParseWave, RejectsUnplayable,
    ::testing::Values(BadCase{"Empty", {}}, BadCase{"RandomBytes", RandomBytes(4096)},
                      BadCase{"HeaderCutShort", Cut(GoodWave(), 30)},
                      BadCase{"NotWave",
                              [] {
                                Bytes b = GoodWave();
                                // Byte 8 is the first letter of the WAVE id, after the RIFF id and
                                // the size.
                                b[8] = 'A';
                                return b;
                              }()},
                      BadCase{"AbsurdFormatChunkSize",
                              WithChunks([](Bytes& c) { PutFmt(c, {0xFFFFFFF0u}); })},
                      BadCase{"NoChannels", GoodWave({16, 1, 0, 8000, 1, 8})},
                      BadCase{"ZeroRate", GoodWave({16, 1, 1, 0, 1, 8})},
                      BadCase{"ZeroBlockAlign", GoodWave({16, 1, 1, 8000, 0, 8})},
                      BadCase{"AbsurdBits", GoodWave({16, 1, 1, 8000, 1, 4000})},
                      BadCase{"DataBeforeFormat", WithChunks([](Bytes& c) {
                                PutData(c, 10, 10);
                                PutFmt(c, {});
                              })},
                      BadCase{"NoData", WithChunks([](Bytes& c) { PutFmt(c, {}); })},
                      BadCase{"EmptyData", WithChunks([](Bytes& c) {
                                PutFmt(c, {});
                                PutData(c, 0, 0);
                              })},
                      BadCase{"LessThanOneFrame", WithChunks([](Bytes& c) {
                                // Two 16-bit channels take four bytes a frame, so the three bytes
                                // of data cannot fill one.
                                PutFmt(c, {16, 1, 2, 8000, 4, 16});
                                PutData(c, 3, 3);
                              })},
                      BadCase{"ChunkAfterDataRunsPastTheEnd", WithChunks([](Bytes& c) {
                                PutFmt(c, {});
                                PutData(c, 10, 10);
                                PutId(c, "smpl");
                                // Unlike samples that are cut short, which are kept, a later chunk
                                // that claims more than the file holds makes the whole file
                                // unplayable.
                                Put32(c, 0x7FFFFFFFu);
                              })},
                      BadCase{"AFloodOfEmptyChunks", WithChunks([](Bytes& c) {
                                PutFmt(c, {});
                                // Each chunk is well formed, but the data lies behind 40000 bytes
                                // of them; the parser is expected to give up rather than walk that
                                // far.
                                for (int i = 0; i < 5000; ++i) {
                                  PutId(c, "junk");
                                  Put32(c, 0);
                                }
                                PutData(c, 10, 10);
                              })}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.Name; });

TEST(ParseWave, ReadsThroughTheReaderItIsGiven) {
  const Bytes file = GoodWave();
  int reads = 0;
  const WaveReader read = [&](uint64_t offset, uint8_t* out, size_t n) -> size_t {
    ++reads;
    // Tested first because the unsigned subtraction below would wrap for an offset past the end.
    if (offset >= file.size()) return 0;
    const size_t count = std::min<size_t>(n, file.size() - offset);
    std::copy_n(file.begin() + static_cast<ptrdiff_t>(offset), count, out);
    return count;
  };
  WaveFormat w;
  EXPECT_TRUE(ParseWave(file.size(), read, w));
  EXPECT_GT(reads, 0);
  // A reader that fails part-way leaves the file unplayable.
  const WaveReader failing = [](uint64_t, uint8_t*, size_t) -> size_t { return 0; };
  EXPECT_FALSE(ParseWave(file.size(), failing, w));
}

}  // namespace
}  // namespace voq::audio
