#!/usr/bin/env bash
# Converts the bundled example mailing list with the bundled sheet library.
set -euo pipefail
gumsheet=$(realpath "${1:-build/gumsheet}")
cd "$(dirname "$0")/.."
mkdir -p out
cp examples/mailing.dat out/mailing.dat
"$gumsheet" -f gumsheet.cfg A4-3x8 out/mailing.dat
echo "LaTeX document: out/mailing.tex"
