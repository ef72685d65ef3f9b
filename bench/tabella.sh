#!/usr/bin/env bash
# The end-to-end speed table: makes the large archive (or reuses the one in the folder), runs every
# end-to-end bench on it and prints one table, each measurement against its bare baseline measured
# in the same run, with its limit.
#
# Usage: bench/tabella.sh [folder] [scale] [bench...]
#   folder  the program folder of the archive (default build-rel/archivio-grande); made by
#           bench_genera_archivio when it holds no ARCHIVIO.GDB, else used as it is
#   scale   of the archive when it is made (default 1: 500 companies, 200,000 workers, 1,000,000
#           visits, about 600,000 events, 20,000 invoices)
#   bench   only these of the table's benches (startup archivi visite fatture eventi print_list
#           relazione_sanitaria mansioni manutenzione); all by default
# Environment: QV_BUILD (default build-rel, a Release build with -DQV_BUILD_BENCH=ON), QV_BENCH_GIRI
# (runs of each measurement, default 3; backup, restore and compaction run once). Each bench's own
# output goes into <folder>/tabella/<bench>.log.
set -euo pipefail

radice="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${QV_BUILD:-$radice/build-rel}" && pwd)"
cartella="${1:-$build/archivio-grande}"
scala="${2:-1}"
scelti=("${@:3}")
giri="${QV_BENCH_GIRI:-3}"

mkdir -p "$cartella"
cartella="$(cd "$cartella" && pwd)"
if [[ ! -f "$cartella/ARCHIVIO.GDB" ]]; then
    echo "generating the archive at scale $scala into $cartella"
    "$build/bench/bench_genera_archivio" "$cartella" "$scala" | tee "$cartella/generazione.log"
fi
log="$cartella/tabella"
mkdir -p "$log"

# Bench, runs, title of its rows. The duty push makes its own company of 400 workers (it empties
# every worker's risks before each run), so it is the one bench not run on the generated archive.
misure=(
    "startup $giri Avvio"
    "archivi $giri Archivi"
    "visite $giri Visite"
    "fatture $giri Fatture"
    "eventi $giri Agenda"
    "print_list $giri Stampa"
    "relazione_sanitaria $giri Documenti"
    "mansioni $giri Mansioni"
    "manutenzione 1 Manutenzione"
)

inizio=$(date +%s)
carico_prima="$(uptime)"
righe=()
for m in "${misure[@]}"; do
    read -r bench n titolo <<<"$m"
    if ((${#scelti[@]})) && [[ " ${scelti[*]} " != *" $bench "* ]]; then
        continue
    fi
    echo "running bench_$bench ..." >&2
    if ! QT_QPA_PLATFORM=offscreen QV_BENCH_CARTELLA="$cartella" QV_BENCH_GIRI="$n" "$build/bench/bench_$bench" >"$log/$bench.log" 2>&1; then
        righe+=("$titolo|bench_$bench failed: see $log/$bench.log||||")
        continue
    fi
    # The lines bench/Misura.h's report() writes: what, ours, bare, ratio, limit and verdict.
    while IFS= read -r riga; do
        righe+=("$titolo|$riga")
    done < <(sed -nE 's/^(.*[^ ]) +([0-9.]+) ms  bare +([0-9.]+) ms  ratio +([0-9.]+)  \((limit ([0-9.]+)\) (ok|OVER)|no limit\)).*$/\1|\2|\3|\4|\6|\7/p' \
        "$log/$bench.log")
done

echo
echo "End-to-end speed table, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$radice" rev-parse --short HEAD 2>/dev/null || echo '?')"
echo "archive: $cartella ($(du -sh "$cartella/ARCHIVIO.GDB" | cut -f1)); runs: $giri (best of)"
if [[ -f "$cartella/generazione.log" ]]; then
    head -1 "$cartella/generazione.log"
fi
echo "load before: ${carico_prima##*load average: }; after: $(uptime | sed 's/.*load average: //'); $(nproc) cores available"
printf '\n%-12s %-44s %12s %12s %7s %6s  %s\n' "area" "measurement" "program ms" "bare ms" "ratio" "limit" ""
for r in "${righe[@]}"; do
    IFS='|' read -r titolo cosa nostro nudo rapporto limite esito <<<"$r"
    if [[ -z "$nostro" ]]; then
        printf '%-12s %s\n' "$titolo" "$cosa"
        continue
    fi
    printf '%-12s %-44s %12s %12s %7s %6s  %s\n' "$titolo" "$cosa" "$nostro" "$nudo" "$rapporto" "${limite:--}" "$esito"
done
echo
echo "total $(( $(date +%s) - inizio )) s; the benches' own lines are in $log"
