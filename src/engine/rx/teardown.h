// The end of a screen's life, as streams see it. While its owner destroys the screen's parts,
// nothing a stream would do at an end may reach a part already gone: subjects let go of their
// observers unheard, and no completion, error or Finally action of a subscriber runs, whether
// the stream would have ended or is cancelled. During play, cancelling still runs the end
// actions once.
#pragma once

namespace Engine::Rx {

class Teardown {
 public:
  Teardown() = default;
  ~Teardown() { Finish(); }
  Teardown(const Teardown&) = delete;
  Teardown& operator=(const Teardown&) = delete;

  // From now until Finish (or the destructor), on this thread; a second Start does nothing.
  void Start();
  void Finish();

  // Whether a teardown runs on this thread (streams are single-threaded; each thread has its own).
  static bool InProgress();

 private:
  bool started_ = false;
};

}  // namespace Engine::Rx
