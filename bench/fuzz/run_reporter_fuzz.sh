#!/usr/bin/env bash
# Builds the template engine's fuzz target with clang and libFuzzer (ASan and UBSan) and runs it.
# Usage: bench/fuzz/run_reporter_fuzz.sh [seconds, default 60]. Not part of CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus"

clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src/reporter" -I"$root/src/platform" $(pkg-config --cflags Qt6Core) \
    "$root/bench/fuzz/reporter_fuzz.cpp" "$root/src/reporter/uFreeReporter.cpp" "$root/src/platform/core/TextEncoding.cpp" \
    $(pkg-config --libs Qt6Core) -o "$out/reporter_fuzz"

# Seeds: the first byte chooses RTF (odd) or plain text (even).
printf '\001Gentile \\{Aziende.RAGIONESOCIALE\\},\\par' > "$out/corpus/seed-value"
printf '\001\\{for \\b Aziende_Reparti\\b0 \\}x\\{if a\\}y\\{endif\\}\\{end\\}' > "$out/corpus/seed-blocks"
printf "\001\\\\{Citt\\\\'e0\\\\}\\\\\\\\{\\\\b x}\\\\{func F x\\\\}" > "$out/corpus/seed-escapes"
printf "\001{\\\\uc2 \\\\{Citt\\\\u224\\\\'e0\\\\'e0\\\\}}\\\\uc0 \\\\{\\\\u-10179\\\\u-8704\\\\}" > "$out/corpus/seed-unicode"
printf '\000a\\{for x\\}\\{for y\\}b\\{end\\}\\{end\\}\\{!x\\}' > "$out/corpus/seed-plain"

"$out/reporter_fuzz" -max_total_time="${1:-60}" -max_len=4096 -timeout=10 "$out/corpus"
