#!/usr/bin/env bash
# Installs what building, testing and running Ruvelo needs on Debian 12,
# skipping what is already there. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build clang clang-tidy g++ libclang-rt-14-dev lld pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  qtkeychain-qt6-dev
  libcurl4-openssl-dev libssl-dev libzip-dev libpng-dev libjpeg-dev libgif-dev zlib1g-dev libxxhash-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
