#!/usr/bin/env bash
# The collaboration page (view/collaboration.html) in headless Chromium:
# the pages vexa-view writes for examples/shapes/full.equation and for a
# generated line of 300 features and 1000 classes, and the page of a
# synthetic line of the same size with hostile names, open without a
# console message, a script error or a request outside the file; the
# document after the page's scripts ran holds the cells of known classes
# and features, the filter and the sorting from the address fragment narrow
# and order them, the file links are percent-encoded file URLs, and a big
# page renders only the window on screen, opens and re-renders quickly. A
# screenshot of the shapes page is left in <build>/artefacts/view_page/.
# Skipped (exit 77) when no chromium is installed.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tree="$(cd "$here/.." && pwd)"
template="$tree/view/collaboration.html"
dom="$here/view/page_dom.py"

browser=$(command -v chromium || command -v chromium-browser) ||
  { echo "SKIP: no chromium on PATH (Debian's package chromium runs this test)"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: no python3 on PATH"; exit 77; }
artefacts="$(dirname "$vexa")/artefacts/view_page"
mkdir -p "$artefacts" || exit 1

# The pages under test. shapes_page OUT writes the page of
# examples/shapes/full.equation with vexa-view, as a user would.
view="$(dirname "$vexa")/vexa-view"
shapes_page() {
  VEXA_HOME="$tree/library" "$view" -o="$1" "$tree/examples/shapes/full.equation" >"$root/shapes-view.out" 2>&1 ||
    { cat "$root/shapes-view.out"; return 1; }
}
# big_page OUT DATA writes the page of the generated line, its data in DATA.
big_page() {
  python3 "$here/view/big_line_data.py" "$2" && python3 "$here/view/fill_page.py" "$template" "$2" "$1"
}

# browse NAME URL ARGS...: one run of headless chromium with a fresh
# profile, every host name resolving to nothing, its console and network
# log kept ($root/NAME.log, $root/NAME.netlog); what it prints goes to
# $root/NAME.out. Then checks that the page loaded: the run succeeded, the
# page wrote nothing to the console, marked itself rendered and no error,
# and requested nothing over the network.
browse() {
  local name=$1 url=$2; shift 2
  local profile sandbox=()
  profile=$(mktemp -d "$root/profile.XXXXXX") || return 1
  [ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
  timeout 120 "$browser" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" "${sandbox[@]}" \
    --host-resolver-rules="MAP * ~NOTFOUND" --enable-logging=stderr --v=0 --log-net-log="$root/$name.netlog" \
    --window-size=1400,900 "$@" "$url" > "$root/$name.out" 2> "$root/$name.log"
  local rc=$?
  rm -rf "$profile"
  check "$name: chromium's exit code" 0 "$rc"
  check "$name: console messages" "" "$(grep -E ':CONSOLE(\(|:|\])' "$root/$name.log")"
  check "$name: requests of the page" "" "$(python3 "$here/view/page_requests.py" "$root/$name.netlog")"
  if [ "${1:-}" = --dump-dom ]; then
    check "$name: marked rendered, no error" "body	data-ready=" "$(python3 "$dom" state "$root/$name.out" | grep '^body')"
  fi
}
# dump NAME URL: the document of URL after its scripts ran, in $root/NAME.out.
dump() { browse "$1" "$2" --dump-dom; }
url() { printf 'file://%s%s' "$1" "${2:-}"; }   # a page's URL (its path needs no escape here) and a fragment

# The template: both markers as the program fills them, no address of
# anything outside the file, and a policy that forbids every load.
check "template: markers" "1 1" "$(grep -c '@VEXA_TITLE@' "$template") $(grep -c '<script type="application/json" id="vexa-data">@VEXA_DATA@</script>' "$template")"
check "template: web addresses" "" "$(grep -nEi '\b(https?|ftp|wss?):' "$template")"
check "template: loads" "" "$(grep -nEi '(src|href|action|poster|srcset)[[:space:]]*=[[:space:]]*["'"'"']?[[:space:]]*//|url\([[:space:]]*["'"'"']?[[:space:]]*//|@import|<link\b|<iframe\b|<img\b|<object\b|<embed\b|<script[^>]*\bsrc\b|\bimport[[:space:]]*\(|\bfetch[[:space:]]*\(|XMLHttpRequest|WebSocket|EventSource|sendBeacon|\bWorker[[:space:]]*\(' "$template")"
grep -q "http-equiv=\"Content-Security-Policy\" content=\"default-src 'none';" "$template" ||
  { echo "FAIL: template: no policy forbidding loads"; fail=1; }

# The shapes page: Base introduces Shape, Circle, Counter and Extras; Color
# refines Shape and Circle; Border refines Shape and Extras and introduces
# Square (examples/shapes/README.md).
shapes="$root/shapes.html"
shapes_page "$shapes" || { echo "FAIL: the shapes page could not be made"; exit 1; }
dump shapes "$(url "$shapes")"
check "shapes: title" "title	full – collaborations" "$(python3 "$dom" state "$root/shapes.out" | grep '^title')"
check "shapes: headers" "columns	Base	Color	Border
rows	Circle	Counter	Extras	Shape	Square" "$(python3 "$dom" state "$root/shapes.out" | grep -E '^(columns|rows)')"
check "shapes: cells" "Circle	Base	introduces
Circle	Color	refines
Counter	Base	introduces
Extras	Base	introduces
Extras	Border	refines
Shape	Base	introduces
Shape	Color	refines
Shape	Border	refines
Square	Border	introduces" "$(python3 "$dom" cells "$root/shapes.out")"

# Filter: a class brings the features of its modules, a feature the classes
# it contributes to; class:/feature: narrow one side.
filter_case() {  # name, fragment, expected cells
  dump "shapes-$1" "$(url "$shapes" "$2")"
  check "shapes: filter $1" "$3" "$(python3 "$dom" cells "$root/shapes-$1.out")"
}
filter_case circle '#filter=Circle' "Circle	Base	introduces
Circle	Color	refines"
filter_case border '#filter=border' "Extras	Border	refines
Shape	Border	refines
Square	Border	introduces"
filter_case cross '#filter=class:Shape%20feature:Color' "Shape	Color	refines"
filter_case nothing '#filter=Triangle' ""
check "shapes: filter shown counts" "grid	data-shown-classes=1
grid	data-shown-features=2" "$(python3 "$dom" state "$root/shapes-circle.out" | grep -E 'shown')"

# Sorting: by the number of modules (ties by name or composition order).
sort_case() {  # name, fragment, expected header line
  dump "shapes-$1" "$(url "$shapes" "$2")"
  check "shapes: sort $1" "$3" "$(python3 "$dom" state "$root/shapes-$1.out" | grep -E "^${3%%	*}")"
}
sort_case rows-modules '#rows=modules' "rows	Shape	Circle	Extras	Counter	Square"
sort_case rows-desc '#rows=name-desc' "rows	Square	Shape	Extras	Counter	Circle"
sort_case cols-name '#cols=name' "columns	Base	Border	Color"
sort_case cols-modules '#cols=modules' "columns	Base	Border	Color"
sort_case cols-fewest '#cols=modules-asc' "columns	Color	Border	Base"

# Details of a cell: the module's file as a file URL, its line, the
# members it adds and the methods it refines.
dump shapes-details "$(url "$shapes" '#class=Circle&feature=Color')"
python3 "$dom" details "$root/shapes-details.out" > "$root/details.txt"
grep -qx 'Circle in Color' "$root/details.txt" && grep -qx 'refines the class' "$root/details.txt" &&
  grep -qx "$tree/examples/shapes/Color/Circle.h line [0-9]*" "$root/details.txt" && grep -q 'hue' "$root/details.txt" &&
  grep -q 'describe' "$root/details.txt" ||
  { echo "FAIL: shapes: details of Circle in Color"; cat "$root/details.txt"; fail=1; }
python3 "$dom" links "$root/shapes-details.out" | cut -f1 > "$root/links.txt"
grep -qx "$tree/examples/shapes/Color/Circle.h" "$root/links.txt" ||
  { echo "FAIL: shapes: no link to Color/Circle.h"; cat "$root/links.txt"; fail=1; }
check "shapes: file URLs" "" "$(python3 "$dom" urls "$root/shapes-details.out")"

browse shapes-screenshot "$(url "$shapes")" --screenshot="$artefacts/shapes.png"
browse shapes-details-screenshot "$(url "$shapes" '#class=Circle&feature=Color')" --screenshot="$artefacts/shapes-details.png"
check "shapes: screenshot" "$(printf '\x89PNG')" "$(head -c 4 "$artefacts/shapes.png" 2>/dev/null)"
echo "screenshots of the shapes page: $artefacts/shapes.png, $artefacts/shapes-details.png"

# The big line: only the window on screen is in the document, and it is
# complete; a class far down appears through the filter; names that hold
# <, > and & stay intact; a path that needs escapes becomes a proper URL.
big="$root/big.html"
big_page "$big" "$root/big.json" || { echo "FAIL: the big page could not be made"; exit 1; }
start=$(date +%s%N)
dump big "$(url "$big")"
wall_ms=$(( ($(date +%s%N) - start) / 1000000 ))
python3 "$dom" state "$root/big.out" > "$root/big-state.txt"
check "big: shown" "grid	data-shown-classes=1000
grid	data-shown-features=300" "$(grep shown "$root/big-state.txt")"
check "big: window" "complete" "$(python3 "$dom" window "$root/big.json" "$root/big.out" | cut -d: -f1 | sort -u)"
rendered=$(python3 "$dom" cells "$root/big.out" | wc -l)
rows=$(grep '^rows' "$root/big-state.txt" | tr '\t' '\n' | tail -n +2 | wc -l)
columns=$(grep '^columns' "$root/big-state.txt" | tr '\t' '\n' | tail -n +2 | wc -l)
[ "$rendered" -gt 0 ] && [ "$rows" -gt 0 ] && [ "$rows" -le 80 ] && [ "$columns" -gt 0 ] && [ "$columns" -le 24 ] &&
  [ "$rendered" -le $((rows * columns)) ] ||
  { echo "FAIL: big: rendered $rendered cells in $rows rows and $columns columns, want a window of at most 80 x 24"; fail=1; }
elements=$(grep -o '<[a-z]' "$root/big.out" | wc -l)
[ "$elements" -le 3000 ] || { echo "FAIL: big: $elements elements in the document"; fail=1; }
grep -q "	Escape</script>&Co" <(grep '^rows' "$root/big-state.txt") &&
  { echo "FAIL: big: the class in the middle of the line is rendered at the top"; fail=1; }
dump big-escape "$(url "$big" '#filter=escape')"
check "big: filter" "grid	data-shown-classes=1
rows	Escape</script>&Co" "$(python3 "$dom" state "$root/big-escape.out" | grep -E 'shown-classes|^rows')"
check "big: filtered window" "complete" "$(python3 "$dom" window "$root/big.json" "$root/big-escape.out" | cut -d: -f1 | sort -u)"
check "big: equation link" "/srv/product line #1/src ü/big.equation	file:///srv/product%20line%20%231/src%20%C3%BC/big.equation" \
  "$(python3 "$dom" links "$root/big.out")"
check "big: file URLs" "" "$(python3 "$dom" urls "$root/big.out")"

# The page vexa-view writes for a generated line of 300 features and 1000
# classes (the benchmark's generator) opens the same way: everything shown,
# only the window rendered, every rendered cell one of the page's modules.
python3 "$tree/bench/compose_bench_generate.py" "$root/line" --features 300 --classes 1000 --share 10 >/dev/null &&
  "$view" -o="$root/line.html" "$root/line/product.equation" >"$root/line-view.out" 2>&1 &&
  python3 - "$root/line.html" "$root/line.json" <<'EOF' || { echo "FAIL: the page of the generated line could not be made"; exit 1; }
import re, sys
page = open(sys.argv[1], encoding="utf-8").read()
data = re.search(r'<script type="application/json" id="vexa-data">(.*?)</script>', page, re.S).group(1)
open(sys.argv[2], "w", encoding="utf-8").write(data)
EOF
dump line "$(url "$root/line.html")"
check "line: shown" "grid	data-shown-classes=1000
grid	data-shown-features=300" "$(python3 "$dom" state "$root/line.out" | grep shown)"
check "line: window" "complete" "$(python3 "$dom" window "$root/line.json" "$root/line.out" | cut -d: -f1 | sort -u)"
elements=$(grep -o '<[a-z]' "$root/line.out" | wc -l)
[ "$elements" -le 3000 ] || { echo "FAIL: line: $elements elements in the document"; fail=1; }

# Timing: the time from the start of the navigation until the page marked
# itself rendered, and the re-rendering of the window as it jumps through
# the grid (a copy of the page scrolls 100 steps and measures).
render_ms=$(sed -n 's/.*<body[^>]*data-render-ms="\([0-9]*\)".*/\1/p' "$root/big.out")
python3 - "$big" "$root/big-scroll.html" <<'EOF'
import sys
page = open(sys.argv[1], encoding="utf-8").read()
probe = """<script>
(function () {
  var grid = document.getElementById('grid'), times = [];
  for (var i = 1; i <= 100; i++) {
    var t0 = performance.now();
    grid.scrollTop = (i * 397) % (grid.scrollHeight - grid.clientHeight);
    grid.scrollLeft = (i * 541) % (grid.scrollWidth - grid.clientWidth);
    window.vexaView.renderNow();
    document.body.getBoundingClientRect();
    times.push(performance.now() - t0);
  }
  var sum = times.reduce(function (a, b) { return a + b; }, 0);
  document.body.setAttribute('data-scroll-ms', (sum / times.length).toFixed(1) + ' ' + Math.max.apply(null, times).toFixed(1));
})();
</script>
</body>"""
open(sys.argv[2], "w", encoding="utf-8").write(page.replace("</body>", probe, 1))
EOF
dump big-scroll "$(url "$root/big-scroll.html")"
read -r scroll_avg scroll_max <<< "$(sed -n 's/.*<body[^>]*data-scroll-ms="\([0-9. ]*\)".*/\1/p' "$root/big-scroll.out")"
echo "big page (1000 classes x 300 features, $(grep -o '"kind"' "$root/big.json" | wc -l) modules): rendered ${render_ms:-?} ms after navigation start," \
  "headless run with the document dump ${wall_ms} ms; window re-render and layout ${scroll_avg:-?} ms on average, ${scroll_max:-?} ms at most"
[ -n "$render_ms" ] && [ "$render_ms" -lt 5000 ] || { echo "FAIL: big: not rendered within 5 s"; fail=1; }
[ -n "${scroll_avg:-}" ] && awk -v a="$scroll_avg" 'BEGIN { exit !(a < 50) }' ||
  { echo "FAIL: big: re-rendering the window takes ${scroll_avg:-?} ms"; fail=1; }

exit $fail
