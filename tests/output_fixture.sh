# The small product of the output tests, in $src (folders F and G made by
# the caller): A uses B through a pointer in code after the class (so A's
# source includes B's header), B is refined in G, D holds a C, and the
# features have a text file to append and an icon to copy. sources_2001
# dates everything beneath $src but the output folder $out 2001; b_value
# and run below help the scripts that change B and run vexa.
cat > "$src/F/A.h" <<'X'
class A {
public:
  B* b;
  int get();
};
int A::get() { return b->value(); }
X
printf 'class B {\npublic:\n  int value() { return 1; }\n};\n' > "$src/F/B.h"
printf 'refines class B {\npublic:\n  int value() { return super::value() + 1; }\n};\n' > "$src/G/B.h"
printf 'class C {\npublic:\n  int c;\n};\n' > "$src/F/C.h"
printf 'class D {\npublic:\n  C c;\n};\n' > "$src/F/D.h"
echo f > "$src/F/notes.txt"
echo g > "$src/G/notes.txt"
printf 'ICO' > "$src/F/logo.ico"
printf 'F\nG\n' > "$src/p.equation"
sources_2001() { find "$src" -path "$out" -prune -o -exec touch -d '2001-01-01' {} +; }
# b_value N: G's refinement of B adds N.
b_value() {
  printf 'refines class B {\npublic:\n  int value() { return super::value() + %s; }\n};\n' "$1" > "$src/G/B.h"
}
# run ENVIRONMENT...: vexa on p in $src; console lines in $text, exit code
# in $rc.
run() {
  text=$(cd "$src" && env "$@" timeout 20 "$root/vexa" p 2>&1); rc=$?
}
