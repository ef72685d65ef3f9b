#!/bin/bash
# Kills the program's code with SIGKILL at many points of one operation and checks each time that
# the archive attaches with every committed row, that nothing half-done is visible and that the
# main window starts on it again (the driver does all that); then starts the program itself on the
# folder the last kill left.
#   guasti.sh OPERATION DRIVER PROGRAM
# QV_GUASTI_SEME replays a run's kill points (the seed is printed first); QV_GUASTI_UCCISIONI
# changes their number.
set -u
operazione="$1"
driver="$2"
programma="$3"
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
"$driver" serie "$operazione" "$lavoro" "${QV_GUASTI_UCCISIONI:-20}" "${QV_GUASTI_SEME:-$(date +%s)}"
fallimenti=$?

mkdir -p "$lavoro/lock"
FIREBIRD_LOCK="$lavoro/lock" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$programma" --dir "$lavoro/prova" >"$lavoro/avvio.txt" 2>&1 &
avvio=$!
# Bounded by the program's own timeout, however slow a loaded machine makes its start.
until grep -q "Versione archivio: " "$lavoro/avvio.txt" || ! kill -0 "$avvio" 2>/dev/null; do
  sleep 0.1
done
if grep -q "Versione archivio: " "$lavoro/avvio.txt"; then
  kill -TERM "$avvio"
else
  echo "the program did not start after the kills:"
  cat "$lavoro/avvio.txt"
  fallimenti=$((fallimenti + 1))
fi
wait "$avvio" 2>/dev/null

[ "$fallimenti" -eq 0 ] && echo "$operazione: intact after every kill"
exit "$fallimenti"
