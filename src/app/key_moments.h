// Which moments of a playthrough get a picture in its report, decided as the run goes, in any
// game: the first fully shown message after each `scene` and each choice as it is offered.
// More than kMost of those are thinned to kMost spread over the run; fewer than kFewest are
// topped up with other fully shown messages spread over the run. However long the game, no
// more than 2 × kMost pictures of each sort are ever held at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace App {

class KeyMoments {
 public:
  static constexpr std::size_t kFewest = 4;
  static constexpr std::size_t kMost = 8;

  enum class Kind { Scene, Choice, Message };
  struct Moment {
    std::int64_t frame = 0;
    Kind kind = Kind::Message;
    std::string what;  // for the report: the scene's picture, the choice's answers, the speaker
  };

  // A moment has happened; true when a picture of it is to be taken now.
  bool Offer(Moment moment);
  // The moments chosen from what was offered, in frame order.
  std::vector<Moment> Chosen() const;

  static const char* KindName(Kind kind);

 private:
  // Every stride-th offer is kept; past the cap every other kept one goes and the stride doubles.
  struct Sample {
    std::vector<Moment> kept;
    std::int64_t seen = 0;
    std::int64_t stride = 1;
    bool Offer(Moment moment);
  };

  Sample keys_;      // scenes and choices
  Sample messages_;  // the other messages, while the keys are still too few
};

}  // namespace App
