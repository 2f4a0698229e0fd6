#!/usr/bin/env python3
"""Checks that every Qt signal declared under src/ is received somewhere under src/.

A signal counts as received when the application's own code hands it to a connection: as the
signal argument of a connect() call, or as a member pointer given to a helper that connects it
(anything but the slot argument of a connect()). Tests do not count: a signal that only a test
listens to leads nowhere for a user. A signal that waits for a subsystem not built yet is listed
with a one-line reason in check-signals.allow beside this script. Exits with 1 on any signal that
is neither received nor listed, and on any listed signal that no longer needs its entry.

    scripts/check-signals.py [source folder]
"""
import collections
import os
import re
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
src = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(root, 'src')
allow_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check-signals.allow')


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


files = {}
for folder, _, names in os.walk(src):
    for name in names:
        if name.endswith(('.h', '.cpp')):
            path = os.path.join(folder, name)
            with open(path, encoding='utf-8', errors='replace') as handle:
                files[path] = strip_comments(handle.read())

# Classes, their bases and their signals, from the headers' class bodies.
class_head = re.compile(r'\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*:\s*([^{;]+)\{')
bases = collections.defaultdict(set)
signals = {}  # (class, name) -> relative path
for path, text in files.items():
    for match in class_head.finditer(text):
        name = match.group(1)
        for base in match.group(2).split(','):
            words = base.replace('public', ' ').replace('protected', ' ').replace('private', ' ').split()
            if words:
                bases[name].add(words[-1].split('::')[-1].split('<')[0])
    for match in re.finditer(r'\bclass\s+(\w+)(?:\s+final)?\s*(?::[^{;]*)?\{', text):
        name = match.group(1)
        # The class body, by brace depth.
        depth, start = 0, match.end() - 1
        for index in range(start, len(text)):
            if text[index] == '{':
                depth += 1
            elif text[index] == '}':
                depth -= 1
                if depth == 0:
                    body = text[start + 1:index]
                    break
        else:
            continue
        # Only the class's own level: nested classes are found on their own.
        flat, depth = [], 0
        for char in body:
            if char == '{':
                depth += 1
            elif char == '}':
                depth -= 1
            elif depth == 0:
                flat.append(char)
        flat = ''.join(flat)
        for section in re.finditer(r'(?:Q_SIGNALS|signals)\s*:(.*?)(?=\b(?:public|protected|private|Q_SIGNALS|signals|Q_SLOTS)\b\s*(?:\w+\s*)?:|\Z)',
                                   flat, flags=re.S):
            for declaration in re.finditer(r'\bvoid\s+(\w+)\s*\(', section.group(1)):
                signals[(name, declaration.group(1))] = os.path.relpath(path, root)


def derived_names(cls):
    """The class and every class deriving from it."""
    found, changed = {cls}, True
    while changed:
        changed = False
        for name, parents in bases.items():
            if name not in found and parents & found:
                found.add(name)
                changed = True
    return found


def split_arguments(text, start):
    """The top-level arguments of the call whose '(' is at `start`, and the end of the call."""
    depth, arguments, current = 0, [], []
    for index in range(start, len(text)):
        char = text[index]
        if char in '([{':
            depth += 1
            if depth == 1:
                continue
        elif char in ')]}':
            depth -= 1
            if depth == 0:
                arguments.append(''.join(current))
                return arguments, index
        elif char == ',' and depth == 1:
            arguments.append(''.join(current))
            current = []
            continue
        current.append(char)
    return arguments, len(text)


# Every member pointer the code uses, minus those only named as a connection's receiving end.
pointer = re.compile(r'&\s*(\w+)::(\w+)\b')
used = set()
for text in files.values():
    slot_spans = []
    for match in re.finditer(r'\bconnect\s*\(', text):
        arguments, _ = split_arguments(text, match.end() - 1)
        if len(arguments) >= 4:
            offset = match.end()
            # The span of the fourth argument, found again by its text.
            position = text.find(arguments[3], offset)
            if position >= 0 and pointer.fullmatch(arguments[3].strip()):
                slot_spans.append((position, position + len(arguments[3])))
    for match in pointer.finditer(text):
        if any(begin <= match.start() < end for begin, end in slot_spans):
            continue
        used.add((match.group(1), match.group(2)))
    # By name: the old connect() form, and a connection made through the meta-object.
    for match in re.finditer(r'\b(?:SIGNAL\s*\(\s*|indexOfSignal\s*\(\s*")(\w+)\s*\(', text):
        used.add(('*', match.group(1)))

allowed = {}
with open(allow_path, encoding='utf-8') as handle:
    for number, line in enumerate(handle, 1):
        line = line.strip()
        if not line or line.startswith('#'):
            continue
        key, _, reason = line.partition(' ')
        if '::' not in key or not reason.strip():
            print(f'{allow_path}:{number}: an entry is "Class::signal reason"', file=sys.stderr)
            sys.exit(1)
        allowed[tuple(key.split('::', 1))] = reason.strip()

unconnected = []
for (cls, name), path in sorted(signals.items()):
    names = derived_names(cls)
    if any((other, name) in used for other in names) or ('*', name) in used:
        continue
    unconnected.append((cls, name, path))

failed = False
for cls, name, path in unconnected:
    if (cls, name) not in allowed:
        print(f'{path}: signal {cls}::{name} is connected nowhere under src/', file=sys.stderr)
        failed = True
stale = set(allowed) - {(cls, name) for cls, name, _ in unconnected}
for cls, name in sorted(stale):
    print(f'{allow_path}: {cls}::{name} is connected now or no longer declared; remove its entry', file=sys.stderr)
    failed = True
print(f'{len(signals)} signals, {len(unconnected)} unconnected, {len(allowed)} allowed')
sys.exit(1 if failed else 0)
