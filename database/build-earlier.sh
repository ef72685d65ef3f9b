#!/usr/bin/env bash
# build-earlier.sh GIT SOURCE COMMIT ISQL GBAK GFIX WORKDIR OUTPUT
# The archive an earlier build made: the commit's own database scripts, taken from the
# repository's history, built by that commit's build-newgbk.sh and restored for the tests with
# forced writes off. Without that history (a copy of the sources, a shallow clone) OUTPUT is left
# empty and the tests that need it skip.
set -euo pipefail
git=$1; source=$2; commit=$3; isql=$4; gbak=$5; gfix=$6; work=$7; out=$8

# The scripts commit often and each commit waits for the disk: in memory, where there is room,
# the build takes seconds instead of minutes.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  work=$(mktemp -d /dev/shm/qv-precedente.XXXXXX)
fi
trap 'rm -rf "$work"' EXIT
rm -rf "$work"
mkdir -p "$work" "$(dirname "$out")"
if ! "$git" -C "$source" archive "$commit" database 2>/dev/null | tar -x -C "$work" 2>/dev/null \
   || [ ! -x "$work/database/build-newgbk.sh" ]; then
  echo "build-earlier.sh: commit $commit not in the history of $source: its archive is not made" >&2
  : > "$out"
  exit 0
fi
"$work/database/build-newgbk.sh" "$isql" "$gbak" "$work/build" "$work/NEW.GBK" $(ls "$work"/database/schema/*.sql | sort)
"$(dirname "$0")/build-template.sh" "$gbak" "$gfix" "$work/NEW.GBK" "$out"
