#!/usr/bin/env python3
"""Opens a journal in LibreOffice Calc headless (";" between cells, '"' around them, UTF-8) and
reads the sheet it made back: every line a row of 26 cells, no cell a formula, every guarded cell
(one the export began with an apostrophe) text that still holds what followed the apostrophe, and
every amount a number. Exits 77 (skipped) when LibreOffice is not installed.

    read_journal_libreoffice.py journal.csv language

`language` is LibreOffice's number of the locale whose numbers the file writes: 1031 for de-DE
(decimal comma), 2055 for de-CH (decimal point).
"""
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIPPED = 77
NS = {
    'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
    'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
    'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0',
}
AMOUNT_COLUMNS = range(16, 20)


def attribute(element, prefix, name):
    return element.get('{%s}%s' % (NS[prefix], name))


def sheet_rows(fods_path):
    root = ET.parse(fods_path).getroot()
    table = root.find('.//table:table', NS)
    rows = []
    for row in table.iter('{%s}table-row' % NS['table']):
        cells = []
        for cell in row:
            if cell.tag not in ('{%s}table-cell' % NS['table'], '{%s}covered-table-cell' % NS['table']):
                continue
            repeat = int(attribute(cell, 'table', 'number-columns-repeated') or '1')
            text = '\n'.join(''.join(p.itertext()) for p in cell.findall('text:p', NS))
            value = {
                'type': attribute(cell, 'office', 'value-type'),
                'formula': attribute(cell, 'table', 'formula'),
                'text': text,
            }
            cells.extend([value] * min(repeat, 64))
        while cells and cells[-1]['type'] is None and not cells[-1]['text']:
            cells.pop()
        if cells:
            rows.append(cells)
    return rows


def main():
    soffice = shutil.which('soffice') or shutil.which('libreoffice')
    if not soffice:
        print('LibreOffice is not installed')
        return SKIPPED
    journal = os.path.abspath(sys.argv[1])
    data = open(journal, 'rb').read()
    written = list(csv.reader(io.StringIO(data[3:].decode('utf-8'), newline=''), delimiter=';'))
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([soffice, '--headless', '--norestore', '-env:UserInstallation=file://' + scratch + '/profile',
                        '--infilter=CSV:59,34,76,1,,' + sys.argv[2], '--convert-to', 'fods', '--outdir', scratch, journal],
                       check=True, capture_output=True, timeout=180)
        name = os.path.splitext(os.path.basename(journal))[0] + '.fods'
        rows = sheet_rows(os.path.join(scratch, name))
    assert len(rows) == len(written), f'{len(rows)} rows in the sheet, {len(written)} lines written'
    for number, (row, line) in enumerate(zip(rows, written), start=1):
        assert len(row) <= 26, f'row {number} has {len(row)} cells'
        for column, cell in enumerate(row):
            assert cell['formula'] is None, f'row {number}, column {column + 1} became a formula'
            source = line[column]
            if source.startswith("'"):
                assert cell['type'] in (None, 'string'), f'row {number}, column {column + 1} is {cell["type"]}'
                assert source[1:] in cell['text'], f'row {number}, column {column + 1}: {cell["text"]!r}'
            if number > 1 and column in AMOUNT_COLUMNS and source:
                assert cell['type'] in ('float', 'currency'), f'row {number}, amount {source!r} read as {cell["type"]}'
    print(f'{len(rows) - 1} rows read by LibreOffice')
    return 0


if __name__ == '__main__':
    sys.exit(main())
