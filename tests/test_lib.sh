# Shared start of the end-to-end scripts: the vexa binary as an absolute
# path (from the first argument), a `check` that compares two texts and
# remembers a failure, and a fresh temporary folder `root` removed at exit.
vexa="$1"
case "$vexa" in /*) ;; *) vexa="$PWD/$vexa" ;; esac
fail=0
check() {  # name, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"; echo "--- expected"; printf '%s\n' "$2"; echo "--- actual"; printf '%s\n' "$3"; fail=1
  fi
}
root=$(mktemp -d) || exit 1
trap 'rm -rf "$root"' EXIT
root=$(cd "$root" && pwd -P)
# with_templates NAME: a copy of vexa at $root/NAME/vexa with the test
# templates (tests/templates) beside it as its codetemplates folder;
# prints the copy's path.
with_templates() {
  mkdir -p "$root/$1/codetemplates" &&
    cp "$vexa" "$root/$1/vexa" &&
    cp -r "$(dirname "${BASH_SOURCE[0]}")/templates/general" "$root/$1/codetemplates/" &&
    echo "$root/$1/vexa"
}
# times: each file of the folder $out but the log, with its modification
# time, one a line; a rewritten file shows as a changed line.
times() { (cd "$out" && for f in $(ls | grep -v vexa.log.xml); do printf '%s %s\n' "$f" "$(stat -c %y "$f")"; done); }
# The files beneath a folder with a digest of each (links by target, the
# log left out), to compare an output folder with a clean run's. The
# "sources:" line of a .dep is left out, and a .dep that holds nothing
# else, with its line in the manifest: it records the time of sources that
# were touched without a change, which a clean run has not seen. For the
# same reason the records of module files (.vexa.sources) are compared
# without their sizes and times.
snapshot() { (cd "$1" && find . ! -name vexa.log.xml -print | LC_ALL=C sort | while read -r f; do
  if [ -L "$f" ]; then echo "$f -> $(readlink "$f")"
  elif [ -f "$f" ]; then
    case "$f" in
      *.dep) [ -z "$(grep -v '^sources:' "$f")" ] || echo "$f $(grep -v '^sources:' "$f" | md5sum)" ;;
      ./.vexa.outputs) echo "$f $(grep -v '\.dep$' "$f" | md5sum)" ;;
      ./.vexa.sources) echo "$f $(sed -E 's/^[0-9]+ [0-9.]+\?? [0-9.]+ //' "$f" | md5sum)" ;;
      *) echo "$f $(md5sum < "$f")" ;;
    esac
  else echo "$f/"; fi
done); }
# dated_vexa: a copy of vexa with its code templates at $root/vexa, dated
# 2001 (as the tests date their sources), so that only the times a test
# sets decide a run; $src is the sources' folder and $out its default
# output folder for the equation p.
dated_vexa() {
  cp "$vexa" "$root/vexa" && cp -r "$(dirname "$vexa")/codetemplates" "$root/codetemplates" &&
    touch -d '2001-01-01' "$root/vexa"
  src="$root/src"
  out="$src/.output.p"
}
