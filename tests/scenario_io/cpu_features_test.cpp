// The instruction sets taken follow the machine, and none is taken under BRINDLE_CPU=baseline:
// the test binaries run once more that way (ctest's BaselineCpu tests), which is only worth
// something when the plain ways are then the ones run.

#include "model/cpu_features.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace brindle::test {
namespace {

TEST(CpuFeatures, FollowTheMachineOrNoneUnderBaseline) {
  const char* chosen = std::getenv("BRINDLE_CPU");
  const bool baseline = chosen != nullptr && std::string(chosen) == "baseline";
#if defined(__x86_64__) && defined(__GNUC__)
  EXPECT_EQ(Cpu().Ssse3, !baseline && __builtin_cpu_supports("ssse3"));
  EXPECT_EQ(Cpu().Avx2, !baseline && __builtin_cpu_supports("avx2"));
  EXPECT_EQ(Cpu().Avx512Vbmi, !baseline && __builtin_cpu_supports("avx512vbmi") &&
                                  __builtin_cpu_supports("avx512bw"));
#else
  EXPECT_FALSE(Cpu().Avx2);
#endif
}

}  // namespace
}  // namespace brindle::test
