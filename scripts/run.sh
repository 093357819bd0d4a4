#!/usr/bin/env bash
# The suite's main job for a newcomer: the file server. Builds the optimised
# tree, makes a demo drive under the build folder, and runs kovhub headless
# in the foreground on 127.0.0.1, port 2002 (PORT=n make run for another),
# with accounting on and one account, DEMO with the password "demo", after
# printing kovnet commands to try from another terminal (the README's
# examples). Ctrl-C stops it.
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
data=$demo/data            # the server's data directory, beside the drive, not on it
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

printf '[General]\nPath="%s"\n' "$data" >"$config/Pellmor, Inc./Kov-Net.conf"

# The account and the settings, made the way an administrator makes them.
kovhub=$PWD/build/release/kovhub/kovhub
export XDG_CONFIG_HOME=$config
printf 'demo\n' | "$kovhub" --add-account DEMO >/dev/null
"$kovhub" --set accounting=on >/dev/null

port=${PORT:-2002}
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  echo "run: port $port is in use; PORT=n make run picks another" >&2
  exit 1
fi

cat <<TRY

kovhub demo: drive C: is $disk
data directory (KOVUAF.WIN, KovNet.cfg, Event.Log): $data
accounting is on; the account is DEMO, password "demo".
Try from another terminal, in $PWD:

  export PATH="$PWD/build/release/tools/kovnet:\$PATH" KOVNET_PASSWORD=demo
  kovnet --port $port --user DEMO ping
  kovnet --port $port --user DEMO dir 'C:\\...\\*.*'
  kovnet --port $port --user DEMO stat 'C:\\README.TXT'
  kovnet --port $port --user DEMO open 1 'C:\\README.TXT' --read-only \\; read 1 200 \\; close 1
  kovnet --port $port --user DEMO get 'C:\\DATA\\SAMPLE.BIN' /tmp/SAMPLE.BIN
  kovnet --port $port --user DEMO put README.md 'C:\\DOCS\\README.MD'
  kovnet --port $port --user DEMO mkdir 'C:\\NEW\\DEEP' \\; rename 'C:\\DOCS\\README.MD' 'C:\\NEW\\DEEP\\R.MD'
  kovnet --port $port --user DEMO disk C: \\; device TTA0: 6 \\; jobs
  kovnet --port $port --user DEMO script tools/kovnet/demo.kov
  kovnet --port $port --user DEMO load --connections 16 --seconds 3
  kovnet --help    (every command)

Ctrl-C stops the server.

TRY
exec "$kovhub" --headless --address 127.0.0.1 --port "$port" --drive "C=$disk"
