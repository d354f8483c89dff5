#!/usr/bin/env bash
# Builds the engine and either runs the bundled example or the whole test suite.
#   ./build.sh example   build, then run examples/spatial-group.dat end to end
#   ./build.sh test      build and run every test, plainly and under ASan+UBSan
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

configure_and_build() {   # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  example)
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    example=${2:-examples/spatial-group.dat}
    build/orven run "$example" --out build/example-run
    ;;
  test)
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    ctest --test-dir build --output-on-failure -j "$jobs"
    # Line tables are enough for the sanitizers' reports; -O1 keeps the
    # instrumented build quick to compile.
    configure_and_build build-sanitize -DORVEN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 example|test" >&2
    exit 2
    ;;
esac
