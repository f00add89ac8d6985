#!/usr/bin/env bash
# Installs every system package the client, its tests, its checks and its demo need, on Debian 12.
# Idempotent.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git openssl ca-certificates
  libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libcairo2-dev libjpeg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld clang-format-14 clang-tidy-14
  libgtk-4-dev libwebkitgtk-6.0-dev libsecret-1-dev
  dbus-daemon gnome-keyring  # a session bus and a Secret Service that desktop tests start for themselves
  xvfb xauth libxtst-dev fonts-noto-cjk imagemagick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
