#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan and runs every test, offscreen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
"$root/scripts/install-deps.sh"
# No warnings, and the benchmarks built (not run) so they cannot rot. A build from scratch on two
# cores: sources in batches, line tables only (the sanitizers' reports keep their files and lines)
# and lld, which links the sanitized programs about three times faster than ld.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_TESTS=ON \
  -DQV_WERROR=ON -DQV_BUILD_BENCH=ON -DQV_UNITY_BUILD=ON -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
  -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"

# The desktop tests: the real program on a throw-away X server with a window manager.
"$root/scripts/desktop-session.sh" ctest --test-dir "$build" -L desktop --output-on-failure "$@"
