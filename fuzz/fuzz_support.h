#pragma once
// What the fuzz targets share: a silent Feedback, a private scratch folder, the shipped catalogue.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/feedback.h"
#include "model/game_catalogue.h"

namespace brindle::fuzz {

struct QuietFeedback : Feedback {
  int ShowBox(std::string_view, std::string_view, int) override { return kButtonNo; }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

// A folder of this process, in memory when the system has one.
const std::filesystem::path& ScratchDir();
void WriteBytes(const std::filesystem::path& path, std::string_view data);
const Catalogue& ShippedCatalogue();

// Stops the run: libFuzzer keeps the input that got here.
[[noreturn]] void Fail(const std::string& what);

}  // namespace brindle::fuzz
