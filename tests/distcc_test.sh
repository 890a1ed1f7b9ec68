#!/usr/bin/env bash
# Distributed compiling: every source of a composed product compiles with
# only -I<output folder>, so distcc can send it to another machine. The
# test starts a distccd of its own that listens on 127.0.0.1 only (a free
# port, its log and pid file in the test's folder, bounded by timeout and
# stopped at the end), composes the dynamic example product "layers" and
# compiles each of its sources through distcc to that daemon, with no
# falling back to a local compile; the daemon's log must show one
# successful job per source, and the program, linked here, must print the
# example's expected output.
source "$(dirname "$0")/test_lib.sh"
tree="$(cd "$(dirname "$0")/.." && pwd)"
for tool in distcc distccd; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (.ci/run installs distcc)"; exit 1; }
done

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
log="$root/distccd.log"
pidfile="$root/distccd.pid"
# Run by root, the daemon takes the persona distccd: its files must be
# open to it.
chmod 755 "$root"
: > "$log" && : > "$pidfile" && chmod 666 "$log" "$pidfile"
timeout 300 distccd --daemon --no-detach --listen 127.0.0.1 --allow 127.0.0.1 --port "$port" \
  --log-file="$log" --log-level=info --pid-file="$pidfile" --jobs 4 &
watcher=$!
stop() {
  [ -s "$pidfile" ] && kill "$(cat "$pidfile")" 2> /dev/null
  kill "$watcher" 2> /dev/null
  wait "$watcher" 2> /dev/null
  rm -rf "$root"
}
trap stop EXIT
# Ready when the port takes a connection (at most about ten seconds).
for _ in $(seq 100); do
  python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 0.2)' "$port" 2> /dev/null && break
  sleep 0.1
done

out="$root/composed"
(cd "$tree/examples/layers" && VEXA_HOME="$tree/library" "$vexa" -gpp "-o=$out" shapes.equation > "$root/compose.log" 2>&1) ||
  { echo "FAIL: compose"; cat "$root/compose.log"; exit 1; }

export DISTCC_HOSTS="127.0.0.1:$port/4" DISTCC_FALLBACK=0 DISTCC_SKIP_LOCAL_RETRY=1 DISTCC_DIR="$root/distcc"
unset DISTCC_POTENTIAL_HOSTS
mkdir -p "$root/objects" "$DISTCC_DIR"
count=0
for source in "$out"/*.cpp; do
  name=$(basename "$source" .cpp)
  (cd "$root/objects" && timeout 120 distcc g++ -std=c++17 -Wall -Wextra -I"$out" -c "$source" -o "$name.o") \
    > "$root/distcc.$name.txt" 2>&1 || { echo "FAIL: $name.cpp through distcc"; cat "$root/distcc.$name.txt"; fail=1; }
  count=$((count + 1))
done
[ "$count" -gt 2 ] || { echo "FAIL: only $count composed sources"; fail=1; }
# The daemon writes its log line after it has answered the client: waited
# for (at most about ten seconds).
for _ in $(seq 100); do
  [ "$(grep -c 'COMPILE_OK' "$log")" -ge "$count" ] && break
  sleep 0.1
done
check "every source compiled by the daemon" "$count" "$(grep -c 'COMPILE_OK' "$log")"
(cd "$root/objects" && g++ -rdynamic -o "$root/app" ./*.o -ldl) > "$root/link.txt" 2>&1 ||
  { echo "FAIL: link"; cat "$root/link.txt"; fail=1; }
check "the program runs" "$(cat "$tree/examples/layers/expected/shapes.txt")" "$("$root/app" 2>&1)"
exit $fail
