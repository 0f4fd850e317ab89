#pragma once

// `pelunar-bench --first-window [RUNS]`: how long a new process takes until its first window is
// painted on the display, for the game (main menu) and for a bare Qt window of the same size.
bool firstWindowModeRequested(int argc, char** argv);
int runFirstWindowMode(int argc, char** argv);
