#!/usr/bin/env python3
"""Checks the house rules: file and function lengths in src/, waits in tests/, the checkout's root,
paths of a developer's machine, and the layering of the libraries.

Prints the longest files and functions with their figures and fails past the limits: no file over
1,000 lines, no function over 150 lines (from Universal Ctags' start and end lines) but the data
tables listed in check-house.allow, each with its reason. Fails on a test that waits a fixed time (a
sleep, QTest::qWait, an event-loop spin for a time, a loop that runs until a clock says so) but the
waits listed with their reason in check-house-waits.allow: a test waits on the condition it needs.
Fails on anything in the checkout's root that git would take and check-house-root.allow does not
list (build output, pictures and logs are ignored in .gitignore), and on a file git would take that
names a path of a developer's machine. Then runs check-layers.py on the build folder, which fails on
an include across the layers or a cycle among the libraries.

    scripts/check-house.py [build folder]
"""
import os
import re
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'build'))
src = os.path.join(root, 'src')
MAX_FILE_LINES = 1000
MAX_FUNCTION_LINES = 150
SHOWN = 5


def source_files():
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith(('.cpp', '.h')):
                yield os.path.join(folder, name)


def file_lengths():
    lengths = []
    for path in source_files():
        with open(path, encoding='utf-8', errors='replace') as handle:
            lengths.append((sum(1 for _ in handle), os.path.relpath(path, root)))
    return sorted(lengths, reverse=True)


def allow_list(name):
    """The entries of an allow-list file with their reasons: {entry: reason}; an entry without a
    reason is refused."""
    allowed = {}
    with open(os.path.join(root, 'scripts', name), encoding='utf-8') as handle:
        for number, line in enumerate(handle, 1):
            entry, _, reason = line.partition('#')
            entry = ' '.join(entry.split())
            if not entry:
                continue
            if not reason.strip():
                sys.exit(f'check-house: scripts/{name}:{number} gives no reason for "{entry}"')
            allowed[entry] = reason.strip()
    return allowed


def allowed_tables():
    return set(allow_list('check-house.allow'))


def checkout_files():
    """The files git would take: tracked, and untracked ones it does not ignore."""
    try:
        output = subprocess.run(['git', 'ls-files', '--cached', '--others', '--exclude-standard', '-z'],
                                cwd=root, capture_output=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f'check-house: git could not list the checkout ({error})')
    return sorted({name.decode('utf-8', 'replace') for name in output.split(b'\0') if name})


# The kinds of fixed-time wait, each a name for the allow-list and a pattern over a line of code
# without its comments and string literals.
WAITS = [
    ('qWait', re.compile(r'\bqWait\s*\(')),
    ('sleep', re.compile(r'\b(?:qSleep|sleep|msleep|usleep|nanosleep|sleep_for|sleep_until)\s*\(')),
    ('spin', re.compile(r'\bspin\s*\(\s*[^)\s]')),
    ('deadline', re.compile(r'\bwhile\s*\(\s*!\s*[\w.]+\.hasExpired\s*\(\s*\)\s*\)')),
    ('elapsed', re.compile(r'\bwhile\s*\(\s*[\w.]+\.elapsed\s*\(\s*\)\s*<\s*[\w:.]+\s*\)')),
    ('never', re.compile(r'\bwaitUntil\s*\(\s*\[[^\]]*\]\s*(?:\(\s*\))?\s*\{\s*return\s+false\b')),
]
WAIT_SOURCES = ('.cpp', '.h', '.py', '.sh')
LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
BLOCK_COMMENT = re.compile(r'/\*.*?\*/', re.S)


def code_lines(text, python):
    """The lines of a source without string literals and comments, numbered as in the file."""
    if not python:
        text = BLOCK_COMMENT.sub(lambda match: '\n' * match.group(0).count('\n'), text)
    comment = '#' if python else '//'
    for number, line in enumerate(text.splitlines(), 1):
        yield number, LITERAL.sub('""', line).split(comment, 1)[0]


def fixed_waits(files):
    found = []
    for path in files:
        if not path.startswith('tests/') or not path.endswith(WAIT_SOURCES):
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as handle:
            text = handle.read()
        for number, line in code_lines(text, path.endswith(('.py', '.sh'))):
            for kind, pattern in WAITS:
                if pattern.search(line):
                    found.append((path, number, kind, line.strip()))
    return found


# Roots of the machines the project is developed on; a user's example path (/home/erika/…) is data.
MACHINE_PATH = re.compile(r'(?<![\w.~$-])/(?:work|root)/[\w.-]')


def machine_paths(files):
    found = []
    for path in files:
        full = os.path.join(root, path)
        if not os.path.isfile(full) or os.path.islink(full):
            continue
        with open(full, 'rb') as handle:
            data = handle.read(1_000_000)
        if b'\0' in data:
            continue
        for number, line in enumerate(data.decode('utf-8', 'replace').splitlines(), 1):
            if MACHINE_PATH.search(line):
                found.append((path, number, line.strip()))
    return found


def function_lengths():
    try:
        output = subprocess.run(
            ['ctags', '-R', '--languages=C++', '--kinds-C++=f', '--fields=+ne', '-x',
             '--_xformat=%{input}:%{line}:%{end}:%{name}:%{scope}', 'src'],
            cwd=root, capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f'check-house: Universal Ctags could not be run ({error}); the set-up installs it')
    lengths = []
    for line in output.splitlines():
        path, start, end, name, scope = line.split(':', 4)
        if end.isdigit():
            # Namespaces and classes, without the anonymous namespaces' generated names.
            parts = [part for part in scope.split('::') if part and part != '-' and not part.startswith('__anon')]
            qualified = '::'.join(parts + [name])
            lengths.append((int(end) - int(start), f'{path}:{start}', path, qualified))
    return sorted(lengths, reverse=True)


def main():
    failed = False
    files = file_lengths()
    print(f'Files in src/: {len(files)}, the longest:')
    for lines, path in files[:SHOWN]:
        print(f'  {lines:5} {path}')
    for lines, path in files:
        if lines > MAX_FILE_LINES:
            print(f'check-house: {path} has {lines} lines, more than {MAX_FILE_LINES}', file=sys.stderr)
            failed = True

    allowed = allowed_tables()
    functions = function_lengths()
    print(f'Functions in src/: {len(functions)}, the longest:')
    for lines, place, path, name in functions[:SHOWN]:
        note = ' (data table)' if f'{path} {name}' in allowed else ''
        print(f'  {lines:5} {place} {name}{note}')
    for lines, place, path, name in functions:
        if lines > MAX_FUNCTION_LINES and f'{path} {name}' not in allowed:
            print(f'check-house: {place} {name} has {lines} lines, more than {MAX_FUNCTION_LINES}',
                  file=sys.stderr)
            failed = True

    files = checkout_files()
    allowed_waits = allow_list('check-house-waits.allow')
    waits = fixed_waits(files)
    used = set()
    for path, number, kind, line in waits:
        if f'{path} {kind}' in allowed_waits:
            used.add(f'{path} {kind}')
            continue
        print(f'check-house: {path}:{number} waits a fixed time ({kind}): {line}', file=sys.stderr)
        failed = True
    for entry in sorted(set(allowed_waits) - used):
        print(f'check-house: check-house-waits.allow lists "{entry}", which waits no more', file=sys.stderr)
        failed = True
    print(f'Fixed-time waits in tests/: {len(waits)}, the exceptions listed:')
    for entry in sorted(used):
        print(f'  {entry}  # {allowed_waits[entry]}')

    listed = allow_list('check-house-root.allow')
    entries = sorted({path.split('/', 1)[0] + ('/' if '/' in path else '') for path in files})
    unlisted = [entry for entry in entries if entry not in listed]
    for entry in unlisted:
        print(f'check-house: the checkout\'s root holds {entry}, which check-house-root.allow does not list',
              file=sys.stderr)
        failed = True
    print(f'Root: {len(entries)} entries, {len(unlisted)} not listed')

    machine = machine_paths(files)
    for path, number, line in machine:
        print(f'check-house: {path}:{number} names a path of a developer\'s machine: {line}', file=sys.stderr)
        failed = True
    print(f'Paths of a developer\'s machine: {len(machine)}')

    layers = subprocess.run([sys.executable, os.path.join(root, 'scripts', 'check-layers.py'), build],
                            capture_output=True, text=True)
    if layers.returncode != 0:
        sys.stderr.write(layers.stdout + layers.stderr)
        print('check-house: the layer check failed', file=sys.stderr)
        failed = True
    else:
        print('Layers: no include across the layers, no cycle among the libraries')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
