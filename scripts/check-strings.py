#!/usr/bin/env python3
"""Checks that every text the code looks up stands in the German string tables.

A lookup falls back to its key, so a German key missing from the tables still shows German on screen
and nothing else would notice: the text is then outside the tables that every shown text comes from.
Looks at LocalizedStrings::text/format/plural (bare too, after a using-declaration of them) and the views' localized() and reads the key
expression of each:
- a key written whole, or several in the branches of a condition (`paid ? "a" : "b"`): each one;
- a key put together from written pieces and other values (`"report.basis." + rawValue()`, or
  "%1" filled by .arg()): its pattern, the written pieces with {} for each other value, must stand in
  check-strings.pieces.json with the values it is filled with; each key so made is checked.
A key handed on in a variable is checked where the test programs look it up (tests/support).
Exits with 1 and lists each file's missing keys, and every pattern without its pieces.

    scripts/check-strings.py [source folder] [German tables folder]
"""
import collections
import itertools
import json
import os
import re
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
src = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(root, 'src')
tables = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(root, 'resources', 'strings', 'de')
with open(os.path.join(root, 'scripts', 'check-strings.pieces.json'), encoding='utf-8') as handle:
    pieces = json.load(handle)

keys = set()
for name in sorted(os.listdir(tables)):
    if name.endswith('.json'):
        with open(os.path.join(tables, name), encoding='utf-8') as handle:
            keys.update(json.load(handle).keys())

lookup = re.compile(r'\b(?:LocalizedStrings::(?:text|format|plural)|localized)\(')
string = re.compile(r'"((?:[^"\\]|\\.)*)"')
# A written text: a literal, QStringLiteral, u""_qs, QString::fromUtf8/fromLatin1/QLatin1String of one.
written = re.compile(r'^\s*(?:QStringLiteral|QString::fromUtf8|QString::fromLatin1|QLatin1String|QString)?\(?\s*'
                     r'u?((?:"(?:[^"\\]|\\.)*"\s*)+)(?:_qs)?\s*\)?\s*$')
declaration = re.compile(r'^\s*(?:const\s+)?(?:QString|char|QLatin1String|QStringView)\s*[&*]?\s*\w+\s*$')


def unescape(quoted):
    parts = string.findall(quoted)
    joined = ''.join(parts)
    if '\\' not in joined:
        return joined
    # Universal names first as the UTF-8 bytes they stand for, then every escape as a byte.
    joined = re.sub(r'\\u([0-9a-fA-F]{4})',
                    lambda m: ''.join('\\x%02x' % byte for byte in chr(int(m.group(1), 16)).encode('utf-8')), joined)
    return joined.encode('latin-1', 'backslashreplace').decode('unicode_escape').encode('latin-1').decode('utf-8')


def argument(text, start):
    """The first argument of the call whose parenthesis opened just before start."""
    depth, index, quoted = 0, start, False
    while index < len(text):
        char = text[index]
        if quoted:
            if char == '\\':
                index += 1
            elif char == '"':
                quoted = False
        elif char == '"':
            quoted = True
        elif char in '([{':
            depth += 1
        elif char in ')]}':
            if depth == 0:
                return text[start:index]
            depth -= 1
        elif char == ',' and depth == 0:
            return text[start:index]
        index += 1
    return text[start:]


def top_level(expression, separators):
    """Splits at the separators outside parentheses and literals; returns (parts, separators found)."""
    parts, found, depth, quoted, current = [], [], 0, False, ''
    index = 0
    while index < len(expression):
        char = expression[index]
        if quoted:
            current += char
            if char == '\\':
                current += expression[index + 1:index + 2]
                index += 1
            elif char == '"':
                quoted = False
        elif char == '"':
            quoted = True
            current += char
        elif char in '([{':
            depth += 1
            current += char
        elif char in ')]}':
            depth -= 1
            current += char
        elif depth == 0 and char in separators:
            parts.append(current)
            found.append(char)
            current = ''
        else:
            current += char
        index += 1
    parts.append(current)
    return parts, found


def branches(expression):
    """The alternatives of a condition's result, or the expression itself."""
    parts, found = top_level(expression, '?:')
    if '?' not in found:
        return [expression]
    # condition ? first : second, the second possibly a condition of its own.
    question = found.index('?')
    rest = expression[len(''.join(p + s for p, s in zip(parts[:question + 1], found[:question + 1]))):]
    inner, inner_found = top_level(rest, ':')
    if not inner_found:
        return [expression]
    first = inner[0]
    second = rest[len(first) + 1:]
    return branches(first) + branches(second)


def unwrapped(expression):
    """The expression without the parentheses around all of it."""
    expression = expression.strip()
    while expression.startswith('(') and expression.endswith(')'):
        inner = expression[1:-1]
        depth = 0
        for char in top_level(inner, '')[0][0]:
            depth += {'(': 1, ')': -1}.get(char, 0)
            if depth < 0:
                return expression
        expression = inner.strip()
    return expression


def keys_of(expression):
    """(keys, pattern): the keys an expression names, or the pattern of a key put together."""
    expression = unwrapped(expression)
    arg = re.match(r'^(.*)\.arg\((.*)\)\s*$', expression, re.S)
    if arg and written.match(arg.group(1)):
        return None, [re.sub(r'%[1-9]', '{}', unescape(arg.group(1)))]
    if written.match(expression):
        return [unescape(expression)], None
    terms, found = top_level(expression, '+')
    if len(terms) > 1 and set(found) == {'+'}:
        # Each term is written, a condition between written texts, or another value ({}).
        choices = []
        for term in terms:
            term = unwrapped(term)
            alternatives = branches(term)
            if all(written.match(branch) for branch in alternatives):
                choices.append([unescape(branch) for branch in alternatives])
            else:
                choices.append(['{}'])
        if any(choice != ['{}'] for choice in choices):
            return None, [''.join(parts) for parts in itertools.product(*choices)]
    return [], None


missing = collections.defaultdict(list)
unlisted = collections.defaultdict(list)
for folder, _, names in os.walk(src):
    for name in sorted(names):
        if not name.endswith(('.h', '.cpp')):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding='utf-8', errors='replace') as handle:
            text = handle.read()
        # A file's own localized() lambda reads the document texts of a language, not these tables.
        own_localized = re.search(r'\bauto\s+localized\s*=\s*\[', text) is not None
        # A file that names the lookups with a using-declaration calls them bare.
        used = re.findall(r'\busing\s+LocalizedStrings::(text|format|plural)\s*;', text)
        matches = list(lookup.finditer(text))
        if used:
            bare = re.compile(r'(?<![\w.:>~])(?:' + '|'.join(sorted(set(used))) + r')\(')
            matches += list(bare.finditer(text))
        for match in matches:
            if own_localized and not match.group(0).startswith('LocalizedStrings'):
                continue
            expression = argument(text, match.end())
            if declaration.match(expression):
                continue
            for branch in branches(expression):
                found, patterns = keys_of(branch)
                found = list(found or [])
                for pattern in patterns or []:
                    if '{}' not in pattern:
                        found.append(pattern)
                    elif pattern not in pieces:
                        if pattern not in unlisted[path]:
                            unlisted[path].append(pattern)
                    else:
                        found += [pattern.replace('{}', piece, 1) for piece in pieces[pattern]]
                for key in found:
                    if key and key not in keys and key not in missing[path]:
                        missing[path].append(key)

count = 0
for path in sorted(set(missing) | set(unlisted)):
    if missing[path] or unlisted[path]:
        print(os.path.relpath(path, root))
        for key in missing[path]:
            print('    ' + key)
            count += 1
        for pattern in unlisted[path]:
            print(f'    put together as "{pattern}", whose pieces check-strings.pieces.json does not list')
            count += 1
if count:
    print(f'{count} looked-up texts are missing from {os.path.relpath(tables, root)} or have no pieces listed')
    sys.exit(1)
print(f'every looked-up text stands in {os.path.relpath(tables, root)}')
