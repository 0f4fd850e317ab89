#pragma once

// `pelunar-bench --class N [--lessons L] [--seconds S] [--pace MS] [--drop PERCENT]`: a whole
// class (or school) on one broker: a mosquitto on a free loopback port, L headless hosts
// (pelunar-admin lesson-host, one per lesson) and N simulated pupils running the real client
// code in threads, each submitting valid, invalid and repeated words every MS milliseconds, with
// some pupils dropped and rejoined mid-turn. Prints the figures and ends with the line
// "class: pupils=N verdicts=V p50_ms=X p99_ms=Y lost=L recount=equal|differs".
bool classModeRequested(int argc, char** argv);
int runClassMode(int argc, char** argv);
