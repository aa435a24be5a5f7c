#!/usr/bin/python3
"""Makes a TrueType font that stands in for the symbol face the forms ask
for ("Wingdings"), for a Windows installation that lacks it, as a fresh Wine
prefix does: each character of src/winsys/symbol_glyphs.def at its code in
the symbol range (U+F000 + code) with the glyph of the Unicode character the
Linux desktop draws for it, taken from DejaVu Sans.

    scripts/make-symbol-font.py OUTPUT.ttf
"""

import re
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

FACE = "Wingdings"
SOURCE_FONT = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
GLYPH_TABLE = Path(__file__).resolve().parent.parent / "src/winsys/symbol_glyphs.def"
SYMBOL_RANGE = 0xF000
# The OS/2 code-page bit that marks a symbol character set.
SYMBOL_CODE_PAGE_BIT = 31


def symbol_glyphs():
    """The (code, Unicode code point) pairs of the table."""
    rows = re.findall(r"^KV_SYMBOL_GLYPH\((0x[0-9A-Fa-f]+),\s*(0x[0-9A-Fa-f]+),", GLYPH_TABLE.read_text(), re.M)
    if not rows:
        sys.exit(f"{GLYPH_TABLE}: no KV_SYMBOL_GLYPH rows")
    return [(int(code, 16), int(unicode, 16)) for code, unicode in rows]


def subset_of(font, code_points):
    # The font editor's time stamp, which the subsetter does not know.
    if "FFTM" in font:
        del font["FFTM"]
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=code_points)
    subsetter.subset(font)


def symbol_character_map(font, glyphs):
    """Replaces the Unicode character map by one symbol-encoded table."""
    by_code_point = font.getBestCmap()
    missing = [hex(unicode) for _, unicode in glyphs if unicode not in by_code_point]
    if missing:
        sys.exit(f"{SOURCE_FONT} has no glyph for {', '.join(missing)}")
    table = cmap_format_4(4)
    table.platformID, table.platEncID, table.language = 3, 0, 0
    table.cmap = {SYMBOL_RANGE + code: by_code_point[unicode] for code, unicode in glyphs}
    font["cmap"] = newTable("cmap")
    font["cmap"].tableVersion = 0
    font["cmap"].tables = [table]

    os2 = font["OS/2"]
    os2.ulCodePageRange1 = 1 << SYMBOL_CODE_PAGE_BIT
    os2.ulCodePageRange2 = 0
    os2.ulUnicodeRange1 = os2.ulUnicodeRange2 = os2.ulUnicodeRange3 = os2.ulUnicodeRange4 = 0
    os2.usFirstCharIndex = min(table.cmap)
    os2.usLastCharIndex = max(table.cmap)


def rename(font):
    names = font["name"]
    names.names = [record for record in names.names if record.nameID not in (1, 2, 3, 4, 6, 16, 17)]
    for name_id, text in ((1, FACE), (2, "Regular"), (3, f"{FACE} equivalent"), (4, FACE), (6, FACE)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    glyphs = symbol_glyphs()
    font = TTFont(SOURCE_FONT)
    subset_of(font, [unicode for _, unicode in glyphs])
    symbol_character_map(font, glyphs)
    rename(font)
    font.save(sys.argv[1])


if __name__ == "__main__":
    main()
