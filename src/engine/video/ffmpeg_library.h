// FFmpeg, opened at the first movie instead of with the program: its libraries and the ~90
// they pull in (codecs, TLS, SVG) cost about 20 ms of every start and 18 MB of resident memory,
// and most runs play no movie. Included after FFmpeg's headers by this folder's .cpp files that
// call it (it includes them itself); each call below goes through the table of functions found in the loaded libraries.
#pragma once

#include <string>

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

namespace Engine::Video {

// Holds no state of its own: the single table lives in the .cpp file, so all files that include
// this header share it, and one successful Load serves them all. The macros at the end of the
// header let callers write ordinary FFmpeg calls.
class FFmpegLibrary {
 public:
  // One pointer for each function that may be called. A new function needs three entries: a member
  // here, a Find line in the .cpp file and a macro below. Without the Find line the pointer stays
  // null; without the macro a plain call refers to the library's symbol directly, which the linker
  // would then have to resolve. The lists are alphabetical for reading only, as functions are
  // looked up by name.
  struct Table {
  // decltype does not evaluate its operand, so naming the function here takes its exact type from
  // the header without making the program need the symbol. The leading :: picks FFmpeg's global
  // function and not the member of the same name.
  decltype(&::av_channel_layout_copy) av_channel_layout_copy = nullptr;
  decltype(&::av_channel_layout_default) av_channel_layout_default = nullptr;
  decltype(&::av_channel_layout_uninit) av_channel_layout_uninit = nullptr;
  decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
  decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
  decltype(&::av_frame_free) av_frame_free = nullptr;
  decltype(&::av_frame_get_buffer) av_frame_get_buffer = nullptr;
  decltype(&::av_frame_unref) av_frame_unref = nullptr;
  // Takes the pointer itself and leaves the caller's variable as it was, whereas av_freep takes
  // the variable's address and also sets it to null.
  decltype(&::av_free) av_free = nullptr;
  decltype(&::av_freep) av_freep = nullptr;
  decltype(&::av_image_copy_plane) av_image_copy_plane = nullptr;
  decltype(&::av_log_set_level) av_log_set_level = nullptr;
  decltype(&::av_malloc) av_malloc = nullptr;
  decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
  decltype(&::av_packet_free) av_packet_free = nullptr;
  decltype(&::av_packet_unref) av_packet_unref = nullptr;
  decltype(&::av_read_frame) av_read_frame = nullptr;
  decltype(&::av_strdup) av_strdup = nullptr;
  decltype(&::av_strerror) av_strerror = nullptr;
  decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
  decltype(&::avcodec_find_decoder) avcodec_find_decoder = nullptr;
  decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
  decltype(&::avcodec_get_name) avcodec_get_name = nullptr;
  decltype(&::avcodec_open2) avcodec_open2 = nullptr;
  decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
  decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
  decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
  decltype(&::avformat_alloc_context) avformat_alloc_context = nullptr;
  decltype(&::avformat_close_input) avformat_close_input = nullptr;
  decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
  decltype(&::avformat_open_input) avformat_open_input = nullptr;
  // The buffer handed to this must come from av_malloc, and avio_context_free does not free it.
  decltype(&::avio_alloc_context) avio_alloc_context = nullptr;
  decltype(&::avio_context_free) avio_context_free = nullptr;
  decltype(&::swr_alloc_set_opts2) swr_alloc_set_opts2 = nullptr;
  decltype(&::swr_convert) swr_convert = nullptr;
  decltype(&::swr_free) swr_free = nullptr;
  decltype(&::swr_get_out_samples) swr_get_out_samples = nullptr;
  decltype(&::swr_init) swr_init = nullptr;
  decltype(&::sws_freeContext) sws_freeContext = nullptr;
  // May free the context passed in and return another, so the result has to replace the caller's
  // old pointer.
  decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
  decltype(&::sws_getCoefficients) sws_getCoefficients = nullptr;
  decltype(&::sws_scale) sws_scale = nullptr;
  decltype(&::sws_setColorspaceDetails) sws_setColorspaceDetails = nullptr;
  };

  // Opens the libraries the first time (on any thread; later calls wait for the first); true
  // when every function was found, else false with `error` saying what is missing.
  static bool Load(std::string& error);
  // The functions; only after Load returned true.
  static const Table& Calls();
};

}  // namespace Engine::Video

// The preprocessor does not expand a name again inside its own replacement, so the name after
// Calls() is the table member. The macro acts only where the name is followed by a parenthesis,
// which is why the .cpp file can still write calls.av_channel_layout_copy as a plain member.
// Macros ignore scope: a call written with a leading :: would become ::::Engine and not compile.
#define av_channel_layout_copy(...) ::Engine::Video::FFmpegLibrary::Calls().av_channel_layout_copy(__VA_ARGS__)
#define av_channel_layout_default(...) ::Engine::Video::FFmpegLibrary::Calls().av_channel_layout_default(__VA_ARGS__)
#define av_channel_layout_uninit(...) ::Engine::Video::FFmpegLibrary::Calls().av_channel_layout_uninit(__VA_ARGS__)
#define av_find_best_stream(...) ::Engine::Video::FFmpegLibrary::Calls().av_find_best_stream(__VA_ARGS__)
// The variadic form also covers calls without arguments: av_frame_alloc() becomes
// Calls().av_frame_alloc(). It passes on commas inside braces too, which a macro with fixed
// parameters would split.
#define av_frame_alloc(...) ::Engine::Video::FFmpegLibrary::Calls().av_frame_alloc(__VA_ARGS__)
#define av_frame_free(...) ::Engine::Video::FFmpegLibrary::Calls().av_frame_free(__VA_ARGS__)
#define av_frame_get_buffer(...) ::Engine::Video::FFmpegLibrary::Calls().av_frame_get_buffer(__VA_ARGS__)
#define av_frame_unref(...) ::Engine::Video::FFmpegLibrary::Calls().av_frame_unref(__VA_ARGS__)
// From here on a declaration such as void av_free(void *ptr) would be rewritten as well and fail
// to compile. That is why FFmpeg's headers are included above, before the macros exist; their
// include guards make a repeated include harmless.
#define av_free(...) ::Engine::Video::FFmpegLibrary::Calls().av_free(__VA_ARGS__)
#define av_freep(...) ::Engine::Video::FFmpegLibrary::Calls().av_freep(__VA_ARGS__)
#define av_image_copy_plane(...) ::Engine::Video::FFmpegLibrary::Calls().av_image_copy_plane(__VA_ARGS__)
#define av_log_set_level(...) ::Engine::Video::FFmpegLibrary::Calls().av_log_set_level(__VA_ARGS__)
#define av_malloc(...) ::Engine::Video::FFmpegLibrary::Calls().av_malloc(__VA_ARGS__)
#define av_packet_alloc(...) ::Engine::Video::FFmpegLibrary::Calls().av_packet_alloc(__VA_ARGS__)
#define av_packet_free(...) ::Engine::Video::FFmpegLibrary::Calls().av_packet_free(__VA_ARGS__)
#define av_packet_unref(...) ::Engine::Video::FFmpegLibrary::Calls().av_packet_unref(__VA_ARGS__)
#define av_read_frame(...) ::Engine::Video::FFmpegLibrary::Calls().av_read_frame(__VA_ARGS__)
#define av_strdup(...) ::Engine::Video::FFmpegLibrary::Calls().av_strdup(__VA_ARGS__)
// Inline helpers in FFmpeg's headers were parsed before this macro, so they keep direct
// references: av_make_error_string calls the library's av_strerror and not the table's.
#define av_strerror(...) ::Engine::Video::FFmpegLibrary::Calls().av_strerror(__VA_ARGS__)
#define avcodec_alloc_context3(...) ::Engine::Video::FFmpegLibrary::Calls().avcodec_alloc_context3(__VA_ARGS__)
#define avcodec_find_decoder(...) ::Engine::Video::FFmpegLibrary::Calls().avcodec_find_decoder(__VA_ARGS__)
#define avcodec_free_context(...) ::Engine::Video::FFmpegLibrary::Calls().avcodec_free_context(__VA_ARGS__)
#define avcodec_get_name(...) ::Engine::Video::FFmpegLibrary::Calls().avcodec_get_name(__VA_ARGS__)
#define avcodec_open2(...) ::Engine::Video::FFmpegLibrary::Calls().avcodec_open2(__VA_ARGS__)
#define avcodec_parameters_to_context(...) ::Engine::Video::FFmpegLibrary::Calls().avcodec_parameters_to_context(__VA_ARGS__)
#define avcodec_receive_frame(...) ::Engine::Video::FFmpegLibrary::Calls().avcodec_receive_frame(__VA_ARGS__)
#define avcodec_send_packet(...) ::Engine::Video::FFmpegLibrary::Calls().avcodec_send_packet(__VA_ARGS__)
#define avformat_alloc_context(...) ::Engine::Video::FFmpegLibrary::Calls().avformat_alloc_context(__VA_ARGS__)
#define avformat_close_input(...) ::Engine::Video::FFmpegLibrary::Calls().avformat_close_input(__VA_ARGS__)
#define avformat_find_stream_info(...) ::Engine::Video::FFmpegLibrary::Calls().avformat_find_stream_info(__VA_ARGS__)
#define avformat_open_input(...) ::Engine::Video::FFmpegLibrary::Calls().avformat_open_input(__VA_ARGS__)
#define avio_alloc_context(...) ::Engine::Video::FFmpegLibrary::Calls().avio_alloc_context(__VA_ARGS__)
#define avio_context_free(...) ::Engine::Video::FFmpegLibrary::Calls().avio_context_free(__VA_ARGS__)
#define swr_alloc_set_opts2(...) ::Engine::Video::FFmpegLibrary::Calls().swr_alloc_set_opts2(__VA_ARGS__)
#define swr_convert(...) ::Engine::Video::FFmpegLibrary::Calls().swr_convert(__VA_ARGS__)
#define swr_free(...) ::Engine::Video::FFmpegLibrary::Calls().swr_free(__VA_ARGS__)
#define swr_get_out_samples(...) ::Engine::Video::FFmpegLibrary::Calls().swr_get_out_samples(__VA_ARGS__)
#define swr_init(...) ::Engine::Video::FFmpegLibrary::Calls().swr_init(__VA_ARGS__)
#define sws_freeContext(...) ::Engine::Video::FFmpegLibrary::Calls().sws_freeContext(__VA_ARGS__)
#define sws_getCachedContext(...) ::Engine::Video::FFmpegLibrary::Calls().sws_getCachedContext(__VA_ARGS__)
#define sws_getCoefficients(...) ::Engine::Video::FFmpegLibrary::Calls().sws_getCoefficients(__VA_ARGS__)
// Each use fetches the table through Calls() again, which costs a check that the static is built,
// not a new lookup by name.
#define sws_scale(...) ::Engine::Video::FFmpegLibrary::Calls().sws_scale(__VA_ARGS__)
#define sws_setColorspaceDetails(...) ::Engine::Video::FFmpegLibrary::Calls().sws_setColorspaceDetails(__VA_ARGS__)
