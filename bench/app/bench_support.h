#pragma once
// What the window benchmarks share: boxes answered without a window. bench_main.cpp starts Qt
// on the offscreen platform before the benchmarks run.

#include <string_view>

#include "model/feedback.h"

namespace brindle::bench {

class QuietFeedback : public Feedback {
 public:
  int ShowBox(std::string_view, std::string_view, int style) override {
    return (style & 0x0F) == kStyleYesNo ? kButtonNo : kButtonOk;
  }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

}  // namespace brindle::bench
