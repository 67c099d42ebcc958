#!/usr/bin/env bash
# Times gumsheet --pdf, which typesets in pieces on all cores, against the serial pipeline
# (convert, one platex run, one dvipdfmx run), side by side: on every core, then on two
# (taskset -c 0,1 --jobs=2). Prints the times, the ratio, the cores used and the page counts,
# which must agree. Then the limit of the parallel run: its steps replayed by hand on the same
# pieces (the sizes set where they change, as --pdf writes them), the pieces' CPU time and that
# of their PDF conversions spread over the cores, plus the steps that run alone (the conversion
# of the data, at least, and the joining of the PDF files), and how far --pdf stays from it.
#
#   bench/pdf_run.sh [BUILD_DIR] [LABELS]     (defaults: build-bench, 100000 three-line labels)
#
# Files go to bench/out/pdf/ (ignored by git). Not a test: the numbers depend on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
build=${1:-build-bench}
labels=${2:-100000}
out=bench/out/pdf

need_tools "texlive-lang-japanese texlive-binaries qpdf poppler-utils" \
  platex dvipdfmx dviconcat qpdf pdfinfo taskset
build_targets "$build" gumsheet
gumsheet=$(realpath "$build/gumsheet")
rm -rf "$out" && mkdir -p "$out"/serial "$out"/pieces "$out"/two
cp bench/bench.cfg "$out/gumsheet.cfg"

addresses "$labels" >"$out/labels.dat"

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
cp "$out/labels.dat" "$out/pieces/"
start=$(now)
(cd "$out/pieces" && /usr/bin/time -f '%U %S' -o ../pieces.cpu \
  "$gumsheet" --pdf -f ../gumsheet.cfg bench-3x8 labels.dat)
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

# The limit, replayed: the conversion alone, the pieces (as gumsheet cuts them: at most one a
# core, at least 50 sheets each) typeset at once, each made into a PDF, the PDFs joined.
replay=$out/replay
mkdir -p "$replay"
start=$(now)
"$gumsheet" -f "$out/gumsheet.cfg" bench-3x8 - <"$out/labels.dat" >"$replay/labels.tex"
convert=$(seconds "$start" "$(now)")
sheets=$(grep -c '^\\end{picture}$' "$replay/labels.tex")
count=$((sheets / 50 < cores ? sheets / 50 : cores))
[ "$count" -ge 1 ] || count=1
awk -v n="$count" -v sheets="$sheets" -v dir="$replay" '
  function start(p) { file = dir "/piece" p ".tex"; printf "%s", preamble > file }
  # The size of each line set on the sheet where it changes, as --pdf typesets it.
  /^\\begin\{picture\}/ { size = "" }
  /^\\put\(.*\{%$/ { held = $0; next }
  held != "" {
    line = $0; cmd = line; sub(/ .*/, "", cmd)
    if (cmd ~ /^\\(Huge|LARGE|Large|large|normalsize|small)$/ && line != cmd " ") {
      if (cmd != size) { held = cmd held; size = cmd }
      line = substr(line, length(cmd) + 2)
    }
    $0 = held "\n" line; held = ""
  }
  !body { preamble = preamble $0 "\n"; if ($0 == "\\setlength{\\unitlength}{1mm}") { body = 1; start(1) }; next }
  $0 == "\\newpage" {
    ++sheet
    if (sheet >= int(sheets * (p1 + 1) / n) && p1 < n - 1) { print "\\end{document}" > file; close(file); start(++p1 + 1) }
    else print > file
    next
  }
  $0 == "\\end{document}" { print > file; close(file); next }
  { print > file }
' "$replay/labels.tex"
rm "$replay/labels.tex"
cpu_sum() { awk '{ s += $1 + $2 } END { printf "%.2f", s }' "$@"; }
start=$(now)
for ((i = 1; i <= count; i++)); do
  (cd "$replay" && /usr/bin/time -f '%U %S' -o "piece$i.cpu" \
    platex -interaction=batchmode -halt-on-error -kanji=utf8 "piece$i.tex" >/dev/null) &
done
wait
typeset_wall=$(seconds "$start" "$(now)")
for ((i = 1; i <= count; i++)); do
  (cd "$replay" && /usr/bin/time -f '%U %S' -o "pdf$i.cpu" \
    dvipdfmx -q -f ptex-haranoaji.map -o "piece$i.pdf" "piece$i.dvi") &
done
wait
pdfs=()
for ((i = 1; i <= count; i++)); do pdfs+=("$replay/piece$i.pdf"); done
start=$(now)
qpdf --empty --pages "${pdfs[@]}" -- --object-streams=generate "$replay/out.pdf"
join=$(seconds "$start" "$(now)")
typeset_cpu=$(cpu_sum "$replay"/piece*.cpu)
pdf_cpu=$(cpu_sum "$replay"/pdf*.cpu)
limit=$(awk -v c="$convert" -v t="$typeset_cpu" -v p="$pdf_cpu" -v j="$join" -v n="$cores" -v count="$count" \
  'BEGIN { if (count < n) n = count; printf "%.2f", c + (t + p) / n + j }')
printf '\nthe limit on %d cores, replayed on %d pieces (load %s):\n' "$cores" "$count" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '  %-40s %8s s\n' "conversion alone (serial)" "$convert" \
  "pieces' CPU time, platex" "$typeset_cpu" "their PDF conversions' CPU time" "$pdf_cpu" \
  "joining the PDF files (serial)" "$join" "limit: serial + CPU / cores" "$limit"
printf '  %-40s %8s s\n' "typesetting the pieces, wall" "$typeset_wall"
[ -f "$out/pieces.cpu" ] && printf '  %-40s %8s s\n' "gumsheet --pdf: CPU time, all processes" "$(cpu_sum "$out/pieces.cpu")"
printf '  gumsheet --pdf %s s: %sx the serial run, %sx the limit\n' "$pieces" \
  "$(awk -v a="$pieces" -v b="$serial" 'BEGIN { printf "%.3f", a / b }')" \
  "$(awk -v a="$pieces" -v b="$limit" 'BEGIN { printf "%.2f", a / b }')"
printf '  PDF sizes: serial %s bytes, --pdf %s bytes (%sx)\n' "$(stat -c %s "$out/serial/labels.pdf")" \
  "$(stat -c %s "$out/pieces/labels.pdf")" \
  "$(awk -v a="$(stat -c %s "$out/pieces/labels.pdf")" -v b="$(stat -c %s "$out/serial/labels.pdf")" 'BEGIN { printf "%.3f", a / b }')"
