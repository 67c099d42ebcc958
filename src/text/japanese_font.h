// The characters of the Japanese OpenType font that the otf package's \UTF prints: those that
// the font collection's Unicode CMap (Adobe-Japan1, UniJIS-UTF32-H, as TeX Live ships it) maps
// to a glyph of the font that `dvipdfmx -f otf-haranoaji.map` embeds (Harano Aji, whose
// weights all draw the same glyphs), leaving out the CIDs that the font draws as its .notdef
// box (Greek with accents, Ħ, ...). The table is generated from the two files
// (tools/make_tables); the otf package's fonts use the CMap's UTF-16 form, UniJIS-UTF16-H,
// which maps the same characters.
#pragma once

bool japanese_font_has(char32_t code);
