#!/usr/bin/env bash
# File transfer through the terminal client: a 16 MiB binary file uploaded
# to and downloaded from the scripted host over 127.0.0.1 with the real
# 25 ms tick. Prints MB/s, the share of time between ticks, and the ratio to
# the same link bytes sent raw over loopback. In the same run the same file
# goes from sz to rz (ZMODEM, lrzsz) through a pty, the transfer users of
# terminal lines know; each direction's speed is given as a ratio to it.
# Installs nothing (lrzsz comes with scripts/install-deps.sh --bench).
# KOVGC_TRANSFER_BENCH=path uses a build already made; MIB=n changes the size.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -n ${KOVGC_TRANSFER_BENCH:-} ]]; then
  bench=$KOVGC_TRANSFER_BENCH
else
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target kovgc_transfer_bench >/dev/null
  bench=$PWD/build/release/bench/kovgc/kovgc_transfer_bench
fi
mib=${MIB:-16}

# sz to rz through a pty: rz reads and writes the pty's terminal side (raw),
# sz its controlling side. Prints the seconds, or nothing when lrzsz is missing.
zmodem_seconds() {
  command -v sz >/dev/null && command -v rz >/dev/null || return 0
  python3 - "$mib" <<'EOF'
import os, pty, subprocess, sys, tempfile, time, tty
mib = int(sys.argv[1])
with tempfile.TemporaryDirectory() as folder:
    source = os.path.join(folder, "file.bin")
    with open(source, "wb") as out:
        out.write(os.urandom(mib * 1024 * 1024))
    target = os.path.join(folder, "in")
    os.mkdir(target)
    controller, terminal = pty.openpty()
    tty.setraw(terminal)
    quiet = subprocess.DEVNULL
    start = time.perf_counter()
    receiver = subprocess.Popen(["rz", "-y", "-q"], stdin=terminal, stdout=terminal, stderr=quiet, cwd=target)
    sender = subprocess.Popen(["sz", "-q", source], stdin=controller, stdout=controller, stderr=quiet)
    # Only the two programs hold the pty: when sz ends, rz sees the line hang
    # up instead of waiting out its time-out for sz's last word.
    os.close(controller)
    os.close(terminal)
    sender.wait()
    receiver.wait()
    seconds = time.perf_counter() - start
    with open(source, "rb") as a, open(os.path.join(target, "file.bin"), "rb") as b:
        whole = a.read() == b.read()
    print(f"{seconds:.4f}" if whole and sender.returncode == 0 and receiver.returncode == 0 else "")
EOF
}

status=0
out=$("$bench" "$mib") || status=$?
echo "$out"
zmodem=$(zmodem_seconds)
if [[ -z $zmodem ]]; then
  echo "sz -> rz: not measured (lrzsz missing or the transfer failed)"
  exit $status
fi
bytes=$((mib * 1024 * 1024))
awk -v z="$zmodem" -v bytes="$bytes" '
  BEGIN { zrate = bytes / 1e6 / z; printf "sz -> rz  %7.2f MB/s through a pty (%.3f s)\n", zrate, z }
  /^(upload|download) / {
    for (i = 1; i <= NF; ++i) if ($(i + 1) == "MB/s") rate = $i
    for (i = 1; i <= NF; ++i) if ($(i + 1) == "%") waiting = $i
    printf "%-8s  %.2f x sz -> rz (goal 1.0), %s %% of the time waiting for ticks\n", $1, rate / zrate, waiting
  }' <<<"$out"
exit $status
