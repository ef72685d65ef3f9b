#!/usr/bin/env bash
# build-template.sh GBAK GFIX BACKUP OUTPUT
# Restores a backup into the database file the tests copy for each throw-away archive, with forced
# writes off. Written aside and renamed, so a test copying it never sees half a file.
set -euo pipefail
gbak=$1; gfix=$2; backup=$3; out=$4

tmp="$out.tmp"
rm -f "$tmp"
"$gbak" -c -user SYSDBA "$backup" "$tmp"
"$gfix" -user SYSDBA -write async "$tmp"
mv -f "$tmp" "$out"
