#!/usr/bin/env bash
# Builds the engine and either runs the bundled example or the whole test suite.
#   ./build.sh example   build the engine and the runner only (no tests: neither
#                        GoogleTest nor gfortran needed), then run every
#                        bundled example end to end (./build.sh example FILE
#                        runs that input alone)
#   ./build.sh test      build and run every test, plainly and under ASan+UBSan
#   ./build.sh bench     build Release and print, for a fixed set of inputs,
#                        each whole run's wall and CPU time, peak memory and
#                        lateral pile solves against the time of a bare pile
#                        kernel for the same solves (bench [--repeat N]
#                        [INPUT...] for medians of N runs, other inputs)
#   ./build.sh bench-plate  build Release and print the time of a plate
#                        iteration for NX = NY = 8, 16, 32, 64 against the
#                        frontal solver's cost model (bench-plate N... for
#                        other meshes)
# JOBS sets the number of compile and test jobs (JOBS=3 ./build.sh test);
# without it, as many as the machine has processors.
set -euo pipefail
cd "$(dirname "$0")"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
case "$jobs" in
  ''|*[!0-9]*|0) echo "$0: JOBS must be a whole number above 0, not '$jobs'" >&2; exit 2 ;;
esac

configure_and_build() {   # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  example)
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DORVEN_TESTS=OFF
    # Each run writes its files to build/example-run/<name>; the first run
    # that does not end with status 0 stops the command with that status.
    if [ $# -ge 2 ]; then examples=("$2"); else examples=(examples/*.dat); fi
    for example in "${examples[@]}"; do
      name=$(basename "$example"); name=${name%.*}
      build/orven run "$example" --out "build/example-run/$name"
    done
    ;;
  test)
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DORVEN_TESTS=ON
    ctest --test-dir build --output-on-failure -j "$jobs"
    # Line tables are enough for the sanitizers' reports; -O1 keeps the
    # instrumented build quick to compile.
    configure_and_build build-sanitize -DORVEN_SANITIZE=ON -DORVEN_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    ;;
  bench|bench-plate)
    if [ "$1" = bench ]; then target=run_times; else target=plate_iterations; fi
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j "$jobs" --target "$target"
    shift
    "build/bench/$target" "$@"
    ;;
  *)
    echo "usage: $0 example|test|bench|bench-plate" >&2
    exit 2
    ;;
esac
