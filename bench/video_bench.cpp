// Movie playback costs, on the demo's 1280 x 720 VP9 movie at 30 fps: the decoding thread's
// CPU per second of movie (as a share of one core), and the main thread's cost of one frame's
// step (taking the due picture and uploading its planes into the GL textures under Mesa's
// llvmpipe), with its worst case over the run, alone and with the movie drawn every frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "engine/platform/platform.h"
#include "engine/render_gl/gl_renderer.h"
#include "engine/video/ffmpeg_video_player.h"
#include "engine/video/movie_source.h"

namespace {

std::shared_ptr<const Engine::Bytes> DemoMovie() {
  std::ifstream in(ADVPLAY_SOURCE_DIR "/game/movies/opening.webm", std::ios::binary);
  return std::make_shared<const Engine::Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The whole movie through the demuxer, both decoders, the copy into planes and the resampler.
void BM_DecodeMovie(benchmark::State& state) {
  const auto movie = DemoMovie();
  std::vector<std::uint8_t> picture;
  double cpu = 0;
  double movieSeconds = 0;
  for (auto _ : state) {
    const double before = ProcessCpuSeconds();
    Engine::Video::MovieSource source;
    const auto info = source.Open(movie);
    if (!info) {
      state.SkipWithError("the demo movie does not open");
      return;
    }
    picture.resize(Engine::Video::YuvLayout{info->width, info->height}.TotalBytes());
    Engine::Video::MovieSource::Sinks sinks;
    sinks.pictureBuffer = [&] { return picture.data(); };
    std::int64_t pictures = 0;
    sinks.pictureDone = [&pictures](double, Engine::Video::YuvColor) { ++pictures; };
    sinks.sound = [](const float*, int, double) { return true; };
    while (source.Step(sinks) == Engine::Video::MovieSource::Status::More) {
    }
    benchmark::DoNotOptimize(picture.data());
    cpu += ProcessCpuSeconds() - before;
    movieSeconds += static_cast<double>(pictures) / info->frameRate;
  }
  // The share is of the movie's own length, so it holds whatever the demo's movie lasts.
  state.counters["core_percent"] = movieSeconds > 0 ? 100.0 * cpu / movieSeconds : 0.0;
}
BENCHMARK(BM_DecodeMovie)->Unit(benchmark::kMillisecond)->Iterations(5);

struct Gl {
  std::unique_ptr<Engine::Platform> platform;
  std::unique_ptr<Engine::Render::GlRenderer> renderer;
};

Gl OpenGl() {
  Gl gl;
  Engine::PlatformOptions options;
  options.headless = true;
  gl.platform = Engine::Platform::Open(options).platform;
  if (gl.platform) gl.renderer = Engine::Render::GlRenderer::Create(1280, 720, {}).renderer;
  return gl;
}

// One frame's step on the main thread while the movie plays in real time: the wait between
// frames is not timed, so the decoding thread keeps ahead as it would in a window. With
// `draw`, the movie is also drawn over the stage between steps (untimed), as the frame loop
// does, so an upload into textures that a draw still reads would show here.
void MainThreadStep(benchmark::State& state, bool draw) {
  Gl gl = OpenGl();
  if (!gl.renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  Engine::Video::FFmpegVideoPlayer player({gl.renderer.get(), nullptr, false, 4});
  const auto movie = DemoMovie();
  double worst = 0;
  std::int64_t uploads = 0;
  for (auto _ : state) {
    if (!player.IsPlaying() || player.CurrentFrame() >= player.FrameCount()) {
      player.Open(movie, "opening");
      player.Prepare();
      while (!player.IsPrepared()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      player.Play();
    }
    const std::int64_t before = player.CurrentFrame();
    const auto start = std::chrono::steady_clock::now();
    player.Update(1.0 / 60.0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    uploads += player.CurrentFrame() != before;
    if (draw && player.Texture().Valid()) {
      Engine::Render::DrawList list;
      Engine::Render::Quad quad;
      quad.corners = {Engine::Vector2{0, 0}, Engine::Vector2{1280, 0}, Engine::Vector2{1280, 720}, Engine::Vector2{0, 720}};
      quad.texture = player.Texture();
      quad.material = player.Material();
      list.Add(quad);
      list.DamageAll();
      gl.renderer->Draw(list);
      gl.renderer->Present();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
  }
  state.counters["worst_ms"] = worst * 1000.0;
  state.counters["uploads"] = static_cast<double>(uploads);
}

void BM_MainThreadStep(benchmark::State& state) { MainThreadStep(state, false); }
BENCHMARK(BM_MainThreadStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(480);

void BM_MainThreadStepWhileDrawn(benchmark::State& state) { MainThreadStep(state, true); }
BENCHMARK(BM_MainThreadStepWhileDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(480);

}  // namespace

BENCHMARK_MAIN();
