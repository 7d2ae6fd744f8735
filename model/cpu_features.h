#pragma once
// The wider instruction sets this machine offers, for code with several ways to the same
// result. BRINDLE_CPU=baseline in the environment takes none of them, so that the plain ways
// can be run and tested on any machine.

namespace brindle {

struct CpuFeatures {
  bool Ssse3 = false;
  bool Avx2 = false;
  bool Avx512Vbmi = false;  // with AVX-512 F and BW
};

// Read once per process.
const CpuFeatures& Cpu();

}  // namespace brindle
