#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. The program folder is build/bin:
# the archive ARCHIVIO.GDB is created there from files/NEW.GBK on the first start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF
cmake --build "$root/build" --target quorvata
exec "$root/build/bin/quorvata" "$@"
