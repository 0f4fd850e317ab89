#pragma once

// The --session mode of pelunar-bench: one game session in a process of its own, printing the
// process's memory at the menu and during turns, and the time from a turn's start to its board
// painted (see bench_session.cpp).
bool sessionModeRequested(int argc, char** argv);
int runSessionMode(int argc, char** argv);
