#!/usr/bin/env python3
"""Checks the layering of the libraries in a configured build folder.

Reports every #include of a project header whose library the including target does not link
(directly or through the libraries it links), any cycle among the project's libraries, and any
LINK_INTERFACE_MULTIPLICITY left in the CMake files.

Prints the layer table read from the link graph: below the entities (what the entities link), the
entities, above them (what links the entities), beside them (neither), and the views (whatever links
Qt Widgets). The README shows the same table between its layer markers; a library below the entities
that lies inside a subsystem's folder names that layer in the head comment of its CMake file.
Exits with 1 when it finds any problem or the README's table differs.

    scripts/check-layers.py build
"""
import collections
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'build'))
src = os.path.join(root, 'src')

# Which target compiles which file, from the compile database.
owner = {}
for entry in json.load(open(os.path.join(build, 'compile_commands.json'))):
    # The object file names the target; the command may also name another one's precompiled header.
    output = entry.get('output') or (re.search(r' -o (\S+)', entry.get('command', '')) or [None, ''])[1]
    match = re.search(r'CMakeFiles/([\w.-]+)\.dir/', output)
    if not match:
        continue
    # A batch of a unity build compiles the files it includes.
    if re.search(r'/Unity/unity_\w+\.cxx$', entry['file']):
        for included in re.findall(r'#include "([^"]+)"', open(entry['file'], errors='replace').read()):
            owner[os.path.realpath(included)] = match.group(1)
    else:
        owner[os.path.realpath(entry['file'])] = match.group(1)

# A header belongs to the library that compiles the sources of its folder.
folder_owner = collections.defaultdict(collections.Counter)
for path, target in owner.items():
    if path.startswith(src + os.sep) and target.startswith('tallwick_'):
        folder_owner[os.path.dirname(path)][target] += 1


def library_of(path):
    counter = folder_owner.get(os.path.dirname(path))
    return counter.most_common(1)[0][0] if counter else None


# The link graph as CMake sees it.
with tempfile.TemporaryDirectory() as scratch:
    dot = os.path.join(scratch, 'graph.dot')
    subprocess.run(['cmake', f'--graphviz={dot}', build], check=True, stdout=subprocess.DEVNULL)
    text = open(dot).read()
names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
links = collections.defaultdict(set)
for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
    links[names[a]].add(names[b])


def reachable(target):
    seen, stack = set(), [target]
    while stack:
        for dependency in links.get(stack.pop(), ()):
            if dependency not in seen:
                seen.add(dependency)
                stack.append(dependency)
    return seen


problems = []
for path, target in sorted(owner.items()):
    if not path.startswith(root + os.sep) or path.startswith(build + os.sep) or not os.path.exists(path):
        continue
    linked = reachable(target) | {target}
    for line in open(path, errors='replace'):
        match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
        if not match:
            continue
        header = os.path.join(src, match.group(1))
        if not os.path.exists(header):
            continue
        library = library_of(header)
        if library and library not in linked:
            problems.append(f'{os.path.relpath(path, root)}: {target} includes {match.group(1)} of {library}, '
                            'which it does not link')

libraries = sorted(name for name in links if name.startswith('tallwick_'))
for library in libraries:
    if library in reachable(library):
        problems.append(f'{library} is part of a cycle of libraries')

# The layers, bottom first, each with the folders of its libraries.
ENTITIES = 'tallwick_model'
LAYERS = ['below the entities', 'the entities', 'above the entities', 'beside the entities', 'views']


def folder_of(library):
    """The folder that holds every source of the library."""
    folders = [folder for folder, counter in folder_owner.items() if counter.get(library)]
    return os.path.relpath(os.path.commonpath(folders), src) if folders else None


def layer_of(library):
    linked = reachable(library)
    if 'Qt6::Widgets' in linked:
        return 'views'
    if library == ENTITIES:
        return 'the entities'
    if ENTITIES in linked:
        return 'above the entities'
    if library in reachable(ENTITIES):
        return 'below the entities'
    return 'beside the entities'


def head_comment(folder):
    """The comment that opens the CMake file declaring the library of a folder."""
    while folder and not os.path.exists(os.path.join(src, folder, 'CMakeLists.txt')):
        folder = os.path.dirname(folder)
    lines = []
    for line in open(os.path.join(src, folder, 'CMakeLists.txt')):
        if not line.startswith('#'):
            break
        lines.append(line.lstrip('#').strip())
    return ' '.join(lines)


layers = collections.defaultdict(list)
for library in libraries:
    folder = folder_of(library)
    if folder is None:
        continue
    layer = layer_of(library)
    layers[layer].append(folder)
    if layer == 'below the entities' and os.sep in folder and 'below the entities' not in head_comment(folder):
        problems.append(f'src/{folder}: a library below the entities inside a subsystem; its CMake head '
                        'comment does not name its layer ("below the entities")')
table = ['| layer | libraries |', '|---|---|'] + [
    f'| {layer} | ' + ', '.join(f'`{folder}`' for folder in sorted(layers[layer], key=str.lower)) + ' |'
    for layer in LAYERS if layers[layer]]
print('\n'.join(table))

readme = open(os.path.join(root, 'README.md')).read()
shown = re.search(r'<!-- layers -->\n(.*?)<!-- /layers -->', readme, re.S)
if not shown:
    problems.append('README.md: no layer table between <!-- layers --> and <!-- /layers -->')
elif [line.strip() for line in shown.group(1).strip().splitlines()] != table:
    problems.append('README.md: the layer table differs from the one above; copy it between the layer markers')

for cmake_file in glob.glob(os.path.join(root, '**', 'CMakeLists.txt'), recursive=True) + \
        glob.glob(os.path.join(root, 'cmake', '*.cmake')):
    if os.path.realpath(cmake_file).startswith(build):
        continue
    if 'LINK_INTERFACE_MULTIPLICITY' in open(cmake_file).read():
        problems.append(f'{os.path.relpath(cmake_file, root)}: sets LINK_INTERFACE_MULTIPLICITY')

print('\n'.join(problems) if problems else
      f'{len(owner)} files of {len(set(owner.values()))} targets, {len(libraries)} libraries: '
      'every include is linked, no cycle.')
sys.exit(1 if problems else 0)
