#include "app/key_moments.h"

#include <algorithm>

namespace App {

namespace {

constexpr std::size_t kHeld = 2 * KeyMoments::kMost;

// `count` of `moments` spread evenly, the first and the last among them when count > 1.
std::vector<KeyMoments::Moment> Spread(const std::vector<KeyMoments::Moment>& moments, std::size_t count) {
  if (count >= moments.size()) return moments;
  std::vector<KeyMoments::Moment> out;
  if (count == 1) {
    out.push_back(moments[moments.size() / 2]);
    return out;
  }
  for (std::size_t i = 0; i < count; ++i) out.push_back(moments[i * (moments.size() - 1) / (count - 1)]);
  return out;
}

}  // namespace

bool KeyMoments::Sample::Offer(Moment moment) {
  if (seen++ % stride != 0) return false;
  kept.push_back(std::move(moment));
  if (kept.size() > kHeld) {
    // kHeld is even, so the newest (at index kHeld) stays, and what stays is every 2·stride-th.
    std::vector<Moment> half;
    for (std::size_t i = 0; i < kept.size(); i += 2) half.push_back(std::move(kept[i]));
    kept = std::move(half);
    stride *= 2;
  }
  return true;
}

bool KeyMoments::Offer(Moment moment) {
  if (moment.kind != Kind::Message) {
    const bool take = keys_.Offer(std::move(moment));
    // Enough key moments: the other messages can no longer be needed.
    if (keys_.kept.size() >= kFewest) messages_.kept.clear();
    return take;
  }
  if (keys_.kept.size() >= kFewest) return false;
  return messages_.Offer(std::move(moment));
}

std::vector<KeyMoments::Moment> KeyMoments::Chosen() const {
  std::vector<Moment> chosen = Spread(keys_.kept, kMost);
  if (chosen.size() < kFewest) {
    const std::vector<Moment> more = Spread(messages_.kept, kFewest - chosen.size());
    chosen.insert(chosen.end(), more.begin(), more.end());
  }
  std::sort(chosen.begin(), chosen.end(), [](const Moment& a, const Moment& b) { return a.frame < b.frame; });
  return chosen;
}

const char* KeyMoments::KindName(Kind kind) {
  switch (kind) {
    case Kind::Scene: return "scene";
    case Kind::Choice: return "choice";
    case Kind::Message: break;
  }
  return "message";
}

}  // namespace App
