// advplay_wav_probe: how loud a tone is in a WAV file (32-bit float or 16-bit PCM, mono or
// stereo, both channels averaged), for the end-to-end scripts that check what a run played.
//   advplay_wav_probe FILE HZ WINDOW_MS            one line per half window: SECONDS DB
//   advplay_wav_probe FILE HZ WINDOW_MS HOLD_MS    the strongest level held for HOLD_MS: DB
// HZ is one frequency (220) or a band (180-210, its strongest frequency in 5 Hz steps). Levels
// are dB against a full-scale sine, Hann-windowed over WINDOW_MS. Status 2 on bad arguments or
// a file that is not a usable WAV.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/wav_reader.h"
#include "support/tone_level.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: advplay_wav_probe FILE HZ[-HZ] WINDOW_MS [HOLD_MS]\n");
  return 2;
}

bool ParseTone(const std::string& text, TestSupport::Tone& tone) {
  char* end = nullptr;
  tone.low = std::strtod(text.c_str(), &end);
  tone.high = tone.low;
  if (*end == '-') tone.high = std::strtod(end + 1, &end);
  return *end == '\0' && tone.low > 0.0 && tone.high >= tone.low;
}

bool ReadMono(const char* path, std::vector<float>& mono, int& rate) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Engine::Audio::WavParseResult parsed = Engine::Audio::WavReader::Parse(bytes);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "advplay_wav_probe: %s: %s\n", path, parsed.error.c_str());
    return false;
  }
  const Engine::Audio::WavInfo& info = parsed.info;
  std::vector<float> samples(std::size_t(info.frames) * std::size_t(info.format.channels));
  Engine::Audio::WavReader::Convert(info, bytes, 0, int(info.frames), samples.data());
  mono = info.format.channels == 2 ? TestSupport::MonoOf(samples) : samples;
  rate = info.format.sampleRate;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TestSupport::Tone tone;
  if ((argc != 4 && argc != 5) || !ParseTone(argv[2], tone)) return Usage();
  const double windowMs = std::atof(argv[3]);
  const double holdMs = argc == 5 ? std::atof(argv[4]) : 0.0;
  if (windowMs <= 0.0 || holdMs < 0.0) return Usage();
  std::vector<float> mono;
  int rate = 0;
  if (!ReadMono(argv[1], mono, rate)) return 2;
  const auto window = std::size_t(windowMs * rate / 1000.0);
  const std::size_t hop = std::max<std::size_t>(window / 2, 1);
  const std::vector<double> levels = TestSupport::ToneLevels(mono, rate, tone, window, hop);
  if (argc == 5) {
    // Windows overlap by half: the ones that fit in HOLD_MS after the first.
    const double beyondFirst = std::max(0.0, holdMs * rate / 1000.0 - double(window));
    const std::size_t count = 1 + std::size_t(beyondFirst / double(hop));
    std::printf("%.1f\n", TestSupport::SustainedDb(levels, count));
    return 0;
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::printf("%.3f %.1f\n", double(i * hop) / rate, levels[i]);
  }
  return 0;
}
