#!/usr/bin/env python3
"""Checks the house rules of src/: file lengths, function lengths and the layering of the libraries.

Prints the longest files and functions with their figures and fails past the limits: no file over
1,000 lines, no function over 150 lines (from Universal Ctags' start and end lines) but the data
tables listed in check-house.allow, each with its reason. Then runs check-layers.py on the build
folder, which fails on an include across the layers or a cycle among the libraries.

    scripts/check-house.py [build folder]
"""
import os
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


def allowed_tables():
    allowed = set()
    with open(os.path.join(root, 'scripts', 'check-house.allow'), encoding='utf-8') as handle:
        for line in handle:
            line = line.split('#', 1)[0].strip()
            if line:
                allowed.add(line)
    return allowed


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
