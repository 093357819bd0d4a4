#!/usr/bin/env bash
# kovhub against its peers on 127.0.0.1, in one run, over the same files:
#   (a) a 1 GiB file read whole: `kovnet get` (1 MiB byte reads, code 67)
#       against `smbclient get` from an smbd started here, and against
#       iperf3's single-stream throughput (goals: >= 2.0x smbd, >= 1.0x
#       iperf3), and the servers' processor time per GiB sent (user and
#       system time from /proc/PID/stat, smbd's connection processes
#       included; goal for kovhub: <= 0.25 s);
#   (b) 64 connections doing open / read 512 bytes / close for 10 s:
#       requests per second and the 99th-percentile latency (goals: >= 70k
#       requests/s, p99 <= 3 ms);
#   (c) a recursive search returning 10,000 entries (codes 22/23, `kovnet
#       dir`) against `smbclient ls` of the same 10,000-file directory
#       (goal: no slower);
#   (d) a 100 MiB `kovnet get` on a server holding 10,000 idle logged-in
#       nodes and 1,000 silent sockets (bench/kovhub/hold_connections.py)
#       against the same copy on that server idle: resident memory, threads,
#       the time the nodes took to log in, and the copy's throughput.
# Timed commands run RUNS times (default 3) after one warm-up; the median
# counts, from process start to end (connection and login included on both
# sides). The server logs threads and authentication only, so that the
# event echo does not weigh on the small requests. Every process started
# here is stopped by its pid at the end. Installs iperf3 and Samba when
# missing (scripts/install-deps.sh --bench). KOVHUB=path and KOVNET=path use
# programs already built (bench/compare.sh points them at a baseline's);
# PARTS=ab runs only the parts named (default abcd).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
runs=${RUNS:-3}
parts=${PARTS:-abcd}
work=$PWD/build/bench/kovhub
big_mib=${BIG_MIB:-1024}
list_files=10000

scripts/install-deps.sh --bench
if [[ -n ${KOVHUB:-} && -n ${KOVNET:-} ]]; then
  kovhub=$KOVHUB kovnet=$KOVNET
else
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target kovhub kovnet >/dev/null
  kovhub=$PWD/build/release/kovhub/kovhub kovnet=$PWD/build/release/tools/kovnet/kovnet
fi

share=$work/share
mkdir -p "$share"
if [[ ! -f $share/BIG.done ]]; then
  echo "making a ${big_mib} MiB file and a directory of $list_files files..." >&2
  head -c $((big_mib * 1024 * 1024)) /dev/urandom >"$share/BIG.BIN"
  rm -rf "$share/LIST" && mkdir -p "$share/LIST"
  (cd "$share/LIST" && seq -f 'F%05g.DAT' "$list_files" | xargs touch)
  head -c 512 /dev/urandom >"$share/SMALL.DAT"
  touch "$share/BIG.done"
fi
chmod -R a+rX "$share"

# --- processes, each stopped by its pid at the end --------------------------
pids=()
stop_all() {
  local pid child children
  for pid in "${pids[@]}"; do
    # smbd serves each connection from a child of its own; those go first.
    children=$(ps --ppid "$pid" -o pid= 2>/dev/null || true)
    for child in $children; do kill "$child" 2>/dev/null || true; done
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_all EXIT

# A free port: one where nothing answers a connection, below the ephemeral
# range, whose ports the connections of (d) leave waiting after they close
# (a listener could not bind such a port for a minute).
used_ports=()
read -r ephemeral_low _ </proc/sys/net/ipv4/ip_local_port_range
port_span=$((ephemeral_low > 21024 ? ephemeral_low - 20000 : 40000))
free_port() {
  local candidate
  for _ in $(seq 100); do
    candidate=$((20000 + RANDOM % port_span))
    [[ " ${used_ports[*]} " == *" $candidate "* ]] && continue
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
      used_ports+=("$candidate")
      echo "$candidate"
      return
    fi
  done
  echo "no free port" >&2
  return 1
}

# wait_for_port PORT: until something listens there (10 s at most).
wait_for_port() {
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "nothing came to listen on port $1" >&2
  return 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }

# seconds COMMAND...: the median wall time of RUNS runs after a warm-up;
# fails when the command fails.
seconds() {
  "$@" >/dev/null
  local times=() i start
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    "$@" >/dev/null
    times+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | median
}

# --- kovhub: accounting off, events of threads and authentication only -------
hub_port=$(free_port)
hub_data=$work/hub-data
rm -rf "$hub_data" "$work/xdg" && mkdir -p "$hub_data" "$work/xdg/config" "$work/xdg/dirs"
# KovNet.cfg: tag 10 (accounting) = 0, tag 13 (event classes) = 0x09, end mark.
printf '\x0a\x01\x00\x0d\x01\x09\x00' >"$hub_data/KovNet.cfg"
(cd "$hub_data" && XDG_CONFIG_HOME=$work/xdg/config XDG_CONFIG_DIRS=$work/xdg/dirs \
  exec "$kovhub" --headless --address 127.0.0.1 --port "$hub_port" --drive "C=$share") 2>"$work/kovhub.log" &
pids+=($!)
wait_for_port "$hub_port"
node() { "$kovnet" --port "$hub_port" "$@"; }

# --- smbd on its own port, folders and configuration ---------------------------
smb_port=$(free_port)
smb=$work/smb
rm -rf "$smb" && mkdir -p "$smb"/{lock,state,cache,pid,private,ncalrpc,binddns}
sed -e "s|@WORK@|$smb|g" -e "s|@PORT@|$smb_port|g" -e "s|@SHARE@|$share|g" \
  bench/kovhub/smb.conf.in >"$smb/smb.conf"
# In a session of its own: smbd ends by signalling its whole process group,
# which must not be this script's (nor make's).
setsid smbd --foreground --no-process-group -s "$smb/smb.conf" </dev/null >"$smb/smbd.out" 2>&1 &
pids+=($!)
wait_for_port "$smb_port"
smbclient_run() { smbclient "//127.0.0.1/bench" -p "$smb_port" -s "$smb/smb.conf" -N -c "$1" 2>>"$smb/smbclient.log"; }

# --- iperf3 ---------------------------------------------------------------
iperf_port=$(free_port)
iperf3 --server --bind 127.0.0.1 --port "$iperf_port" >/dev/null 2>&1 &
pids+=($!)
wait_for_port "$iperf_port"

cat "$share/BIG.BIN" >/dev/null  # the same warm page cache for everyone
big_bytes=$(stat -c %s "$share/BIG.BIN")
mbps() { awk -v b="$big_bytes" -v s="$1" 'BEGIN { printf "%.0f", (s > 0) ? b / s / 1e6 : 0 }'; }

# cpu_ticks PID: the processor time (user and system, in clock ticks) of the
# process, of its children that have ended and of those that still run.
cpu_ticks() {
  local total child
  total=$(awk '{ print $14 + $15 + $16 + $17 }' "/proc/$1/stat")
  for child in $(ps --ppid "$1" -o pid= 2>/dev/null || true); do
    total=$((total + $(awk '{ print $14 + $15 }' "/proc/$child/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
# per_gib TICKS: processor seconds per GiB over the warm-up and the timed runs.
per_gib() {
  awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v b="$big_bytes" -v n=$((runs + 1)) \
    'BEGIN { printf "%.3f", t / hz / (b * n / 1073741824) }'
}

echo "kovhub benchmark on 127.0.0.1: $runs runs each after a warm-up, median"
if [[ $parts == *a* ]]; then
echo "(a) a $big_mib MiB file read whole"
hub_pid=${pids[0]} smbd_pid=${pids[1]}
before=$(cpu_ticks "$hub_pid")
kovnet_get=$(mbps "$(seconds node get 'C:\BIG.BIN' /dev/null)")
kovhub_cpu=$(per_gib $(($(cpu_ticks "$hub_pid") - before)))
before=$(cpu_ticks "$smbd_pid")
smb_get=$(mbps "$(seconds smbclient_run 'get BIG.BIN /dev/null')")
sleep 0.5  # smbd reaps the connection's process
smbd_cpu=$(per_gib $(($(cpu_ticks "$smbd_pid") - before)))
# iperf3's receiver line: "... 5.00 sec  X GBytes  N Mbits/sec  receiver".
iperf=$(iperf3 --client 127.0.0.1 --port "$iperf_port" --time 5 --format m |
  awk '/receiver/ { for (i = 1; i <= NF; i++) if ($i == "Mbits/sec") print int($(i - 1) / 8) }')
printf '  %-36s %8s MB/s\n' "kovnet get (1 MiB reads)" "$kovnet_get" \
  "smbclient get (smbd)" "$smb_get" "iperf3, one stream" "$iperf"
echo "  kovnet / smbd: $(ratio "$kovnet_get" "$smb_get")x (goal >= 2.0)," \
  "kovnet / iperf3: $(ratio "$kovnet_get" "$iperf")x (goal >= 1.0)"
printf '  %-36s %8s s\n' "kovhub processor time per GiB" "$kovhub_cpu" "smbd processor time per GiB" "$smbd_cpu"
echo "  kovhub / smbd processor time: $(ratio "$kovhub_cpu" "$smbd_cpu")x (goal for kovhub <= 0.25 s)"
fi

if [[ $parts == *b* ]]; then
echo "(b) 64 connections, open / read 512 / close, 10 s"
node load --connections 64 --seconds 10 --file 'C:\SMALL.DAT' |
  sed -E 's/.*: ([0-9]+) requests, ([0-9]+) failed, ([0-9.]+) requests\/s, p50 ([0-9.]+) ms, p99 ([0-9.]+) ms/  \3 requests\/s (\1 requests, \2 failed), p50 \4 ms, p99 \5 ms/'
fi

if [[ $parts == *c* ]]; then
echo "(c) a search returning $list_files entries"
entries=$(node dir 'C:\LIST\...\*.DAT' | tail -1)
kovnet_dir=$(seconds node dir 'C:\LIST\...\*.DAT')
smb_ls=$(seconds smbclient_run 'ls LIST\*.DAT')
printf '  %-36s %8.3f s   (%s)\n' "kovnet dir 'C:\\LIST\\...\\*.DAT'" "$kovnet_dir" "$entries"
printf '  %-36s %8.3f s\n' "smbclient ls 'LIST\\*.DAT'" "$smb_ls"
echo "  kovnet time / smbclient time: $(ratio "$kovnet_dir" "$smb_ls")x (goal <= 1)"
fi
[[ $parts == *d* ]] || exit 0

# --- (d) a copy on a loaded server against the same copy on an idle one -------
# A server of its own, allowed more connections than the default cap; this
# shell and the holder need a descriptor per socket.
idle_nodes=${IDLE_NODES:-10000}
silent_sockets=${SILENT_SOCKETS:-1000}
copy_mib=100
echo "(d) a $copy_mib MiB copy while $idle_nodes idle logged-in nodes and $silent_sockets silent sockets are held"
ulimit -n "$(ulimit -Hn)"
if (($(ulimit -n) < idle_nodes + silent_sockets + 512)); then
  echo "  skipped: $(ulimit -n) open files allowed, $((idle_nodes + silent_sockets + 512)) needed"
  exit 0
fi
[[ -f $share/COPY.BIN ]] || head -c $((copy_mib * 1024 * 1024)) /dev/urandom >"$share/COPY.BIN"
cat "$share/COPY.BIN" >/dev/null
load_port=$(free_port)
(cd "$hub_data" && XDG_CONFIG_HOME=$work/xdg/config XDG_CONFIG_DIRS=$work/xdg/dirs \
  exec "$kovhub" --headless --address 127.0.0.1 --port "$load_port" --drive "C=$share" \
  --max-connections $((idle_nodes + silent_sockets + 16))) 2>"$work/kovhub-load.log" &
load_hub=$!
pids+=("$load_hub")
wait_for_port "$load_port"
copy_mbps() {
  awk -v b=$((copy_mib * 1024 * 1024)) -v s="$(seconds "$kovnet" --port "$load_port" get 'C:\COPY.BIN' /dev/null)" \
    'BEGIN { printf "%.0f", (s > 0) ? b / s / 1e6 : 0 }'
}
process_figures() { awk '/^VmRSS/ { rss = $2 } /^Threads/ { t = $2 } END { printf "%.0f MiB resident, %d threads", rss / 1024, t }' "/proc/$1/status"; }
idle_copy=$(copy_mbps)
idle_figures=$(process_figures "$load_hub")

rm -f "$work/hold.in" && mkfifo "$work/hold.in"
python3 bench/kovhub/hold_connections.py "$load_port" "$idle_nodes" "$silent_sockets" <"$work/hold.in" >"$work/hold.out" &
holder=$!
pids+=("$holder")
exec {hold_writer}>"$work/hold.in"
for _ in $(seq 1200); do
  grep -q '^held' "$work/hold.out" && break
  kill -0 "$holder" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q '^held' "$work/hold.out"; then
  echo "  the connections could not be held; see $work/kovhub-load.log" >&2
  exit 1
fi
# The silent sockets are closed by the server at its login time limit (30 s):
# the copy runs well inside it.
loaded_figures=$(process_figures "$load_hub")
loaded_copy=$(copy_mbps)
exec {hold_writer}>&-
wait "$holder" || true
printf '  %-36s %s\n' "holder" "$(cat "$work/hold.out")" \
  "idle server" "$idle_figures" "loaded server" "$loaded_figures"
printf '  %-36s %8s MB/s\n' "copy on the idle server" "$idle_copy" "copy on the loaded server" "$loaded_copy"
echo "  loaded / idle copy: $(ratio "$loaded_copy" "$idle_copy")x (goal >= 0.9; resident goal <= 600 MiB)"
