#!/usr/bin/env bash
# build-newgbk.sh ISQL GBAK WORKDIR OUTPUT SCRIPT...
# Applies the schema scripts, in the order given, to a fresh embedded database and backs it up.
set -euo pipefail
isql=$1; gbak=$2; work=$3; out=$4; shift 4

mkdir -p "$work" "$(dirname "$out")"
db="$work/NEW.GDB"
driver="$work/build.sql"
rm -f "$db" "$driver"

{
  echo "SET BAIL ON;"
  echo "CREATE DATABASE '$db' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;"
  for script in "$@"; do
    echo "INPUT '$script';"
  done
  echo "COMMIT;"
} > "$driver"

# Embedded engine: a local path needs no server and no password.
"$isql" -q -b -user SYSDBA -i "$driver"
"$gbak" -b -user SYSDBA "$db" "$out.tmp"
mv -f "$out.tmp" "$out"
rm -f "$db"
