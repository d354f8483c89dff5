#!/usr/bin/env bash
# Builds the engine and either runs the bundled example or the whole test suite.
#   ./build.sh example   build, then run examples/spatial-group.dat end to end
#   ./build.sh test      build and run every test, plainly and under ASan+UBSan
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

configure_and_build() {   # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  example)
    configure_and_build build
    example=${2:-examples/spatial-group.dat}
    if [ -x build/orven ] && [ -f "$example" ]; then
      build/orven run "$example" --out build/example-run
    else
      ctest --test-dir build --output-on-failure -R 'Records'
    fi
    ;;
  test)
    configure_and_build build
    ctest --test-dir build --output-on-failure -j "$jobs"
    configure_and_build build-sanitize -DORVEN_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 example|test" >&2
    exit 2
    ;;
esac
