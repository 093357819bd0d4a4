#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# Idempotent, and silent when everything is already there. With --bench it
# also installs the peers the benchmarks compare against; with --screenshots
# the tools that take pictures of the windows under Xvfb.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ make libgtest-dev
  qt6-base-dev
  # the terminal client reads the Caps Lock state from X11
  libx11-dev
  # the character-cell windows' font
  fonts-dejavu-core
  # fuzzing tree
  clang-19 libclang-rt-19-dev
  # real peers for end-to-end tests
  inetutils-telnetd vttest
  # the end-to-end window tests: a private X server, typed keys, and a
  # notification area for the file server's icon
  xvfb xdotool trayer
  # the Debian packages: built by CPack (dpkg-shlibdeps, file), checked by
  # lintian; the installed service's unit checked by systemd-analyze
  dpkg-dev file lintian systemd
)
bench_packages=(
  # benchmarks: the file server against iperf3 and Samba
  iperf3 samba smbclient
  # the file server under load: idle nodes and silent sockets held open
  python3
  # the editor's memory per line against vim's, measured by GNU time
  vim time
  # kovdir's system calls per entry
  strace
  # the terminal client's VT100 data path against libvterm
  libvterm-dev
  # the terminal client's file transfers against ZMODEM (sz to rz through a pty)
  lrzsz
)
screenshot_packages=(
  # looking at the windows: scripts/screenshot-nib.sh
  imagemagick openbox
)
if [[ ${1:-} == --bench ]]; then packages+=("${bench_packages[@]}"); fi
if [[ ${1:-} == --screenshots ]]; then packages+=("${screenshot_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  [[ $p == \#* ]] && continue
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
