#!/usr/bin/env bash
# Converts the bundled example mailing list with the bundled sheet library and, where pLaTeX is
# installed, typesets it into a PDF and a PNG preview of the first sheet.
set -euo pipefail
gumsheet=$(realpath "${1:-build/gumsheet}")
cd "$(dirname "$0")/.."
mkdir -p out
cp examples/mailing.dat out/mailing.dat
"$gumsheet" -f gumsheet.cfg A4-3x8 out/mailing.dat
echo "LaTeX document: out/mailing.tex"

if ! command -v platex >/dev/null || ! command -v dvipdfmx >/dev/null; then
  echo "platex and dvipdfmx not found: no PDF made"
  echo "(on Debian, as root: scripts/setup.sh demo)"
  exit 0
fi

cd out
# The mailing list is Shift_JIS text; the font map embeds the Japanese fonts in the PDF.
if ! platex -kanji=sjis -interaction=nonstopmode -halt-on-error mailing.tex >/dev/null; then
  tail -n 20 mailing.log
  echo "platex failed: see out/mailing.log" >&2
  exit 1
fi
dvipdfmx -q -f ptex-haranoaji.map mailing.dvi
echo "PDF: out/mailing.pdf"

if command -v pdftoppm >/dev/null; then
  pdftoppm -png -r 60 -f 1 -l 1 -singlefile mailing.pdf mailing
  echo "Preview of the first sheet: out/mailing.png"
else
  echo "pdftoppm not found: no preview made (on Debian: apt-get install poppler-utils)"
fi
