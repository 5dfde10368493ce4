// One benchmark program for the whole project, so that every ratio between our figures
// and the peers' and the floor's comes from one run on one machine.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
