#!/usr/bin/env bash
# What a run does to its output folder when things go wrong, on one small
# product: A (its source names B), B (refined by G), C, D (holds a C), a
# text appended from both features and an icon copied.
# 1. Writes that fail (a folder that cannot be written, a read-only header
#    or appended file, a full disk through the fault hook, a folder in the
#    place of a header or of a copied file): an error naming the file and
#    the system's reason, exit code 1, no "no changes found" for it and no
#    count claiming it, the old file whole; the next run reports the error
#    again, and once the cause is gone a run ends as a clean one.
# 2. A link in the place of an output (header, record, appended, copied
#    file, the source a dependant's touch sets the time of): an error
#    naming it, exit 1, the link and the file it points to untouched; a
#    link in the log's place is replaced. A file of the user's where an
#    output goes: the same.
# 3. -o=. in a folder of the user's files: they stay, with one warning; a
#    later full rebuild removes only what vexa wrote there.
# 4. A class-name mismatch: the error again on a rerun with nothing
#    changed, until the source is mended.
# Times are set by the test: sources, their folders, the equation and the
# copy of vexa are dated 2001, outputs 2002; an edit is dated now.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

dated_vexa
mkdir -p "$src/F" "$src/G" "$root/outside"
. "$(dirname "$0")/output_fixture.sh"
sources_2001

run() {  # console lines in $text, exit code in $rc; extra environment first
  text=$(cd "$src" && env "$@" timeout 20 "$root/vexa" p 2>&1); rc=$?
}
# Without the privileges that let root write anywhere, so that permissions
# bind; empty when they cannot be dropped.
unprivileged=()
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv > /dev/null; then
    unprivileged=(setpriv --bounding-set=-dac_override,-dac_read_search --)
  else
    unprivileged=(none)
  fi
fi
run_unprivileged() {
  text=$(cd "$src" && timeout 20 "${unprivileged[@]}" "$root/vexa" p 2>&1); rc=$?
}
fresh() {  # a clean first run, outputs dated 2002
  chmod -R u+w "$out" 2> /dev/null; rm -rf "$out"
  sources_2001
  run
  [ "$rc" = 0 ] || { echo "FAIL: fresh run: $text"; fail=1; }
  find "$out" -exec touch -h -d '2002-01-01' {} +
}
# An edit that changes no output: a new time, and the record of what the
# class's outputs were made from dropped, so that the run makes the class
# again and writes what it made.
edit() {
  local f
  for f in "$@"; do
    touch "$f"
    [ -f "$out/.vexa.sources" ] || continue
    awk -v c="class:$(basename "$f" .h)" '/^class:/ { skip = ($0 == c) } !skip' "$out/.vexa.sources" > "$root/records" &&
      cat "$root/records" > "$out/.vexa.sources"
  done
}
fresh
clean=$(snapshot "$out")

# 1. Failing writes: setup, expected error line, mend.
fault_case() {  # name, how to run (run/run_unprivileged), setup, error line, mend, files...
  local name=$1 how=$2 setup=$3 error=$4 mend=$5; shift 5
  fresh
  local before=""
  for f in "$@"; do before+="$f $(md5sum < "$out/$f" 2> /dev/null)"$'\n'; done
  eval "$setup"
  $how
  check "$name: exit code" 1 "$rc"
  printf '%s\n' "$text" | grep -qxF "$error" || { echo "FAIL: $name: no line '$error' in"; echo "$text"; fail=1; }
  for f in "$@"; do
    if printf '%s\n' "$text" | grep -F "$out/$f : info: no changes found" > /dev/null; then
      echo "FAIL: $name: 'no changes found' for $f"; fail=1
    fi
  done
  local after=""
  for f in "$@"; do after+="$f $(md5sum < "$out/$f" 2> /dev/null)"$'\n'; done
  check "$name: old files whole" "$before" "$after"
  counts=$(printf '%s\n' "$text" | grep -e ' files generated ' -e ' files appended ')
  $how
  check "$name: rerun exit code" 1 "$rc"
  printf '%s\n' "$text" | grep -qxF "$error" || { echo "FAIL: $name: error not repeated"; echo "$text"; fail=1; }
  eval "$mend"
  run
  check "$name: mended: exit code" 0 "$rc"
  check "$name: mended: output" "$clean" "$(snapshot "$out")"
}
if [ "${unprivileged[0]:-}" = none ]; then
  echo "SKIP: permissions do not bind root here (no setpriv)"
else
  fault_case "folder not writable" run_unprivileged 'edit "$src/F/A.h"; chmod 555 "$out"' \
    "$out/A.h : error: could not write file: Permission denied" 'chmod 755 "$out"' A.h A.cpp
  check "folder not writable: counts" "1 files appended (0 changed)
0 files generated (0 + 0 dependent)" "$counts"
  fault_case "read-only header" run_unprivileged 'edit "$src/F/A.h"; chmod 444 "$out/A.h"' \
    "$out/A.h : error: could not write file: Permission denied" 'chmod 644 "$out/A.h"' A.h
  check "read-only header: counts" "1 files appended (0 changed)
0 files generated (0 + 0 dependent)" "$counts"
  fault_case "read-only appended file" run_unprivileged 'echo F > "$src/F/notes.txt"; chmod 444 "$out/notes.txt"' \
    "$out/notes.txt : error: could not write file: Permission denied" \
    'chmod 644 "$out/notes.txt"; echo f > "$src/F/notes.txt"' notes.txt
  check "read-only appended file: counts" "0 files appended (0 changed)
0 files generated (0 + 0 dependent)" "$counts"
fi
# A full disk: every run fails at its first write of A.h.
full_disk=(VEXA_FAULT_OP=write VEXA_FAULT_PATH=/A.h VEXA_FAULT_AT=1)
run_full() { run "${full_disk[@]}"; }
fault_case "full disk" run_full 'edit "$src/F/A.h"' \
  "$out/A.h : error: could not write file: No space left on device" 'full_disk=()' A.h A.cpp
check "full disk: counts" "1 files appended (0 changed)
0 files generated (0 + 0 dependent)" "$counts"
fault_case "folder as header" run 'edit "$src/G/B.h"; rm "$out/B.h"; mkdir "$out/B.h"' \
  "$out/B.h : error: could not write file: Is a directory" 'rmdir "$out/B.h"'
fault_case "folder as copied file" run 'rm "$out/logo.ico"; mkdir "$out/logo.ico"' \
  "$src/F/logo.ico : error: could not copy file: Is a directory" 'rmdir "$out/logo.ico"'

# 2. Links in the place of outputs: name, output, what makes the run write
# it. A link is never vexa's: the run reports it, exits 1 and leaves it as
# it is; once it is gone, a run ends as a clean one. The log is the run's
# own bookkeeping and is replaced.
link_case() {
  local name=$1 file=$2 trigger=$3
  fresh
  printf 'outside %s\n' "$name" > "$root/outside/$file"
  touch -d '2000-06-01' "$root/outside/$file"
  local before
  before=$(stat -c '%y %s' "$root/outside/$file")
  rm -f "$out/$file" && ln -s "$root/outside/$file" "$out/$file"
  eval "$trigger"
  run
  check "link $name: file outside untouched" "outside $name
$before" "$(cat "$root/outside/$file"; stat -c '%y %s' "$root/outside/$file")"
  [ "$file" = vexa.log.xml ] && { check "link $name: exit code" 0 "$rc"; return; }
  check "link $name: exit code" 1 "$rc"
  printf '%s\n' "$text" | grep -qxF "$out/$file : error: a link stands where vexa writes an output; it was not written by vexa and is left untouched" ||
    { echo "FAIL: link $name: not reported: $text"; fail=1; }
  check "link $name: still the link" "$root/outside/$file" "$(readlink "$out/$file")"
  rm "$out/$file"
  run
  check "link $name: removed, rerun: exit code" 0 "$rc"
}
link_case header A.h 'edit "$src/F/A.h"'
check "link header: outputs" "$clean" "$(snapshot "$out")"
link_case record A.dep 'edit "$src/F/A.h"'
check "link record: outputs" "$clean" "$(snapshot "$out")"
link_case appended notes.txt 'echo F > "$src/F/notes.txt"'
check "link appended: contents" "F
g" "$(cat "$out/notes.txt")"
echo f > "$src/F/notes.txt"
link_case copied logo.ico ':'
check "link copied: outputs" "$clean" "$(snapshot "$out")"
link_case log vexa.log.xml ':'
[ -L "$out/vexa.log.xml" ] && { echo "FAIL: link log: still a link"; fail=1; }
# B's header changes: A, whose source includes it, is touched.
link_case touched A.cpp 'printf "refines class B {\npublic:\n  int value() { return super::value() + 2; }\n};\n" > "$src/G/B.h"; edit "$src/G/B.h"'
printf 'refines class B {\npublic:\n  int value() { return super::value() + 1; }\n};\n' > "$src/G/B.h"
sources_2001

# A header of the user's where an output goes, in a folder that has a
# manifest (it does not name it) or, made before there was one, by its
# marks (it has none): reported, exit 1, left as it is.
for manifest in kept removed; do
  fresh
  if [ "$manifest" = removed ]; then rm "$out/.vexa.outputs"; else
    grep -vx 'C.h' "$out/.vexa.outputs" > "$root/manifest" && cat "$root/manifest" > "$out/.vexa.outputs"; fi
  rm "$out/C.h"
  printf 'my own C\n' > "$out/C.h"
  run
  check "user's header ($manifest manifest): exit code" 1 "$rc"
  printf '%s\n' "$text" | grep -qxF "$out/C.h : error: file was not written by vexa; it is left untouched" ||
    { echo "FAIL: user's header ($manifest manifest): not reported: $text"; fail=1; }
  check "user's header ($manifest manifest): kept" "my own C" "$(cat "$out/C.h")"
done
# Without a manifest, the outputs with vexa's marks are vexa's.
fresh
rm "$out/.vexa.outputs" "$out/.vexa.sources"
run
check "no manifest: exit code" 0 "$rc"
check "no manifest: outputs" "$(printf '%s\n' "$clean" | grep -v vexa.outputs)" "$(snapshot "$out" | grep -v vexa.outputs)"

# 3. -o=. in a folder of the user's files.
mine="$root/mine"
mkdir -p "$mine/sub"
echo 'my notes' > "$mine/notes.md"
echo 'my header' > "$mine/sub/A.h.orig"
text=$(cd "$mine" && timeout 20 "$root/vexa" -o=. "$src/p" 2>&1); rc=$?
check "-o=.: exit code" 0 "$rc"
printf '%s\n' "$text" | grep -qxF "$mine : warning: output directory holds 2 files that vexa did not write; left in place" ||
  { echo "FAIL: -o=.: no warning: $text"; fail=1; }
check "-o=.: the user's files" "my notes
my header" "$(cat "$mine/notes.md" "$mine/sub/A.h.orig")"
# The equation changes and D goes: the full rebuild removes D's outputs
# and none of the user's files.
printf 'F\nG\n' > "$src/p.equation"
mv "$src/F/D.h" "$root/D.h"
text=$(cd "$mine" && timeout 20 "$root/vexa" -o=. "$src/p" 2>&1); rc=$?
check "-o=. rebuild: exit code" 0 "$rc"
check "-o=. rebuild: files" "A.cpp A.dep A.h B.h C.h logo.ico notes.md notes.txt sub vexa.log.xml" "$(cd "$mine" && echo *)"
check "-o=. rebuild: the user's files" "my notes
my header" "$(cat "$mine/notes.md" "$mine/sub/A.h.orig")"
mv "$root/D.h" "$src/F/D.h"
sources_2001

# 4. A class-name mismatch is reported on every run until it is mended.
fresh
printf 'class Q {\npublic:\n  int q;\n};\n' > "$src/F/E.h"
edit "$src/F/E.h"
mismatch="$src/F/E.h(1) : error: class-name 'Q' does not match module name 'E'"
for i in 1 2; do
  run
  check "mismatch run $i: exit code" 1 "$rc"
  printf '%s\n' "$text" | grep -qxF "$mismatch" || { echo "FAIL: mismatch run $i: no error: $text"; fail=1; }
done
rm "$src/F/E.h"
run
check "mismatch mended: exit code" 0 "$rc"
check "mismatch mended: outputs" "$clean" "$(snapshot "$out")"

exit $fail
