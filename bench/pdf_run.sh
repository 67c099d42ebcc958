#!/usr/bin/env bash
# Times gumsheet --pdf, which typesets in pieces on all cores, against the serial pipeline
# (convert, one platex run, one dvipdfmx run), side by side: on every core, then on two
# (taskset -c 0,1 --jobs=2). Prints the times, the ratio,
# the cores used and the page counts, which must agree.
#
#   bench/pdf_run.sh [BUILD_DIR] [LABELS]     (defaults: build-bench, 100000 three-line labels)
#
# Files go to bench/out/pdf/ (ignored by git). Not a test: the numbers depend on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
labels=${2:-100000}
out=bench/out/pdf

for tool in platex dvipdfmx dviconcat pdfinfo taskset; do
  command -v "$tool" >/dev/null || {
    echo "$tool not found (Debian: texlive-lang-japanese texlive-binaries poppler-utils)" >&2
    exit 1
  }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target gumsheet >/dev/null
gumsheet=$(realpath "$build/gumsheet")
rm -rf "$out" && mkdir -p "$out"/serial "$out"/pieces "$out"/two
cp bench/bench.cfg "$out/gumsheet.cfg"

# Three-line addresses, Japanese and ASCII (every character the default fonts have).
awk -v n="$labels" 'BEGIN {
  for (i = 1; i <= n; i++)
    printf "#\n山田 太郎 様 %d\n%d-2-3 Sakura-cho\n東京都 渋谷区 %d\n", i, i % 97, i % 1000
}' >"$out/labels.dat"

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

# The serial pipeline, by hand.
start=$(now)
(cd "$out/serial" && "$gumsheet" -f ../gumsheet.cfg bench-3x8 ../labels.dat >/dev/null &&
  mv ../labels.tex . &&
  platex -interaction=nonstopmode -halt-on-error -kanji=utf8 labels.tex >/dev/null &&
  dvipdfmx -q -f ptex-haranoaji.map labels.dvi)
serial=$(seconds "$start" "$(now)")

# run_pieces FOLDER [taskset -c LIST] [OPTIONS]: gumsheet --pdf, from the data to the PDF.
run_pieces() {
  local folder=$1
  shift
  cp "$out/labels.dat" "$out/$folder/"
  (cd "$out/$folder" && "$@" --pdf -f ../gumsheet.cfg bench-3x8 labels.dat)
}
start=$(now)
run_pieces pieces "$gumsheet"
pieces=$(seconds "$start" "$(now)")
start=$(now)
run_pieces two taskset -c 0,1 "$gumsheet" --jobs=2
two=$(seconds "$start" "$(now)")

cores=$(nproc)
printf '%d labels, %d cores\n' "$labels" "$cores"
printf '%-34s %8s s  %s pages\n' "serial (platex, dvipdfmx)" "$serial" "$(pages "$out/serial/labels.pdf")"
printf '%-34s %8s s  %s pages  ratio %s\n' "pieces on $cores cores" "$pieces" \
  "$(pages "$out/pieces/labels.pdf")" "$(awk -v a="$pieces" -v b="$serial" 'BEGIN { printf "%.2fx", a / b }')"
printf '%-34s %8s s  %s pages  ratio %s\n' "pieces on 2 cores (--jobs=2)" "$two" \
  "$(pages "$out/two/labels.pdf")" "$(awk -v a="$two" -v b="$serial" 'BEGIN { printf "%.2fx", a / b }')"
