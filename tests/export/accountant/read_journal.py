#!/usr/bin/env python3
"""Reads a journal the export wrote as a spreadsheet program would: UTF-8 with BOM, ";" between
cells, CR LF after every line, 26 cells on every line, guarded cells still text.

    read_journal.py journal.csv
"""
import csv
import io
import sys

data = open(sys.argv[1], 'rb').read()
assert data.startswith(b'\xef\xbb\xbf'), 'no byte order mark'
assert data.endswith(b'\r\n'), 'last line not ended by CR LF'
text = data[3:].decode('utf-8')
assert text.count('\n') == text.count('\r\n'), 'a line break other than CR LF'
rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=';'))
assert len(rows) >= 2, 'no rows'
for number, row in enumerate(rows):
    assert len(row) == 26, f'line {number + 1} has {len(row)} cells'
kinds = {row[0] for row in rows[1:]}
assert kinds <= {'Einnahme', 'Ausgabe'}, kinds
for row in rows[1:]:
    for cell in row[16:20]:
        assert cell == '' or cell.replace(',', '.', 1).lstrip('-').replace('.', '', 1).isdigit(), cell
print(f'{len(rows) - 1} rows read')
