/*
 * Builds test sounds in memory and turns played sound back into plain samples to compare. Samples
 * travel as interleaved floats: a generated tone can be packed into a WAV byte by byte or run
 * through libvorbis into Ogg pages, both returned as a byte buffer. In the other direction, a
 * clip's decoder or a mixer is pulled in blocks until the wanted frames are collected, and small
 * helpers pick out one side or its loudest value. Nothing is kept between calls here, but
 * rendering moves the caller's mixer forward.
 */
#include "audio_test_support.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace AudioTest {

namespace {

// Writes the low byte first, as WAV fields need: 0x1234 in 2 bytes becomes 34 12. Negative samples
// arrive as two's complement, so dropping the high bytes keeps their value.
void Put(Engine::Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}
// Copies exactly four characters without the terminator, so the tag must have at least four.
void Tag(Engine::Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

int BytesOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::U8: return 1;
    case Encoding::S16: return 2;
    case Encoding::S24: return 3;
    default: return 4;
  }
}

// Integer encodings clamp to -1..1 first, so a loud sample saturates instead of wrapping. U8 is
// centred on 128: -1, 0 and 1 become 1, 128 and 255.
void PutSample(Engine::Bytes& out, float sample, Encoding encoding) {
  const double s = std::clamp(double(sample), -1.0, 1.0);
  switch (encoding) {
    case Encoding::U8: Put(out, std::uint32_t(std::lround(s * 127.0 + 128.0)), 1); break;
    case Encoding::S16: Put(out, std::uint32_t(std::int32_t(std::lround(s * 32767.0))), 2); break;
    case Encoding::S24: Put(out, std::uint32_t(std::int32_t(std::lround(s * 8388607.0))), 3); break;
    // The scaling needs double: as a float, 2147483647 rounds up to 2147483648, which no longer
    // fits in 32 signed bits.
    case Encoding::S32: Put(out, std::uint32_t(std::int32_t(std::llround(s * 2147483647.0))), 4); break;
    // Stores the bit pattern of the sample as given, unclamped, so values beyond full scale
    // survive.
    case Encoding::F32: {
      std::uint32_t raw = 0;
      std::memcpy(&raw, &sample, 4);
      Put(out, raw, 4);
      break;
    }
  }
}

// The page only points into the stream's own buffers, so its bytes are copied out before the next
// libogg call can reuse them.
void WriteOggPage(const ogg_page& page, Engine::Bytes& out) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<float> Sine(int frames, int channels, int rate, double frequency, double amplitude, double phase) {
  std::vector<float> samples(std::size_t(frames * channels));
  for (int i = 0; i < frames; ++i) {
    // The angle is worked out from the frame number each time, so rounding errors do not build up
    // over long tones.
    const float value = float(amplitude * std::sin(phase + 2.0 * std::numbers::pi * frequency * i / rate));
    for (int c = 0; c < channels; ++c) samples[std::size_t(i * channels + c)] = value;
  }
  return samples;
}

Engine::Bytes MakeWav(const std::vector<float>& samples, int channels, int rate, Encoding encoding,
                      std::int64_t claimedFrames) {
  const int sampleBytes = BytesOf(encoding);
  const std::int64_t frames = std::int64_t(samples.size()) / channels;
  // The default of -1 loses to the real count. A larger claim changes only the sizes in the
  // header: 100 mono S16 frames claimed as 150 declare 300 bytes, but 200 follow.
  const std::uint32_t dataBytes = std::uint32_t(std::max(frames, claimedFrames) * channels * sampleBytes);
  Engine::Bytes out;
  Tag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: WAVE, then fmt (8 + 16), LIST (8 + 5 and a
  // padding byte) and data (8 + samples).
  Put(out, 4 + 8 + 16 + 8 + 6 + 8 + dataBytes, 4);
  Tag(out, "WAVE");
  Tag(out, "fmt ");
  Put(out, 16, 4);
  // The format code: 3 for IEEE float, 1 for integer PCM.
  Put(out, encoding == Encoding::F32 ? 3 : 1, 2);
  Put(out, std::uint32_t(channels), 2);
  Put(out, std::uint32_t(rate), 4);
  Put(out, std::uint32_t(rate * channels * sampleBytes), 4);
  Put(out, std::uint32_t(channels * sampleBytes), 2);
  Put(out, std::uint32_t(sampleBytes * 8), 2);
  // An odd-sized chunk the reader must step over, padding byte included.
  Tag(out, "LIST");
  Put(out, 5, 4);
  out.insert(out.end(), {'I', 'N', 'F', 'O', 'x', 0});
  Tag(out, "data");
  Put(out, dataBytes, 4);
  for (const float sample : samples) PutSample(out, sample, encoding);
  return out;
}

Engine::Bytes EncodeVorbis(const std::vector<float>& samples, int channels, int rate,
                           const std::vector<std::string>& comments) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  for (const std::string& text : comments) vorbis_comment_add(&comment, text.c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  Engine::Bytes out;
  // Flushing the three header packets ends their page early, because Vorbis in Ogg requires audio
  // to begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) WriteOggPage(page, out);
  const int frames = int(samples.size()) / channels;
  constexpr int kChunk = 1024;
  // Runs one pass beyond the samples to signal the end: 2500 frames go in as 1024, 1024, 452 and
  // 0. Empty input goes straight to the 0.
  for (int at = 0;; at += kChunk) {
    const int n = std::max(0, std::min(kChunk, frames - at));
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, n);
      for (int i = 0; i < n; ++i) {
        // libvorbis takes one array per channel, so the interleaved samples are split here.
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[std::size_t((at + i) * channels + c)];
      }
    }
    vorbis_analysis_wrote(&dsp, std::max(n, 0));  // 0: the end of the stream
    // A write may complete no block or several, so all that are ready are drained before more
    // samples go in.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) WriteOggPage(page, out);
      }
    }
    // Leaves only after the end marker's last blocks are drained; stopping earlier would lose the
    // tail.
    if (n <= 0) break;
  }
  while (ogg_stream_flush(&stream, &page)) WriteOggPage(page, out);
  // The block depends on the dsp state, and that on the info, so they are cleared in that order.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// A clip that gives no decoder yields an empty result, the same as a clip without frames.
std::vector<float> DecodeAll(const Engine::Audio::AudioClip& clip) {
  std::vector<float> samples;
  auto decoder = clip.OpenDecoder();
  if (!decoder) return samples;
  const int channels = clip.Format().channels;
  std::vector<float> chunk(std::size_t(1000 * channels));
  while (true) {
    const int n = decoder->Read(chunk.data(), 1000);
    if (n <= 0) break;
    // The count read is in frames, so a short read appends only its own samples and not leftovers
    // from the previous chunk.
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + n * channels);
  }
  return samples;
}

std::vector<float> Render(Engine::Audio::Mixer& mixer, int frames) {
  std::vector<float> out(std::size_t(frames * 2));
  // The last block may be short: 2000 frames are rendered as 800, 800 and 400, each after its own
  // update.
  for (int at = 0; at < frames; at += 800) {
    mixer.Update();
    mixer.Render(out.data() + 2 * at, std::min(800, frames - at));
  }
  return out;
}

std::vector<float> Channel(const std::vector<float>& stereo, int channel) {
  std::vector<float> one(stereo.size() / 2);
  for (std::size_t i = 0; i < one.size(); ++i) one[i] = stereo[2 * i + std::size_t(channel)];
  return one;
}

// The end is exclusive and cut to the size, so the default reaches the last sample; an empty range
// gives 0.
float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float peak = 0.0f;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

}  // namespace AudioTest
