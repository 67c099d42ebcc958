#!/usr/bin/env bash
# Writes the character tables anew from their sources: Unicode's decompositions through ICU
# (libicu-dev); the Japanese font's CMap, the glyphs of the font that `dvipdfmx -f otf-haranoaji.map`
# embeds, and the T5 encoding, of the installed TeX Live.
# tests/character_tables_test.cc fails when a table no longer matches; then run this and review
# the difference.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-tables}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target make_tables >/dev/null

cmap=$(kpsewhich -format=cmap UniJIS-UTF32-H)
font=$(kpsewhich HaranoAjiMincho-Regular.otf)
t5enc=$(kpsewhich t5enc.def)
"$build/make_tables" decompositions >src/text/decomposition_table.inc
"$build/make_tables" japanese-font "$cmap" "$font" >src/text/japanese_font_table.inc
"$build/make_tables" t5 "$t5enc" >src/latex/t5_table.inc
git diff --stat -- src/text/decomposition_table.inc src/text/japanese_font_table.inc \
  src/latex/t5_table.inc
