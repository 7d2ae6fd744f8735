// The window benchmarks run inside a QApplication, offscreen unless a platform is chosen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_support.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  brindle::bench::EndSessions();
  return 0;
}
