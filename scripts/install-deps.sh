#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  lld # scripts/test.sh links with it
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-translations-l10n # Qt's own Italian texts: standard buttons, file and input dialogs
  oxygen-icon-theme librsvg2-bin
  firebird3.0-server-core firebird3.0-utils firebird-dev
  firebird3.0-server # the two-user tests start a private server of their own
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation # Liberation: the print layouts' Arial and Courier New
  xvfb xauth x11-xkb-utils openbox xdotool
  poppler-utils # the print tests read their PDFs back with pdftotext
  libreoffice-writer-nogui # the document tests convert their RTF documents to PDF with soffice
  xdg-utils # the program opens documents, templates, the manual and folders through xdg-open
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

# The package may start the system's server: the program and the tests use the embedded engine or a
# server of their own, so it is stopped and kept from starting again.
if [[ " ${missing[*]} " == *" firebird3.0-server "* ]]; then
  if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
    $sudo systemctl disable --now firebird3.0 >/dev/null 2>&1 || true
  else
    $sudo service firebird3.0 stop >/dev/null 2>&1 || true
  fi
fi
