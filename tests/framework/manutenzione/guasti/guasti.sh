#!/bin/bash
# Kills the program with SIGKILL while it backs up, restores or compacts the archive, at several
# moments, and checks each time that the archive still opens with every row it had.
set -u
programma="$1"
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
righe=20000
# Each process gets an engine lock folder of its own: a process killed while it holds one of the
# engine's shared mutexes (the user mapping's, say) would otherwise block every later attachment
# on this machine. The archive's own consistency is in its file, which is what is tested here.
n=0
motore() {
  n=$((n + 1))
  mkdir -p "$cartella/lock$n"
  FIREBIRD_LOCK="$cartella/lock$n" timeout 300 "$@"
}
motore "$programma" prepara "$cartella/programma" "$righe" || { echo "preparation failed"; exit 1; }
fallimenti=0
for operazione in backup ripristina compatta; do
  for attesa in 0.3 0.8 1.5 2.5; do
    n=$((n + 1))
    mkdir -p "$cartella/lock$n"
    FIREBIRD_LOCK="$cartella/lock$n" "$programma" "$operazione" "$cartella/programma" >/dev/null 2>&1 &
    figlio=$!
    sleep "$attesa"
    kill -9 "$figlio" 2>/dev/null
    wait "$figlio" 2>/dev/null
    trovati=$(motore "$programma" verifica "$cartella/programma" "$righe" 2>&1)
    if [ $? -ne 0 ]; then
      echo "after killing $operazione at ${attesa}s: $trovati (expected $righe rows)"
      fallimenti=$((fallimenti + 1))
    fi
    # A compaction killed between its two steps leaves the former archive as TEMPCMP.GDB: the
    # next one refuses until it is moved away, as the user is told.
    rm -f "$cartella/programma/TEMPCMP.GDB"
  done
done
[ "$fallimenti" -eq 0 ] && echo "archive intact after every kill"
exit "$fallimenti"
