// The driver of a fuzz target in the ordinary test build: runs every file of the folders it is
// given once through the target, as libFuzzer would replay them, so that the kept inputs and
// the seeds stay fixed without a fuzzing build (and run under the sanitizers of that build).
// A target's own checks trap or abort; a crash names the input it came from on the line
// before. Fails when no input was run at all, which a misnamed folder would cause.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool Read(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The files of a folder in name order, so that a run repeats; a file stands for itself.
std::vector<fs::path> Inputs(const fs::path& where, std::error_code& error) {
  std::vector<fs::path> files;
  if (!fs::is_directory(where, error)) {
    if (!error) files.push_back(where);
    return files;
  }
  for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  int run = 0;
  std::vector<std::uint8_t> bytes;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    const std::vector<fs::path> files = Inputs(argv[i], error);
    if (error) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error.message().c_str());
      return 1;
    }
    for (const fs::path& file : files) {
      if (!Read(file, bytes)) {
        std::fprintf(stderr, "%s: cannot read it\n", file.c_str());
        return 1;
      }
      std::fprintf(stderr, "running %s (%zu bytes)\n", file.c_str(), bytes.size());
      std::fflush(stderr);
      // libFuzzer hands over a buffer of exactly the input's size, so reads past it are caught.
      const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size()]);
      std::copy(bytes.begin(), bytes.end(), exact.get());
      LLVMFuzzerTestOneInput(exact.get(), bytes.size());
      ++run;
    }
  }
  std::fprintf(stderr, "%d inputs ran\n", run);
  return run > 0 ? 0 : 1;
}
