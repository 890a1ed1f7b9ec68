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
