/*
 * Detects the wider instruction sets once and gives every caller the same cached flags, which stay
 * false where detection is not compiled in.
 */
#include "model/cpu_features.h"

#include <cstdlib>
#include <cstring>

namespace brindle {
namespace {

CpuFeatures Detect() {
  CpuFeatures found;
  const char* chosen = std::getenv("BRINDLE_CPU");
  if (chosen != nullptr && std::strcmp(chosen, "baseline") == 0) return found;
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  found.Ssse3 = __builtin_cpu_supports("ssse3");
  found.Avx2 = __builtin_cpu_supports("avx2");
  found.Avx512Vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                     __builtin_cpu_supports("avx512vbmi");
#endif
  return found;
}

}  // namespace

const CpuFeatures& Cpu() {
  // Filled in at the first call, so changing BRINDLE_CPU later in the process has no effect.
  static const CpuFeatures features = Detect();
  return features;
}

}  // namespace brindle
