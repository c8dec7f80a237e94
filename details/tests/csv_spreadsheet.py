#!/usr/bin/env python3
"""The CSV files of Save as CSV… opened in a real spreadsheet.

For each region, csv_sample saves the details window's two tables as a person there would
(the file type the dialog selects), and LibreOffice, headless under a private home and
profile, imports each file as it does for a user of that region: an American user's with
commas between fields and English (USA) numbers, a German user's with semicolons between
fields and German numbers. Every cell below the header must then be a number equal to the
figure the window shows in that cell, read back from the flat OpenDocument file that
LibreOffice converts the CSV to.

Usage: csv_spreadsheet.py CSV_SAMPLE. Exits 77 (skipped) when soffice is not installed.
"""

import locale
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from decimal import Decimal, InvalidOperation

SKIPPED = 77

# The locale, and LibreOffice's CSV import options as a user there gets them: the field
# separator (44 comma, 59 semicolon), the text delimiter (34, a double quote), the
# character set (76, UTF-8), the first line read (1), no column types given (all
# "standard", recognised as the user's LibreOffice recognises them) and the language
# that recognises the numbers (1033 English (USA), 1031 German (Germany)).
REGIONS = [
    ("en_US.UTF-8", "44,34,76,1,,1033"),
    ("de_DE.UTF-8", "59,34,76,1,,1031"),
]

TABLE = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
TEXT = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"
CALCEXT = "{urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0}"


def sheet_rows(path):
    """The first sheet's rows, each a list of (value type, value, text) per cell, without
    the empty cells and rows that end the sheet."""
    sheet = ET.parse(path).getroot().find(f".//{TABLE}table")
    rows = []
    for row in sheet.iter(f"{TABLE}table-row"):
        cells = []
        for cell in row.iter(f"{TABLE}table-cell"):
            kind = cell.get(f"{OFFICE}value-type")
            text = "".join("".join(p.itertext()) for p in cell.iter(f"{TEXT}p"))
            repeat = int(cell.get(f"{TABLE}number-columns-repeated", "1"))
            cells.extend([(kind, cell.get(f"{OFFICE}value"), text)] * repeat)
        while cells and cells[-1][0] is None and not cells[-1][2]:
            cells.pop()
        if cells:
            rows.append(cells)
    return rows


def shown_number(text, conventions):
    """The number that a figure as the window shows it stands for, read with the region's
    own conventions (Python's locale, not the program's): currency symbol, percent sign,
    blanks and thousands separators dropped, the decimal separator made a point. An age the
    withdrawal rules touch is marked on screen ("36 *"); the mark is no part of the number."""
    if text.endswith(" *"):
        text = text[:-2]
    number = text.replace(conventions["currency_symbol"], "").replace("%", "")
    number = "".join(c for c in number if not c.isspace() and c not in "\u00a0\u202f")
    for separator in {conventions["mon_thousands_sep"], conventions["thousands_sep"]} - {""}:
        number = number.replace(separator, "")
    for point in {conventions["mon_decimal_point"], conventions["decimal_point"]} - {""}:
        number = number.replace(point, ".")
    negative = number.startswith("(") and number.endswith(")")
    number = number.strip("()")
    value = Decimal(number)
    return -value if negative else value


def check_table(name, csv_path, shown_path, fods_path, conventions):
    failures = []
    with open(shown_path, encoding="utf-8") as f:
        shown = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    rows = sheet_rows(fods_path)
    if len(rows) <= len(shown):
        return [f"{name}: {len(rows)} rows in the sheet, {len(shown)} figure rows shown"]
    header = rows[len(rows) - len(shown) - 1]
    if any(kind != "string" for kind, _, _ in header):
        failures.append(f"{name}: the header row is not all text: {header}")
    for number, (cells, figures) in enumerate(zip(rows[len(rows) - len(shown):], shown), start=1):
        if len(cells) != len(figures):
            failures.append(f"{name} row {number}: {len(cells)} cells in the sheet, {len(figures)} shown: {cells}")
            continue
        for (kind, value, text), figure in zip(cells, figures):
            try:
                expected = shown_number(figure, conventions)
            except InvalidOperation:
                failures.append(f"{name} row {number}: the figure shown, {figure!r}, is not a number")
                continue
            if kind != "float":
                failures.append(f"{name} row {number}: {text!r} is {kind}, not a number (shown {figure!r})")
            elif Decimal(value) != expected:
                failures.append(f"{name} row {number}: {value} in the sheet, {figure!r} shown")
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    sample = sys.argv[1]
    soffice = shutil.which("soffice")
    if not soffice:
        print("soffice is not installed (Debian: libreoffice-calc-nogui): skipped")
        return SKIPPED
    failures = []
    with tempfile.TemporaryDirectory(prefix="tallimer-csv-") as scratch:
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        profile = "file://" + os.path.join(scratch, "profile")
        for region, options in REGIONS:
            locale.setlocale(locale.LC_ALL, region)
            conventions = locale.localeconv()
            folder = os.path.join(scratch, region)
            os.makedirs(folder)
            subprocess.run([sample, region, folder], check=True, timeout=120)
            environment = dict(os.environ, HOME=home, LC_ALL=region, LANG=region)
            for name in ("rates", "years"):
                csv_path = os.path.join(folder, name + ".csv")
                converted = subprocess.run(
                    [soffice, f"-env:UserInstallation={profile}", "--headless", "--norestore",
                     f"--infilter=CSV:{options}", "--convert-to", "fods", "--outdir", folder, csv_path],
                    env=environment, capture_output=True, text=True, timeout=300)
                fods_path = os.path.join(folder, name + ".fods")
                if converted.returncode != 0 or not os.path.exists(fods_path):
                    failures.append(f"{region} {name}: soffice did not convert the file: "
                                    f"{converted.stdout}{converted.stderr}")
                    continue
                found = check_table(f"{region} {name}", csv_path, os.path.join(folder, name + ".shown"),
                                    fods_path, conventions)
                print(f"{region} {name}: {'ok' if not found else str(len(found)) + ' wrong cells'}")
                failures.extend(found)
    for failure in failures[:40]:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
