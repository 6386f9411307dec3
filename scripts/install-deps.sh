#!/usr/bin/env bash
# Brings every Debian package the project builds, tests and runs with.
# Idempotent: installs only what is missing, quiet when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird-dev libfbclient2 libib-util
  qt6-base-dev fonts-dejavu-core xvfb xauth
  qt6-charts-dev libqt6opengl6-dev  # the chart of the territorial array (Qt Charts needs the OpenGL module to configure)
  libpugixml-dev libzip-dev libxlsxwriter-dev
  xdg-utils libreoffice-writer-nogui libreoffice-calc-nogui  # documents opened and converted
  libxml2-dev  # the streaming reader of exchange files
  libxml2-utils  # xmllint: the tests check the packages the client writes
  clang libclang-rt-dev  # the fuzzing build of the server library (scripts/fuzz.sh)
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Root rights are needed to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
