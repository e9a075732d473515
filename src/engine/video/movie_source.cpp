/*
 * Demuxes and decodes a movie held in memory, one packet per call, and hands its pictures and
 * sound to the caller's sinks. Open sets up the demuxer, decoders and resampler in one Codecs
 * object and has to succeed before Step is of use. Step reads a packet and passes it to Decode,
 * which sends each resulting frame through ConvertPicture or ConvertSound to a sink. A sink can
 * end the work by giving no buffer or returning false. Once the draining flag is set, later Steps
 * only report the end.
 */
#include "engine/video/movie_source.h"

#include <cmath>
#include <vector>

#include "engine/video/memory_input.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/video/ffmpeg_library.h"

namespace Engine::Video {

namespace {

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's own messages would repeat ours for every damaged packet; ours say what happened.
void QuietenFFmpeg() {
  // A static's initializer runs once even when several decoding threads arrive together. The level
  // it sets holds for the whole process.
  static const bool done = [] {
    av_log_set_level(AV_LOG_FATAL);
    return true;
  }();
  (void)done;
}

// Timestamps count units of their stream's time base: 45000 in a base of 1/90000 is 0.5 seconds.
double Seconds(std::int64_t value, AVRational base) { return static_cast<double>(value) * av_q2d(base); }

// The containers of the movie file names (.mp4, .webm, .mkv, .ogv). Others FFmpeg knows would
// take a game's file as a list of further files (a concat script, a playlist) and open those
// from the working folder or the network on the game's behalf.
constexpr const char* kContainers = "mov,matroska,ogg";

// Nothing is opened beside the movie's own bytes.
int RefuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

}  // namespace

// All FFmpeg state of one open movie. The raw pointers are owned here and stay null until Open or
// the first use creates them, so a half-finished Open is cleaned up by the same destructor.
struct MovieSource::Codecs {
  std::unique_ptr<MemoryInput> input;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoIndex = -1;
  int audioIndex = -1;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  // What the scaler writes, in FFmpeg's own padded planes: it writes past the end of a row
  // (and so past the end of tight planes) for some sizes and forms.
  AVFrame* scaled = nullptr;
  // Its width and height fix the size of the pictures handed out, even if the stream changes size
  // midway.
  MovieInfo info;
  double startTime = 0;  // of the whole file, in seconds: pictures and sound count from here
  double frameSeconds = 1.0 / 30.0;
  // Stands in for the time of a picture without a timestamp: the previous picture's time plus
  // frameSeconds.
  double nextPictureTime = 0;
  // Set when no further packet may be read: at the end of the data, after damage or when a sink
  // has stopped.
  bool draining = false;
  // Scratch space for ConvertSound, kept so that its memory is reused from frame to frame.
  std::vector<float> sound;

  // These calls accept null. The demuxer is closed in the body because it reads through the I/O
  // context of `input`, and members are destroyed only after the body has run.
  ~Codecs() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    av_frame_free(&frame);
    av_frame_free(&scaled);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
  }
};

MovieSource::MovieSource() = default;
MovieSource::~MovieSource() = default;

// Lets a Step return its failure in one expression. Open uses it with a comma, `return Fail(...),
// std::nullopt`, to keep the message and still return nothing.
MovieSource::Status MovieSource::Fail(std::string message) {
  error_ = std::move(message);
  return Status::Error;
}

namespace {

// Returns an opened decoder that the caller must free, or null with `error` filled in.
AVCodecContext* OpenDecoder(AVStream* stream, std::string& error) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    error = std::string("no decoder for ") + avcodec_get_name(stream->codecpar->codec_id);
    return nullptr;
  }
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0) {
    avcodec_free_context(&context);
    error = "cannot set up the decoder";
    return nullptr;
  }
  context->thread_count = 2;
  // The decoder needs the unit of the packets' timestamps to interpret them.
  context->pkt_timebase = stream->time_base;
  // A damaged stream may claim pictures far larger than its header; the decoder refuses those
  // before allocating them (a picture of the largest size the player takes still decodes).
  context->max_pixels = static_cast<std::int64_t>(MovieSource::kMaxSide) * MovieSource::kMaxSide;
  if (const int result = avcodec_open2(context, codec, nullptr); result < 0) {
    avcodec_free_context(&context);
    error = "cannot open the decoder: " + ErrorText(result);
    return nullptr;
  }
  return context;
}

// Converts the track's own sample format, rate and channels to interleaved float stereo at
// kSoundRate. Returns null on failure.
SwrContext* OpenResampler(const AVCodecContext& audio) {
  AVChannelLayout in{};
  // The resampler needs to know which speaker each channel belongs to. A track that gives only a
  // channel count gets the usual layout for that count, and one without even a count is taken as
  // stereo.
  if (audio.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || audio.ch_layout.nb_channels <= 0) {
    av_channel_layout_default(&in, audio.ch_layout.nb_channels > 0 ? audio.ch_layout.nb_channels : 2);
  } else {
    av_channel_layout_copy(&in, &audio.ch_layout);
  }
  AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
  SwrContext* resampler = nullptr;
  const int made = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_FLT, MovieSource::kSoundRate, &in,
                                       audio.sample_fmt, audio.sample_rate, 0, nullptr);
  av_channel_layout_uninit(&in);
  // swr_free also sets the pointer to null, which is what the caller tests.
  if (made < 0 || swr_init(resampler) < 0) swr_free(&resampler);
  return resampler;
}

// Takes the container's own count first, then the stream's duration, then the whole file's. For
// example, 10.01 seconds at 30000/1001 pictures per second gives 300. The result is 0 when nothing
// is known, and MovieDecoder::Run then never reports a movie as cut short.
std::int64_t EstimateFrames(const AVFormatContext& format, const AVStream& stream, double frameRate) {
  if (stream.nb_frames > 0) return stream.nb_frames;
  double seconds = 0;
  if (stream.duration > 0) {
    seconds = Seconds(stream.duration, stream.time_base);
  } else if (format.duration > 0) {
    seconds = static_cast<double>(format.duration) / AV_TIME_BASE;
  }
  return static_cast<std::int64_t>(std::llround(seconds * frameRate));
}

}  // namespace

std::optional<MovieInfo> MovieSource::Open(std::shared_ptr<const Bytes> bytes) {
  // Comes first because everything below calls into FFmpeg.
  if (std::string error; !FFmpegLibrary::Load(error)) return Fail(error), std::nullopt;
  QuietenFFmpeg();
  codecs_ = std::make_unique<Codecs>();
  Codecs& c = *codecs_;
  if (!bytes || bytes->empty()) return Fail("the movie file is empty"), std::nullopt;
  c.input = std::make_unique<MemoryInput>(std::move(bytes));
  c.format = avformat_alloc_context();
  if (!c.input->Context() || !c.format) return Fail("out of memory"), std::nullopt;
  c.format->pb = c.input->Context();
  // Marks the I/O context as the caller's, so closing the demuxer leaves it for MemoryInput to
  // free.
  c.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  c.format->io_open = RefuseOtherFiles;
  // The demuxer frees this string with its own allocator, so it has to be a copy made by
  // av_strdup.
  c.format->format_whitelist = av_strdup(kContainers);
  if (!c.format->format_whitelist) return Fail("out of memory"), std::nullopt;
  // On failure this call frees the context and sets c.format to null, so the destructor does not
  // free it twice.
  if (const int result = avformat_open_input(&c.format, nullptr, nullptr, nullptr); result < 0) {
    return Fail("not a movie file (MP4, WebM, Matroska or Ogg): " + ErrorText(result)), std::nullopt;
  }
  if (avformat_find_stream_info(c.format, nullptr) < 0) return Fail("the movie's streams cannot be read"), std::nullopt;
  c.videoIndex = av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (c.videoIndex < 0) return Fail("the file has no picture stream"), std::nullopt;
  AVStream* video = c.format->streams[c.videoIndex];
  const int width = video->codecpar->width;
  const int height = video->codecpar->height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    return Fail("unusable picture size " + std::to_string(width) + " x " + std::to_string(height)), std::nullopt;
  }
  std::string problem;
  c.video = OpenDecoder(video, problem);
  if (!c.video) return Fail(problem), std::nullopt;
  // Passing the picture stream makes FFmpeg prefer a sound track that belongs to the same program.
  c.audioIndex = av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, c.videoIndex, nullptr, 0);
  if (c.audioIndex >= 0) {
    // A sound track that cannot be decoded leaves a silent movie, not an unplayable one.
    c.audio = OpenDecoder(c.format->streams[c.audioIndex], problem);
    c.resampler = c.audio ? OpenResampler(*c.audio) : nullptr;
    if (!c.resampler) {
      // Decoder, resampler and index are dropped together. An index of -1 matches no packet, so
      // Step skips the track's data, and hasAudio below becomes false.
      avcodec_free_context(&c.audio);
      c.audioIndex = -1;
    }
  }
  c.packet = av_packet_alloc();
  c.frame = av_frame_alloc();
  if (!c.packet || !c.frame) return Fail("out of memory"), std::nullopt;
  // The average rate is preferred, then the stream's guessed base rate, then 30. Both parts must
  // be positive, since the rate is divided by below.
  AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = AVRational{30, 1};
  c.info.width = width;
  c.info.height = height;
  c.info.frameRate = av_q2d(rate);
  c.info.frameCountEstimate = EstimateFrames(*c.format, *video, c.info.frameRate);
  c.info.hasAudio = c.audio != nullptr;
  c.frameSeconds = 1.0 / c.info.frameRate;
  // Some files do not start at 0. With a start_time of 1400000 microseconds, a picture stamped 2.4
  // seconds is shown at 1.0.
  c.startTime = c.format->start_time != AV_NOPTS_VALUE ? static_cast<double>(c.format->start_time) / AV_TIME_BASE : 0;
  return c.info;
}

namespace {

// Uses the matrix the frame names and falls back on a guess from the movie's height when it names
// none handled here. The YUVJ420P format itself means full range, even when the range field does
// not say so.
YuvColor ColorOf(const AVFrame& frame, int height) {
  YuvColor color;
  switch (frame.colorspace) {
    case AVCOL_SPC_BT709: color.matrix = YuvMatrix::Bt709; break;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_SMPTE240M:
    case AVCOL_SPC_FCC: color.matrix = YuvMatrix::Bt601; break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: color.matrix = YuvMatrix::Bt2020; break;
    default: color.matrix = GuessMatrix(height); break;
  }
  color.fullRange = frame.color_range == AVCOL_RANGE_JPEG || frame.format == AV_PIX_FMT_YUVJ420P;
  return color;
}

// True when the frame's planes can be copied without conversion: 8-bit 4:2:0 at exactly the
// movie's size. The two formats share one layout and differ only in range.
bool IsPlanesAsDecoded(const AVFrame& frame, const MovieInfo& info) {
  return (frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P) && frame.width == info.width &&
         frame.height == info.height;
}

// Any other form or size goes through the scaler, which keeps the range and the matrix so
// that the shader reads the planes as the stream describes them. False when it cannot.
bool PrepareScaler(MovieSource::Codecs& c, const AVFrame& frame, YuvColor color) {
  // Returns the same scaler while the sizes and format stay the same, and replaces it when a frame
  // arrives in another form.
  c.scaler = sws_getCachedContext(c.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                  c.info.width, c.info.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                  nullptr);
  if (!c.scaler) return false;
  if (!c.scaled) {
    c.scaled = av_frame_alloc();
    if (!c.scaled) return false;
    c.scaled->format = AV_PIX_FMT_YUV420P;
    c.scaled->width = c.info.width;
    c.scaled->height = c.info.height;
    if (av_frame_get_buffer(c.scaled, 0) < 0) {
      av_frame_free(&c.scaled);
      return false;
    }
  }
  const int space = color.matrix == YuvMatrix::Bt709    ? SWS_CS_ITU709
                    : color.matrix == YuvMatrix::Bt2020 ? SWS_CS_BT2020
                                                        : SWS_CS_ITU601;
  // Source and destination get the same coefficients and range, so the scaler does not shift the
  // colours. The last three values are neutral: brightness 0, and contrast and saturation 1.0 in
  // 16.16 fixed point.
  const int* coefficients = sws_getCoefficients(space);
  const int range = color.fullRange ? 1 : 0;
  sws_setColorspaceDetails(c.scaler, coefficients, range, coefficients, range, 0, 1 << 16, 1 << 16);
  return true;
}

// Packs the three planes tightly into the sink's buffer, which must hold the whole YuvLayout.
// FFmpeg's rows may be padded, so rows are copied singly: from rows 704 bytes apart in a picture
// 640 wide, only 640 bytes each are taken.
void WritePlanes(MovieSource::Codecs& c, const AVFrame& frame, bool asDecoded, std::uint8_t* buffer) {
  const AVFrame* from = &frame;
  if (!asDecoded) {
    sws_scale(c.scaler, frame.data, frame.linesize, 0, frame.height, c.scaled->data, c.scaled->linesize);
    from = c.scaled;
  }
  const YuvLayout layout{c.info.width, c.info.height};
  av_image_copy_plane(buffer, layout.width, from->data[0], from->linesize[0], layout.width, layout.height);
  const std::size_t offsets[2] = {layout.UOffset(), layout.VOffset()};
  for (int plane = 1; plane < 3; ++plane) {
    av_image_copy_plane(buffer + offsets[plane - 1], layout.ChromaWidth(), from->data[plane], from->linesize[plane],
                        layout.ChromaWidth(), layout.ChromaHeight());
  }
}

// Returns false only when the sink gives no buffer.
bool ConvertPicture(MovieSource::Codecs& c, const MovieSource::Sinks& sinks) {
  const AVFrame& frame = *c.frame;
  const YuvColor color = ColorOf(frame, c.info.height);
  const bool asDecoded = IsPlanesAsDecoded(frame, c.info);
  if (!asDecoded && !PrepareScaler(c, frame, color)) return true;  // a form we cannot convert is passed over
  const std::int64_t pts = frame.best_effort_timestamp;
  const AVStream* stream = c.format->streams[c.videoIndex];
  const double time = pts != AV_NOPTS_VALUE ? Seconds(pts, stream->time_base) - c.startTime : c.nextPictureTime;
  // Asked for only after the scaler is ready, so each buffer obtained is filled and followed by
  // pictureDone. With MovieDecoder this call blocks while the picture queue is full.
  std::uint8_t* buffer = sinks.pictureBuffer();
  if (!buffer) return false;
  WritePlanes(c, frame, asDecoded, buffer);
  c.nextPictureTime = time + c.frameSeconds;
  sinks.pictureDone(time, color);
  return true;
}

bool ConvertSound(MovieSource::Codecs& c, const MovieSource::Sinks& sinks) {
  const AVFrame& frame = *c.frame;
  // An upper bound that includes samples the resampler still holds back from earlier frames. The
  // number really made is `made`, counted per channel.
  const int room = swr_get_out_samples(c.resampler, frame.nb_samples);
  if (room <= 0) return true;
  c.sound.resize(static_cast<std::size_t>(room) * MovieSource::kSoundChannels);
  auto* out = reinterpret_cast<std::uint8_t*>(c.sound.data());
  const int made = swr_convert(c.resampler, &out, room, const_cast<const std::uint8_t**>(frame.extended_data),
                               frame.nb_samples);
  // Nothing came out of this frame, or it could not be converted; the movie goes on without it.
  if (made <= 0) return true;
  const std::int64_t pts = frame.best_effort_timestamp;
  // A time of -1 means unknown; MovieDecoder::WriteSound counts such a first piece as starting at
  // 0.
  const double time = pts != AV_NOPTS_VALUE ? Seconds(pts, c.format->streams[c.audioIndex]->time_base) - c.startTime : -1;
  return sinks.sound(c.sound.data(), made, time);
}

// Sends one packet (null: the end) and passes on every frame the decoder gives back. False
// when the data cannot be decoded or a sink asked to stop.
bool Decode(MovieSource::Codecs& c, AVCodecContext* decoder, const AVPacket* packet,
            const MovieSource::Sinks& sinks, std::string& error) {
  // An end-of-file result only says the decoder was already told to finish, so its frames are
  // still collected. The loop below empties the decoder on each successful call, which leaves it
  // room for the next packet.
  if (const int sent = avcodec_send_packet(decoder, packet); sent < 0 && sent != AVERROR_EOF) {
    error = "damaged data: " + ErrorText(sent);
    return false;
  }
  // One packet may yield no frame, as when the decoder is still reordering pictures, or several.
  for (;;) {
    const int received = avcodec_receive_frame(decoder, c.frame);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
    if (received < 0) {
      error = "damaged data: " + ErrorText(received);
      return false;
    }
    const bool goOn = decoder == c.video ? ConvertPicture(c, sinks) : ConvertSound(c, sinks);
    // The one frame object is reused, so its data is released before the next receive, also when
    // stopping.
    av_frame_unref(c.frame);
    // `error` stays empty here, which is how Step tells a stop from damaged data.
    if (!goOn) return false;
  }
}

}  // namespace

// Handles one packet and returns More while there may be others. Packets of other streams, such as
// subtitles, are read and dropped.
MovieSource::Status MovieSource::Step(const Sinks& sinks) {
  // Without a packet, Open was not called or failed before its last allocations.
  if (!codecs_ || !codecs_->packet) return Status::Error;
  Codecs& c = *codecs_;
  if (c.draining) return Status::End;
  std::string problem;
  const int read = av_read_frame(c.format, c.packet);
  if (read < 0) {
    // The end of the data, or data cut short: what the decoders hold is still shown.
    c.draining = true;
    // The message is kept although the status is End; MovieDecoder::Run looks at it after its
    // loop.
    if (read != AVERROR_EOF) error_ = "the movie ends early: " + ErrorText(read);
    // The null packet tells the decoder that no more data comes, so it releases the pictures it
    // was holding. The sound follows only if that went through, since a sink that has stopped must
    // not be called again.
    const bool pictures = Decode(c, c.video, nullptr, sinks, problem);
    if (pictures && c.audio) Decode(c, c.audio, nullptr, sinks, problem);
    return Status::End;
  }
  bool ok = true;
  if (c.packet->stream_index == c.videoIndex) {
    ok = Decode(c, c.video, c.packet, sinks, problem);
  } else if (c.packet->stream_index == c.audioIndex) {
    ok = Decode(c, c.audio, c.packet, sinks, problem);
  }
  // Each read hands over a new reference to the packet's data, so it is released whether or not
  // decoding worked.
  av_packet_unref(c.packet);
  if (!ok) {
    c.draining = true;
    // No message means a sink asked to stop, which counts as a normal end.
    return problem.empty() ? Status::End : Fail(problem);
  }
  return Status::More;
}

}  // namespace Engine::Video
