#pragma once

#include <benchmark/benchmark.h>

#include <QString>

// The run folder holding the full dictionaries (env PELUNAR_RUN_DIR, default build/run), as an
// absolute path.
QString runFolder();

// True when the run folder holds deutsch.mdb; otherwise marks the benchmark skipped, saying how
// to build the file.
bool haveGerman(benchmark::State& state);

// Copies the run folder's deutsch.mdb into folder, for benchmarks that change the file; false
// after marking the benchmark skipped.
bool copyGerman(benchmark::State& state, const QString& folder);

// The application object for benchmarks that build widgets, created on first use on the
// offscreen platform unless another is chosen. False when only a non-GUI application exists.
// createdMs: how long the creation took, 0 when the application existed already.
bool ensureGuiApplication(double* createdMs = nullptr);
// ensureGuiApplication(), marking the benchmark skipped when there is no GUI application.
bool ensureGuiApplication(benchmark::State& state);
