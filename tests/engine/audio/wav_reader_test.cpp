// Our WAV reader on files built byte by byte: every sample encoding in mono and stereo, a data
// chunk that claims more than the file holds, and headers it must refuse.
#include "engine/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"

namespace {

using Engine::Audio::WavReader;
using AudioTest::Encoding;

struct EncodingCase {
  const char* name;
  Encoding encoding;
  int channels;
  float tolerance;  // two quantisation steps: writers scale by 2^(n-1) - 1, readers divide by 2^(n-1)
};

class WavEncodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(WavEncodings, SamplesComeBackAsWritten) {
  const EncodingCase& c = GetParam();
  std::vector<float> samples = AudioTest::Sine(300, c.channels, 22050, 440.0, 0.9);
  if (c.channels == 2) {
    for (std::size_t i = 1; i < samples.size(); i += 2) samples[i] = -samples[i] * 0.5f;  // tell the sides apart
  }
  const Engine::Bytes bytes = AudioTest::MakeWav(samples, c.channels, 22050, c.encoding);
  const auto parsed = WavReader::Parse(bytes);
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  EXPECT_EQ(parsed.info.format, (Engine::Audio::AudioFormat{22050, c.channels}));
  ASSERT_EQ(parsed.info.frames, 300);
  EXPECT_FALSE(parsed.info.truncated);
  std::vector<float> read(samples.size());
  // From the middle too: the offset of a frame must count every channel's bytes.
  WavReader::Convert(parsed.info, bytes, 0, 100, read.data());
  WavReader::Convert(parsed.info, bytes, 100, 200, read.data() + 100 * c.channels);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    ASSERT_NEAR(read[i], samples[i], c.tolerance) << "sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllEncodings, WavEncodings,
    testing::Values(EncodingCase{"U8Mono", Encoding::U8, 1, 2.0f / 128}, EncodingCase{"U8Stereo", Encoding::U8, 2, 2.0f / 128},
                    EncodingCase{"S16Mono", Encoding::S16, 1, 2.0f / 32768}, EncodingCase{"S16Stereo", Encoding::S16, 2, 2.0f / 32768},
                    EncodingCase{"S24Stereo", Encoding::S24, 2, 2.0f / 8388608}, EncodingCase{"S32Mono", Encoding::S32, 1, 1e-6f},
                    EncodingCase{"F32Stereo", Encoding::F32, 2, 0.0f}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(WavReader, DataClaimingMoreThanTheFileHoldsIsCutToWholeFrames) {
  const std::vector<float> samples = AudioTest::Sine(1000, 2, 48000, 300.0);
  Engine::Bytes bytes = AudioTest::MakeWav(samples, 2, 48000, Encoding::S16, 100000);
  bytes.pop_back();  // half a sample of the last frame is missing as well
  const auto parsed = WavReader::Parse(bytes);
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  EXPECT_TRUE(parsed.info.truncated);
  EXPECT_EQ(parsed.info.frames, 999);
}

TEST(WavReader, RefusesWhatItCannotPlay) {
  const std::vector<float> samples = AudioTest::Sine(100, 1, 48000, 300.0);
  const Engine::Bytes good = AudioTest::MakeWav(samples, 1, 48000, Encoding::S16);
  const auto patched = [&](std::size_t at, std::vector<std::uint8_t> value) {
    Engine::Bytes bytes = good;
    std::copy(value.begin(), value.end(), bytes.begin() + std::ptrdiff_t(at));
    return bytes;
  };
  // Offsets in the file MakeWav writes: the format tag at 20, channels at 22, rate at 24, bits at 34.
  const struct {
    const char* what;
    Engine::Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"only the RIFF header", Engine::Bytes(good.begin(), good.begin() + 12)},
      {"compressed samples", patched(20, {2, 0})},
      {"six channels", patched(22, {6, 0})},
      {"no channels", patched(22, {0, 0})},
      {"a rate of 0", patched(24, {0, 0, 0, 0})},
      {"12-bit samples", patched(34, {12, 0})},
      {"no format chunk", patched(12, {'j', 'u', 'n', 'k'})},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(WavReader::Parse(c.bytes).Ok()) << c.what;
  }
}

}  // namespace
