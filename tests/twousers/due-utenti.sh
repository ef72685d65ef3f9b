#!/usr/bin/env bash
# Two users on a real Firebird 3 server: starts a private server on a loopback address and port,
# with its own configuration, lock folder and security database in a temporary folder, creates its
# user, runs the two-user driver against it and stops it again, whatever happens. Meanwhile every
# process's command line is watched: the password must be on none, and gbak must read it from a file.
# Usage: due-utenti.sh <driver> <archive to copy>. The password is QV_DUE_UTENTI_PASSWORD, else a new
# random one. The driver stops and starts the server itself (a lost connection): QV_SERVER_CTL names
# a command that takes "stop" or "start".
set -euo pipefail
server_bin=$(command -v firebird || echo /usr/sbin/firebird)
lib=$(ls -d /usr/lib/*/firebird/3.0 2>/dev/null | head -n 1)

listening() { (exec 3<>"/dev/tcp/127.0.0.2/$1") 2>/dev/null; }

# The server of the folder $tmp (configured for port $1); its process id in $tmp/server.pid.
start_server() {
  # The server ends by itself should this script be killed before its trap runs.
  FIREBIRD="$tmp/root" FIREBIRD_LOCK="$tmp/lock" FIREBIRD_TMP="$tmp" timeout -k 5 480 "$server_bin" >> "$tmp/server.log" 2>&1 < /dev/null &
  local pid=$!
  echo "$pid" > "$tmp/server.pid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 1
    listening "$1" && return 0
    sleep 0.2
  done
  return 1
}

stop_server() {
  local pid
  pid=$(cat "$tmp/server.pid" 2>/dev/null) || return 0
  rm -f "$tmp/server.pid"
  if kill -TERM "$pid" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
}

# due-utenti.sh --server stop|start <folder> <port>: the driver's own stop and restart.
if [ "${1:-}" = --server ]; then
  tmp=$3
  case $2 in
    stop) stop_server ;;
    start) start_server "$4" ;;
  esac
  exit
fi

driver=$1
archivio=$2
[ -x "$server_bin" ] && [ -n "$lib" ] || { echo "firebird3.0-server is not installed (scripts/install-deps.sh)"; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/qv-due-utenti.XXXXXX")
watch_pid=""
stop() {
  [ -z "$watch_pid" ] || kill "$watch_pid" 2>/dev/null || true
  stop_server
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap stop EXIT

# The server's own root: the installed engine, plugins and messages with a configuration of its own.
root="$tmp/root"
mkdir -p "$root" "$tmp/lock" "$tmp/programma"
for f in UDF intl lib plugins firebird.msg plugins.conf; do ln -s "$lib/$f" "$root/$f"; done
touch "$root/databases.conf"
export FIREBIRD_LOCK="$tmp/lock" FIREBIRD_TMP="$tmp"

password=${QV_DUE_UTENTI_PASSWORD:-$(head -c 18 /dev/urandom | base64 | tr -d '/+=')}
user=SYSDBA
printf '[DATABASE]\r\nSYSDBA=%s\r\n[SERVER]\r\nGBAK=%s/\r\n' "$user" "$(dirname "$(command -v gbak)")" > "$tmp/programma/Opzioni.INI"

# The engine reads it from the root named by FIREBIRD: the embedded isql below as well as the server.
configure() {
  cat > "$root/firebird.conf" <<CONF
RemoteBindAddress = 127.0.0.2
RemoteServicePort = $1
SecurityDatabase = $tmp/security3.fdb
ServerMode = Super
UdfAccess = None
CONF
}

# The security database and the user, made by the embedded engine; the SQL goes on standard input.
configure 3055
printf "CREATE DATABASE '%s';\n" "$tmp/security3.fdb" | FIREBIRD="$root" isql-fb -q
printf "CONNECT '%s' USER %s;\nCREATE USER %s PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" \
  "$tmp/security3.fdb" "$user" "$user" "$password" | FIREBIRD="$root" isql-fb -q
cp "$archivio" "$tmp/ARCHIVIO.GDB"

# A free port from 3055 on: other runs of this script may hold one.
port=""
for p in $(seq 3055 3075); do
  listening "$p" && continue
  configure "$p"
  if start_server "$p"; then port=$p; break; fi
  stop_server
done
[ -n "$port" ] || { echo "the server did not start:"; cat "$tmp/server.log"; exit 1; }

# The patterns are read from files, so the watcher's own command lines hold neither.
printf '%s' "$password" > "$tmp/password.pattern"
printf '%s' '-fetch_password' > "$tmp/fetch.pattern"
( while :; do
    grep -laFf "$tmp/password.pattern" /proc/[0-9]*/cmdline >> "$tmp/leaks" 2>/dev/null || true
    for c in $(grep -laFf "$tmp/fetch.pattern" /proc/[0-9]*/cmdline 2>/dev/null); do
      tr '\0' ' ' < "$c" 2>/dev/null | grep -a gbak >> "$tmp/gbak" || true
    done
    sleep 0.02
  done ) &
watch_pid=$!

# The server the driver starts again does not inherit the driver's password.
printf '#!/bin/sh\nexec env -u ISC_PASSWORD bash %q --server "$1" %q %q\n' "$(readlink -f "$0")" "$tmp" "$port" > "$tmp/server-ctl"
chmod +x "$tmp/server-ctl"

status=0
QV_SERVER="127.0.0.2/$port" QV_SERVER_CTL="$tmp/server-ctl" QV_ARCHIVIO="$tmp/ARCHIVIO.GDB" QV_CARTELLA="$tmp/programma" ISC_PASSWORD="$password" \
  timeout -k 10 420 "$driver" || status=$?

kill "$watch_pid" 2>/dev/null || true
wait "$watch_pid" 2>/dev/null || true
watch_pid=""
if [ -s "$tmp/leaks" ]; then
  echo "the password was on a command line: $(sort -u "$tmp/leaks" | tr '\n' ' ')"
  status=1
fi
if [ ! -s "$tmp/gbak" ]; then
  echo "no gbak with -fetch_password was seen"
  status=1
else
  echo "gbak ran as: $(head -n 1 "$tmp/gbak" | sed "s#$tmp#<tmp>#g")"
fi
exit $status
