#pragma once
// The main() of a benchmark program: Google Benchmark run inside the Qt
// application object the measured code needs (QCoreApplication,
// QGuiApplication or QApplication); a program with a screen paints
// offscreen unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <type_traits>

template <class TApp>
int RunBenchmarksIn(int argc, char** argv) {
  if constexpr (!std::is_same_v<TApp, QCoreApplication>)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApp app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
