#!/usr/bin/env python3
"""Checks that every text the code looks up by a written key stands in the German string tables.

A lookup falls back to its key, so a German key missing from the tables still shows German on screen
and nothing else would notice: the text is then outside the tables that every shown text comes from.
Looks at LocalizedStrings::text/format/plural and the views' localized() with a literal key (one
literal, not a prefix joined to more). Exits with 1 and lists each file's missing keys.

    scripts/check-strings.py [source folder] [German tables folder]
"""
import collections
import json
import os
import re
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
src = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(root, 'src')
tables = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(root, 'resources', 'strings', 'de')

keys = set()
for name in sorted(os.listdir(tables)):
    if name.endswith('.json'):
        with open(os.path.join(tables, name), encoding='utf-8') as handle:
            keys.update(json.load(handle).keys())

literal = r'(?:QStringLiteral\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)|((?:"(?:[^"\\]|\\.)*"\s*)+))'
lookup = re.compile(r'\b(?:LocalizedStrings::(?:text|format|plural)|localized)\(\s*' + literal + r'\s*([,)])')


def unescape(quoted):
    parts = re.findall(r'"((?:[^"\\]|\\.)*)"', quoted)
    return ''.join(parts).encode('latin-1', 'backslashreplace').decode('unicode_escape').encode('latin-1').decode('utf-8') \
        if any('\\' in part for part in parts) else ''.join(parts)


missing = collections.defaultdict(list)
for folder, _, names in os.walk(src):
    for name in sorted(names):
        if not name.endswith(('.h', '.cpp')):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding='utf-8', errors='replace') as handle:
            text = handle.read()
        for match in lookup.finditer(text):
            key = unescape(match.group(1) or match.group(2))
            if key and key not in keys and key not in missing[path]:
                missing[path].append(key)

count = 0
for path in sorted(missing):
    if missing[path]:
        print(os.path.relpath(path, root))
        for key in missing[path]:
            print('    ' + key)
            count += 1
if count:
    print(f'{count} looked-up texts are missing from {os.path.relpath(tables, root)}')
    sys.exit(1)
print(f'every looked-up text stands in {os.path.relpath(tables, root)}')
