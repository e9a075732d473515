/*
 * Opens the five FFmpeg libraries at run time and fills one table with the addresses of their
 * functions, so the program links without them. Whichever of Load or Calls comes first makes
 * Library run Open, once; the table and the error text it returns are kept for the rest of the run
 * and both functions read from them. A failure is kept as well, so a later Load reports the same
 * error and does not try again. Callers need Load to return true before they use the table,
 * because after a failure some or all of its pointers are null.
 */
#include <dlfcn.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/version.h>
#include <libavformat/avformat.h>
#include <libavformat/version.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/version.h>
#include <libswresample/swresample.h>
#include <libswresample/version.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}

#include <array>
#include <mutex>

#include "engine/video/ffmpeg_library.h"

namespace Engine::Video {

namespace {

// The versions the program was built against: another major version has other structures.
std::array<std::string, 5> LibraryNames() {
  // The numbers come from the headers at compile time: major version N gives "libavutil.so.N".
  // Libraries that others build on come first, libavformat last.
  return {"libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
          "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR),
          "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR),
          "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
          "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)};
}

// Function is deduced from the table member, so the address gets the type declared in FFmpeg's
// header. A name found nowhere leaves the pointer null and is appended to `missing`, as in
// "av_free, sws_scale".
template <typename Function>
void Find(const std::array<void*, 5>& handles, const char* name, Function& function, std::string& missing) {
  // RTLD_LOCAL keeps the symbols out of the global scope, so each handle is asked in turn and the
  // first match wins: sws_scale is found at the third, libswscale.
  for (void* handle : handles) {
    if (void* found = ::dlsym(handle, name)) {
      function = reinterpret_cast<Function>(found);
      return;
    }
  }
  missing += std::string(missing.empty() ? "" : ", ") + name;
}

// An empty `error` means that every pointer in `calls` is set.
struct Loaded {
  FFmpegLibrary::Table calls;
  std::string error;
};

Loaded Open() {
  Loaded loaded;
  std::array<void*, 5> handles{};
  const std::array<std::string, 5> names = LibraryNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Kept open for the rest of the run: a decoder's code may be running on its thread.
    handles[i] = ::dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL);
    // The first library that fails ends the search, with the whole table still null. RTLD_NOW
    // makes unresolved symbols fail here and not in the middle of a movie.
    if (handles[i] == nullptr) {
      const char* why = ::dlerror();
      loaded.error = "FFmpeg cannot be opened (" + std::string(why ? why : names[i]) + ")";
      return loaded;
    }
  }
  FFmpegLibrary::Table& calls = loaded.calls;
  std::string missing;
  // The string and the member must name the same function, since the cast in Find would hide a
  // mix-up. A table member without a line here stays null while Load still returns true.
  Find(handles, "av_channel_layout_copy", calls.av_channel_layout_copy, missing);
  Find(handles, "av_channel_layout_default", calls.av_channel_layout_default, missing);
  Find(handles, "av_channel_layout_uninit", calls.av_channel_layout_uninit, missing);
  Find(handles, "av_find_best_stream", calls.av_find_best_stream, missing);
  Find(handles, "av_frame_alloc", calls.av_frame_alloc, missing);
  Find(handles, "av_frame_free", calls.av_frame_free, missing);
  Find(handles, "av_frame_get_buffer", calls.av_frame_get_buffer, missing);
  Find(handles, "av_frame_unref", calls.av_frame_unref, missing);
  Find(handles, "av_free", calls.av_free, missing);
  Find(handles, "av_freep", calls.av_freep, missing);
  Find(handles, "av_image_copy_plane", calls.av_image_copy_plane, missing);
  Find(handles, "av_log_set_level", calls.av_log_set_level, missing);
  Find(handles, "av_malloc", calls.av_malloc, missing);
  Find(handles, "av_packet_alloc", calls.av_packet_alloc, missing);
  Find(handles, "av_packet_free", calls.av_packet_free, missing);
  Find(handles, "av_packet_unref", calls.av_packet_unref, missing);
  Find(handles, "av_read_frame", calls.av_read_frame, missing);
  Find(handles, "av_strdup", calls.av_strdup, missing);
  Find(handles, "av_strerror", calls.av_strerror, missing);
  Find(handles, "avcodec_alloc_context3", calls.avcodec_alloc_context3, missing);
  Find(handles, "avcodec_find_decoder", calls.avcodec_find_decoder, missing);
  Find(handles, "avcodec_free_context", calls.avcodec_free_context, missing);
  Find(handles, "avcodec_get_name", calls.avcodec_get_name, missing);
  Find(handles, "avcodec_open2", calls.avcodec_open2, missing);
  Find(handles, "avcodec_parameters_to_context", calls.avcodec_parameters_to_context, missing);
  Find(handles, "avcodec_receive_frame", calls.avcodec_receive_frame, missing);
  Find(handles, "avcodec_send_packet", calls.avcodec_send_packet, missing);
  Find(handles, "avformat_alloc_context", calls.avformat_alloc_context, missing);
  Find(handles, "avformat_close_input", calls.avformat_close_input, missing);
  Find(handles, "avformat_find_stream_info", calls.avformat_find_stream_info, missing);
  Find(handles, "avformat_open_input", calls.avformat_open_input, missing);
  Find(handles, "avio_alloc_context", calls.avio_alloc_context, missing);
  Find(handles, "avio_context_free", calls.avio_context_free, missing);
  Find(handles, "swr_alloc_set_opts2", calls.swr_alloc_set_opts2, missing);
  Find(handles, "swr_convert", calls.swr_convert, missing);
  Find(handles, "swr_free", calls.swr_free, missing);
  Find(handles, "swr_get_out_samples", calls.swr_get_out_samples, missing);
  Find(handles, "swr_init", calls.swr_init, missing);
  Find(handles, "sws_freeContext", calls.sws_freeContext, missing);
  Find(handles, "sws_getCachedContext", calls.sws_getCachedContext, missing);
  Find(handles, "sws_getCoefficients", calls.sws_getCoefficients, missing);
  Find(handles, "sws_scale", calls.sws_scale, missing);
  Find(handles, "sws_setColorspaceDetails", calls.sws_setColorspaceDetails, missing);
  // The names are gathered first, so one message lists all that are lacking.
  if (!missing.empty()) loaded.error = "FFmpeg lacks " + missing;
  return loaded;
}

// C++ initialises a local static once even when several threads arrive together; the others wait
// until Open has returned. After that the result is only read, so no lock is needed.
const Loaded& Library() {
  static const Loaded loaded = Open();
  return loaded;
}

}  // namespace

// `error` is overwritten either way: a success clears what the caller had in it.
bool FFmpegLibrary::Load(std::string& error) {
  error = Library().error;
  return error.empty();
}

const FFmpegLibrary::Table& FFmpegLibrary::Calls() { return Library().calls; }

}  // namespace Engine::Video
