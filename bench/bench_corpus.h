/*
 * Turns the bare name of a scenario into a path in the corpus folder, or into the file's whole
 * text, so that benchmarks can time work on text already in memory.
 */
#pragma once
// The real scenarios the core benchmarks read (BRINDLE_CORPUS overrides their folder).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace brindle::bench {

inline constexpr const char* kLargestFile =
    "borgfriend__cncnet-ra-archive-missions__FullCollection--CMU770EA.ini";
inline constexpr const char* kLongestSections = "tmthomsen__RedAlert-MapPack__IcePirates_v1.0.mpr";

inline std::filesystem::path CorpusFile(const char* name) {
  // A variable that is set but empty counts as unset.
  const char* env = std::getenv("BRINDLE_CORPUS");
  return std::filesystem::path(env && *env ? env : BRINDLE_DEFAULT_CORPUS) / name;
}

// A file that cannot be opened gives an empty string.
inline std::string CorpusText(const char* name) {
  std::ifstream in(CorpusFile(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace brindle::bench
