#!/usr/bin/env bash
# The suite's main job for a newcomer: the file server. Builds the optimised
# tree, makes a demo drive under the build folder, and runs kovhub headless
# in the foreground on 127.0.0.1 at a free high port with accounting off,
# after printing kovnet commands to try from another terminal. Ctrl-C stops it.
#
# The server reads its data directory from the settings value "Path"; the
# settings folder (XDG_CONFIG_HOME) is pointed into the build folder, so the
# user's own settings are neither read nor changed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target kovhub kovnet

demo=$PWD/build/release/kovhub-demo
disk=$demo/disk            # drive C: of the nodes
data=$disk/KOVHUB          # the server's data directory, on that drive
config=$demo/config        # XDG_CONFIG_HOME for the server
rm -rf "$demo"
mkdir -p "$data" "$disk/DOCS" "$disk/SRC/NET" "$disk/DATA" "$config/Pellmor, Inc."

make_file() {  # path size date
  head -c "$2" /dev/zero | tr '\0' 'x' >"$disk/$1"
  touch -d "$3" "$disk/$1"
}
printf 'Welcome to the kovhub demo drive.\r\nEverything here is under %s.\r\n' "$disk" >"$disk/README.TXT"
make_file DOCS/GUIDE.TXT 8400 "2024-02-11 11:03"
make_file DOCS/CHANGES.TXT 2048 "2024-03-08 16:20"
make_file SRC/MAIN.CPP 930 "2024-03-10 08:05"
make_file SRC/NET/LINK.CPP 12500 "2024-03-07 14:31"
head -c $((3 * 1024 * 1024)) /dev/urandom >"$disk/DATA/SAMPLE.BIN"

# KovNet.cfg: one tagged-field record, tag 10 (accounting) = 0, then the end mark.
printf '\x0a\x01\x00\x00' >"$data/KovNet.cfg"
printf '[General]\nPath="%s"\n' "$data" >"$config/Pellmor, Inc./Kov-Net.conf"

# A free high port: one where nothing answers a connection.
port=
for _ in $(seq 50); do
  candidate=$((20000 + RANDOM % 40000))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
    port=$candidate
    break
  fi
done
[[ -n $port ]] || { echo "run: no free port found" >&2; exit 1; }

kovnet="build/release/tools/kovnet/kovnet --port $port"
cat <<TRY

kovhub demo: drive C: is $disk
data directory (KovNet.cfg, Event.Log): $data
Try from another terminal, in $PWD:

  $kovnet ping
  $kovnet dir 'C:\\...\\*.*'
  $kovnet stat 'C:\\README.TXT'
  $kovnet open 1 'C:\\README.TXT' --read-only \\; read 1 200 \\; close 1
  $kovnet get 'C:\\DATA\\SAMPLE.BIN' /tmp/SAMPLE.BIN
  $kovnet put README.md 'C:\\DOCS\\README.MD'
  $kovnet mkdir 'C:\\NEW\\DEEP' \\; rename 'C:\\DOCS\\README.MD' 'C:\\NEW\\DEEP\\R.MD'
  $kovnet disk C: \\; device TTA0: 6 \\; jobs
  $kovnet load --connections 16 --seconds 3
  build/release/tools/kovnet/kovnet --help    (every command)

Ctrl-C stops the server.

TRY
XDG_CONFIG_HOME=$config exec "$PWD/build/release/kovhub/kovhub" --headless --address 127.0.0.1 --port "$port" --drive "C=$disk"
