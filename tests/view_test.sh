#!/usr/bin/env bash
# End-to-end checks of vexa-view, the program beside vexa that writes the
# collaboration page of a product: the page of examples/shapes (full) with
# the data it embeds (read back with python3), its default place, that
# nothing else is written, vexa's messages for what does not load, names
# that must be escaped, the command line and the page template's places.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

tree=$(cd "$(dirname "$0")/.." && pwd)
view="$(dirname "$vexa")/vexa-view"
export VEXA_HOME="$tree/library"

# data PAGE: the JSON of the page's data element, as Python reads it.
data() {
  python3 - "$1" <<'EOF'
import json, re, sys
page = open(sys.argv[1], encoding="utf-8").read()
found = re.findall(r'<script type="application/json" id="vexa-data">(.*?)</script>', page, re.S)
assert len(found) == 1, "one data element"
print(json.dumps(json.loads(found[0]), ensure_ascii=False))
EOF
}
# summary PAGE: the product, the features and every class with its modules
# (feature name, kind, file below $2, adds | refines), one a line.
summary() {
  data "$1" | python3 -c '
import json, sys
d = json.load(sys.stdin)
base = sys.argv[1]
short = lambda p: p[len(base) + 1:] if p.startswith(base + "/") else p
print("product", d["version"], d["product"], short(d["equation"]))
for f in d["features"]:
    print("feature", f["name"], short(f["folder"]) or "-", f["unit"] or "-", f["binding"], f["config"] or "-",
          f["derivative"], f["derivativeOf"] or "-")
for c in d["classes"]:
    print("class", c["name"])
    for m in c["modules"]:
        print("  %s %s %s:%d %s | %s" % (d["features"][m["feature"]]["name"], m["kind"], short(m["file"]),
              m["line"], ", ".join(m["adds"]), ", ".join(m["refines"])))
' "$2"
}
# listing FOLDER: every path beneath it, sorted.
listing() { (cd "$1" && find . | LC_ALL=C sort); }

# The shapes: Base introduces Shape, Circle, Counter and Extras; Color
# refines Shape (constructor, destructor, draw) and Circle (constructor,
# draw with a super call, describe) and adds Circle's hue; Border refines
# Shape's draw and Extras' run and introduces Square, whose draw calls
# super (the Shape's).
cp -r "$tree/examples/shapes" "$root/shapes"
before=$(listing "$root")
out=$(cd "$root" && VEXA_FAULT_TRACE="$root/trace" VEXA_DEPENDENCIES_OUTPUT="$root/deps.d" "$view" shapes/full); rc=$?
check "shapes: exit code" 0 "$rc"
page="$root/shapes/full.collaboration.html"
check "shapes: last line" "collaboration page $page" "$(printf '%s\n' "$out" | tail -1)"
check "shapes: page" "product 1 full full.equation
feature Base Base - static - False -
feature Color Color - static - False -
feature Border Border - static - False -
class Circle
  Base introduces Base/Circle.h:5 Circle(int r), int radius, void describe() | 
  Color refines Color/Circle.h:6 int hue | Circle(int r), void draw(), void describe()
class Counter
  Base introduces Base/Counter.h:3 static int made, static void tick() | 
class Extras
  Base introduces Base/Extras.h:3 void run() | 
  Border refines Border/Extras.h:2  | void run()
class Shape
  Base introduces Base/Shape.h:5 Shape(), ~Shape(), void draw(), void show() | 
  Color refines Color/Shape.h:5  | Shape(), ~Shape(), void draw()
  Border refines Border/Shape.h:4  | void draw()
class Square
  Border introduces Border/Square.h:4 Square(int s), ~Square(), int side | void draw()" \
  "$(summary "$page" "$root/shapes")"
check "shapes: title" "<title>full – collaborations</title>" "$(grep -o '<title>.*</title>' "$page")"
# The page and nothing else: no output folder, no log, no dependency rule;
# every change the run made was to the page (or its temporary).
check "shapes: files written" "$(printf '%s\n' "$before" ./shapes/full.collaboration.html | LC_ALL=C sort)" \
  "$(listing "$root" | grep -v '^./trace$')"
check "shapes: changes only to the page" "" "$(cut -d' ' -f3- "$root/trace" | grep -v "^$page")"
check "shapes: the page put in place" "rename $page" "$(cut -d' ' -f2- "$root/trace" | grep '^rename')"

# -s: the page goes where vexa's output folder would go with the same -s
# (into the source directory, not beside the equation); -o names the page.
mkdir -p "$root/eqs"
cp "$root/shapes/plain.equation" "$root/eqs/"
out=$(cd "$root" && "$view" -s=shapes eqs/plain); rc=$?
check "-s: exit code" 0 "$rc"
[ -f "$root/shapes/plain.collaboration.html" ] || { echo "FAIL: -s: no page in the source directory"; fail=1; }
out=$(cd "$root/eqs" && "$view" -s=../shapes -o=p.html plain); rc=$?
check "-o: exit code" 0 "$rc"
check "-o: page" "product 1 plain eqs/plain.equation" "$(summary "$root/eqs/p.html" "$root" | sed -n 1p)"

# -o never names an input: not the equation, nor a file in a feature folder.
out=$(cd "$root" && "$view" -o=shapes/Base/page.html shapes/full); rc=$?
check "-o in a feature folder: exit code" 1 "$rc"
check "-o in a feature folder: error" "vexa : error: page shapes/Base/page.html would lie in the folder of feature Base" \
  "$(printf '%s\n' "$out" | tail -1)"
[ -e "$root/shapes/Base/page.html" ] && { echo "FAIL: -o in a feature folder: page written"; fail=1; }
cp "$root/shapes/full.equation" "$root/full.copy"
out=$(cd "$root/shapes" && "$view" -o=./full.equation full); rc=$?
check "-o the equation: exit code" 1 "$rc"
check "-o the equation: error" "vexa : error: page ./full.equation would replace the equation file" \
  "$(printf '%s\n' "$out" | tail -1)"
cmp -s "$root/full.copy" "$root/shapes/full.equation" || { echo "FAIL: -o the equation: equation changed"; fail=1; }
rm "$root/full.copy"

# What does not load: vexa's messages and exit code 1, no page.
out=$(cd "$root" && "$view" shapes/nothere); rc=$?
check "missing equation: exit code" 1 "$rc"
check "missing equation: output" "vexa : error: cannot read equation file $root/shapes/nothere.equation
encountered errors" "$out"
out=$(cd "$root" && "$view" -s=nowhere shapes/full); rc=$?
check "missing source directory: exit code" 1 "$rc"
check "missing source directory: output" "vexa : error: cannot enter source directory nowhere
encountered errors" "$out"
# A missing feature folder is an error at its line, as for vexa; the page
# still shows the feature without a folder.
printf 'Base\nNope\n' > "$root/shapes/missing.equation"
out=$(cd "$root" && "$view" shapes/missing); rc=$?
check "missing feature: exit code" 1 "$rc"
check "missing feature: error" "$root/shapes/missing.equation(2) : error: folder $root/shapes/Nope for feature Nope does not exist" \
  "$(printf '%s\n' "$out" | head -1)"
check "missing feature: page" "feature Nope - - static - False -" \
  "$(summary "$root/shapes/missing.collaboration.html" "$root/shapes" | grep '^feature Nope')"
# An error that does not stop the loading fails the run, as it fails vexa's.
printf 'Base\nvexadk.env.x\n' > "$root/shapes/misplaced.equation"
out=$(cd "$root" && "$view" shapes/misplaced); rc=$?
check "misplaced env: exit code" 1 "$rc"
check "misplaced env: error" "$root/shapes/misplaced.equation(2) : error: 'env' should not follow 'vexadk' in vexadk/env/x" \
  "$(printf '%s\n' "$out" | head -1)"
# A module that does not parse: vexa's messages, no page.
cp -r "$root/shapes" "$root/broken"
rm -f "$root/broken"/*.html
sed -i 's|^public:$|public:\n}}|' "$root/broken/Color/Shape.h"
out=$(cd "$root" && "$view" broken/full 2>&1); rc=$?
check "parse error: exit code" 1 "$rc"
check "parse error: messages" "Color/Shape
$root/broken/Color/Shape.h(7) : error: '}' closes nothing: the body of class 'Shape' ended with the '}' at line 7; remove one '}'" "$(printf '%s\n' "$out" | tail -2)"
check "parse error: no page" "" "$(ls "$root/broken" | grep html)"

# Names that must be escaped: a folder holding quotes, "&" and
# "</script>", and not UTF-8; an equation and a class whose names hold
# quotes and angle brackets.
odd="$root/a\"b'&</script>/caf"$'\xe9'
mkdir -p "$odd"
cp -r "$root/shapes/Base" "$odd/"
printf 'class Q { int x; };\n' > "$odd/Base/Q\"<x>.h"
printf 'Base\n' > "$odd/t\"<i>&'.equation"
out=$(cd "$odd" && "$view" "t\"<i>&'"); rc=$?
check "odd names: exit code" 0 "$rc"
oddpage="$odd/t\"<i>&'.collaboration.html"
check "odd names: title" "<title>t&quot;&lt;i&gt;&amp;&#39; – collaborations</title>" "$(grep -o '<title>.*</title>' "$oddpage")"
# No name closes a script element: the page has the template's closing tags.
check "odd names: closing script tags" "$(grep -o '</script' "$(dirname "$vexa")/view/collaboration.html" | wc -l)" \
  "$(grep -o '</script' "$oddpage" | wc -l)"
check "odd names: data" "t\"<i>&'
$root/a\"b'&</script>/caf"$'\xef\xbf\xbd'"/Base
Circle,Counter,Extras,Q\"<x>,Shape
int x" "$(data "$oddpage" | python3 -c '
import json, sys
d = json.load(sys.stdin)
print(d["product"])
print(d["features"][0]["folder"])
print(",".join(c["name"] for c in d["classes"]))
print(",".join(next(c for c in d["classes"] if c["name"].startswith("Q"))["modules"][0]["adds"]))')"

# The command line, as vexa's: usage and exit code 1 for nothing to do and
# for a wrong option, exit code 0 when the usage is asked for.
usage='usage: vexa-view [options] equation
Options (defaults as + / -):
  -s                  source directory (-)
  -o                  page to write, default <source directory>/<equation>.collaboration.html (-)'
out=$("$view"); rc=$?
check "no arguments: exit code" 1 "$rc"
check "no arguments: usage" "$usage" "$(printf '%s\n' "$out" | tail -n +2)"
out=$("$view" -x shapes/full); rc=$?
check "wrong option: exit code" 1 "$rc"
check "wrong option: output" "unknown option: -x" "$(printf '%s\n' "$out" | head -1)"
out=$("$view" -s=shapes); rc=$?
check "no equation: exit code" 1 "$rc"
check "no equation: output" "vexa : error: no equation given" "$(printf '%s\n' "$out" | head -1)"
"$view" --help > /dev/null; rc=$?
check "--help: exit code" 0 "$rc"
check "--version" "vexa-view 1.0.0" "$("$view" --version)"

# The page template: beside the program in view/, else in the installed
# tree's share/vexa/view; missing, an error naming where it was looked for.
mkdir -p "$root/alone" "$root/inst/bin" "$root/inst/share/vexa"
cp "$view" "$root/alone/"
out=$(cd "$root" && "$root/alone/vexa-view" shapes/full); rc=$?
check "no template: exit code" 1 "$rc"
check "no template: error" \
  "$root/alone/view/collaboration.html : error: cannot read the page template: No such file or directory" "$out"
cp "$view" "$root/inst/bin/"
cp -r "$(dirname "$view")/view" "$root/inst/share/vexa/"
out=$(cd "$root" && "$root/inst/bin/vexa-view" -o=installed.html shapes/full); rc=$?
check "installed template: exit code" 0 "$rc"
check "installed template: page" "product 1 full shapes/full.equation" \
  "$(summary "$root/installed.html" "$root" | sed -n 1p)"
exit $fail
