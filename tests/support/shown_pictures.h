#pragma once
// The picture on screen after every frame of a headless run, by hash, so that two runs of the
// same input compare frame by frame: what a player would have seen at each moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/testing/session.h"

namespace support {

class ShownPictures {
 public:
  explicit ShownPictures(const platform::testing::HeadlessSession& session) : session_(session) {}

  // Call at every frame hook, with the frame's number.
  void note(int frame) {
    if (session_.framesDrawn() != drawn_) {  // an undrawn frame leaves the picture as it was
      drawn_ = session_.framesDrawn();
      const auto& rgba = session_.grabFrame().rgba;
      hash_ = std::hash<std::string_view>{}(
          std::string_view(reinterpret_cast<const char*>(rgba.data()), rgba.size()));
    }
    if (frame > static_cast<int>(hashes_.size())) hashes_.resize(static_cast<std::size_t>(frame));
    hashes_[static_cast<std::size_t>(frame) - 1] = hash_;
  }

  const std::vector<std::size_t>& hashes() const { return hashes_; }

 private:
  const platform::testing::HeadlessSession& session_;
  int drawn_ = -1;
  std::size_t hash_ = 0;
  std::vector<std::size_t> hashes_;
};

// Whether two runs showed the same picture after every frame; if not, after which frame they
// first differed.
inline ::testing::AssertionResult sameFrameByFrame(const std::vector<std::size_t>& a,
                                                   const std::vector<std::size_t>& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= a.size() || i >= b.size() || a[i] != b[i])
      return ::testing::AssertionFailure() << "the pictures differ first after frame " << i + 1;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace support
