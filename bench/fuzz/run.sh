#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan in build-fuzz/ and runs
# each one in turn. Not part of CI nor of scripts/test.sh.
# Usage: bench/fuzz/run.sh [seconds per target, default 60] [target...]
# A crash leaves its input as build-fuzz/fuzz/crash-* (or leak-*, timeout-*) and stops the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build-fuzz"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ini_fuzz grd_fuzz stm_fuzz spec_fuzz criteria_fuzz reporter_fuzz)

CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_BUILD_FUZZ=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --target "${targets[@]}" -- -j "${QV_FUZZ_JOBS:-3}"

# Seeds, one file each: what the program's own files look like.
seed() { mkdir -p "$out/corpus/$1"; printf "$3" > "$out/corpus/$1/$2"; }
seed ini_fuzz opzioni '\001[GENERALE]\r\nPERCORSO=C:\\Dati\r\n; nota\r\n[Stampante]\r\nNOME=PDF\r\nNOME=doppio\r\n'
seed ini_fuzz cp1252 '\000[SEZIONE]\nCITT\340=Forl\354\nVUOTA=\n[sezione]\nALTRA = 1'
seed grd_fuzz layout 'CODICE=80\nCOGNOME\n\nCITTA=120\n'
seed stm_fuzz layout '[GENERALI]\nTITOLO=Elenco\nMARGINI=10|10|10|10\nDIMFONT=9\n[TAB]\nORIZZONTALE=1\n[TAB_CAMPI]\n1=Codice|CODICE|R|60\n2=Cognome|COGNOME|L|200\n3=Saldo|SALDO|R|80|M\n[TAB_TOTALI]\n1=3|[SUM(qryStampa."SALDO", DatiMaster1)]\n[GIU_CAMPI]\n1=Cognome|COGNOME|L|400|P\n'
seed spec_fuzz tabellare 'Codice|CODICE|R|60\nCognome|COGNOME|L|200\nSaldo|SALDO|R|80|M\0002|Totale\n3|[SUM(qryStampa."SALDO", DatiMaster1)]\0005|5|10|20\0000'
seed spec_fuzz scheda 'Cognome|COGNOME|C|300|P\nCodice|CODICE|L|40\0\0000|0|0|0\0002'
seed criteria_fuzz tipi 'ross\n>=1\n<>0\n=1099511627776\n<1,5\n>2.25\n-0,50\nS\n29/02/2024\n23:59\n31/12/1999 08:00\n\303\250'
seed reporter_fuzz value '\001Gentile \\{Aziende.RAGIONESOCIALE\\},\\par'
seed reporter_fuzz blocks '\001\\{for \\b Aziende_Reparti\\b0 \\}x\\{if a\\}y\\{endif\\}\\{end\\}'
seed reporter_fuzz escapes "\001\\\\{Citt\\\\'e0\\\\}\\\\\\\\{\\\\b x}\\\\{func F x\\\\}"
seed reporter_fuzz unicode "\001{\\\\uc2 \\\\{Citt\\\\u224\\\\'e0\\\\'e0\\\\}}\\\\uc0 \\\\{\\\\u-10179\\\\u-8704\\\\}"
seed reporter_fuzz plain '\000a\\{for x\\}\\{for y\\}b\\{end\\}\\{end\\}\\{!x\\}'

# The targets write their inputs to files: in memory, each run costs no disk flush.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$out/fuzz"
for t in "${targets[@]}"; do
  echo "== $t: $seconds s"
  "./$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    "$out/corpus/$t" 2>"$t.log" || { tail -n 60 "$t.log"; exit 1; }
  grep -E '^stat::number_of_executed_units|^Done' "$t.log" || true
done
echo "Every target ran clean."
