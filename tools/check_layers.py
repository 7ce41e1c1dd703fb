#!/usr/bin/env python3
"""Holds the sources to the layer stack of src/README.md.

Reads the stack (the numbered list under "## Layers", lowest first) from
src/README.md, then every file under src/, and fails, naming file and line:

- when a file includes one of a higher layer than its own, or of a peer:
  folders named in one item (the platforms) never include each other;
- when a file includes one under src/ that no layer of the stack holds;
- when a file includes a header of an outside library (SDL2, libpng, inih,
  emscripten's own)
  that its layer's item does not name (in an item of peers, the part of the
  item that speaks of the file's own folder);
- when a constant at namespace scope (constexpr or const, named kSomething)
  is defined in two source files: every named number has one home.

One value under two names is not flagged, not even with the same unit in
its comment: in this game such pairs are nearly all coincidences (powers of
two, the screen's middle at 160), while the copies that were real said no
unit in a comment. A fact's owner exports it and the others read it there.

Run from anywhere:  python3 tools/check_layers.py [--root DIR]
"""

import argparse
import fnmatch
import pathlib
import re
import sys

SOURCE_SUFFIXES = (".h", ".cpp")
LAYER_LINE = re.compile(r"^\s*(\d+)\.\s+(.*)$")
CODE_SPAN = re.compile(r"`([^`]+)`")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
# The outside libraries by the name a layer's item gives them, and their headers.
OUTSIDE_LIBRARIES = {
    "SDL2": re.compile(r"SDL2?/|SDL(_\w+)?\.h$"),
    "libpng": re.compile(r"png\.h$"),
    "inih": re.compile(r"ini\.h$"),
    "emscripten": re.compile(r"^emscripten(\.h$|/)"),
}
CONSTANT = re.compile(r"\b(k[A-Z][A-Za-z0-9_]*)\s*(?:=|\{|\[)")
DECLARATION_START = re.compile(r"^(?:inline\s+|static\s+)*(?:constexpr|const)\b")


class Stack:
    """The layers of src/README.md: each a list of file patterns under src/."""

    def __init__(self, layers):
        self.layers = layers  # [(number, [pattern, ...], the item's whole text)]

    def layer_of(self, relative):
        """The index of the layer holding src/relative, or None."""
        return self.place_of(relative)[0]

    def place_of(self, relative):
        """(layer index, pattern) holding src/relative, or (None, None). The
        most specific pattern wins: `run.h` over `*.h`."""
        best, best_pattern, best_weight = None, None, -1
        for index, (_, patterns, _) in enumerate(self.layers):
            for pattern in patterns:
                if Matches(pattern, relative):
                    weight = len(pattern.replace("*", ""))
                    if weight > best_weight:
                        best, best_pattern, best_weight = index, pattern, weight
        return best, best_pattern

    def folders(self, index):
        return [p for p in self.layers[index][1] if p.endswith("/")]

    def text_for(self, index, pattern):
        """What the item says of pattern's files: the whole item, or in an
        item of peer folders the parts after each mention of that folder
        up to the mention of another."""
        text = self.layers[index][2]
        peers = self.folders(index)
        if len(peers) < 2 or pattern not in peers:
            return text
        body = re.split(r"\s+[—-]\s+", text, maxsplit=1)[-1]
        said, current = [], None
        for i, part in enumerate(re.split(r"`([^`]+)`", body)):
            if i % 2 == 1 and part in peers:
                current = part
            elif current == pattern:
                said.append(part)
        return " ".join(said)

    def name(self, index):
        return ", ".join(self.layers[index][1])


def Matches(pattern, relative):
    if pattern.endswith("/"):
        return relative.startswith(pattern)
    if "/" not in pattern:  # a file name anywhere, such as *_state.h
        return fnmatch.fnmatch(relative.rsplit("/", 1)[-1], pattern)
    return fnmatch.fnmatch(relative, pattern)


def ReadStack(readme):
    """The numbered list of the "## Layers" section. Each item names its files
    as code spans before the first dash: `base/`, `shell/sdl_*`, `run.h`."""
    layers, inside, item = [], False, None
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            inside = line.strip() == "## Layers"
            item = None
            continue
        if not inside:
            continue
        m = LAYER_LINE.match(line)
        if m:
            head = re.split(r"\s+[—-]\s+", m.group(2), maxsplit=1)[0]
            patterns = CODE_SPAN.findall(head)
            item = [int(m.group(1)), patterns, m.group(2)] if patterns else None
            if item:
                layers.append(item)
        elif item and line.startswith(" ") and line.strip():
            item[2] += " " + line.strip()  # the item goes on
        else:
            item = None
    return Stack([tuple(layer) for layer in layers])


def StripCode(text):
    """The text with comments and string and character literals blanked out,
    newlines kept, so that line numbers and braces can be read."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            closing = ")" + (m.group(1) if m else "") + '"'
            end = text.find(closing, i + 2)
            j = n if end < 0 else end + len(closing)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def NamespaceConstants(text):
    """(name, line) of every constant defined at namespace scope: outside any
    function, class or initializer, a constexpr or const declaration that is
    not extern, named kSomething. Several declarators in one declaration count."""
    code = StripCode(text)
    found = []
    scopes = []  # the open namespace braces (and extern "C" ones)
    start = 0  # where the statement being read began
    continued = False  # the statement goes on a declaration after a braced initializer
    i = 0
    while i < len(code):
        c = code[i]
        if c == "{":
            head = code[start:i]
            if re.search(r"\bnamespace\b[\w:\s]*$|\bextern\s*\"\s*\"\s*$", head):
                scopes.append(i)
                start, continued = i + 1, False
                i += 1
                continue
            # A function, class or enum body, or a braced initializer: nothing
            # inside it is at namespace scope.
            is_declaration = continued or IsDeclaration(head)
            if is_declaration:
                Collect(code, start, head + "{", found)
            depth, j = 1, i + 1
            while j < len(code) and depth:
                depth += {"{": 1, "}": -1}.get(code[j], 0)
                j += 1
            after = re.match(r"\s*([;,]?)", code[j:])
            continued = is_declaration and after.group(1) == ","
            j += after.end()
            start = i = j
            continue
        if c == "}":
            if scopes:
                scopes.pop()
            start, continued = i + 1, False
        elif c == ";":
            head = code[start:i]
            if continued or IsDeclaration(head):
                Collect(code, start, head, found)
            start, continued = i + 1, False
        elif c == "#" and code[start:i].strip() == "":
            j = code.find("\n", i)
            j = len(code) if j < 0 else j
            start = i = j + 1
            continue
        i += 1
    return found


def IsDeclaration(statement):
    stripped = statement.lstrip()
    return bool(DECLARATION_START.match(stripped)) and not re.match(r"extern\b", stripped)


def Collect(code, start, statement, found):
    """The names a declaration defines, at its own level: not those inside a
    template's <...>, a call's (...) or an array's [...]."""
    depth, level = 0, []
    for ch in statement:
        if ch in "<([":
            depth += 1
        level.append(depth)
        if ch in ">)]":
            depth -= 1
    for m in CONSTANT.finditer(statement):
        if level[m.start()] != 0:
            continue
        line = code.count("\n", 0, start + m.start()) + 1
        found.append((m.group(1), line))


def CheckIncludes(root, stack, files):
    problems = []
    src = root / "src"
    for path in files:
        relative = path.relative_to(src).as_posix()
        own, own_pattern = stack.place_of(relative)
        if own is None:
            problems.append(f"src/{relative}:1: no layer of src/README.md holds this file")
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            outside = SYSTEM_INCLUDE.match(line)
            if outside:
                for library, header in OUTSIDE_LIBRARIES.items():
                    if header.search(outside.group(1)) and library not in stack.text_for(
                            own, own_pattern):
                        problems.append(
                            f"src/{relative}:{number}: includes <{outside.group(1)}> of {library}, "
                            f"which layer {stack.layers[own][0]} ({stack.name(own)}) does not name"
                        )
                continue
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if not (src / target).exists():
                continue  # a generated or outside header
            theirs, their_pattern = stack.place_of(target)
            if theirs is None:
                problems.append(f"src/{relative}:{number}: includes {target}, which no layer holds")
            elif theirs == own and their_pattern != own_pattern and their_pattern in stack.folders(own):
                problems.append(
                    f"src/{relative}:{number}: includes {target} of {their_pattern}, a peer of "
                    f"{own_pattern} in layer {stack.layers[own][0]}"
                )
            elif theirs > own:
                problems.append(
                    f"src/{relative}:{number}: includes {target} of layer "
                    f"{stack.layers[theirs][0]} ({stack.name(theirs)}) from layer "
                    f"{stack.layers[own][0]} ({stack.name(own)})"
                )
    return problems


def CheckConstants(root, files):
    homes = {}
    for path in files:
        relative = path.relative_to(root).as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        for name, line in NamespaceConstants(text):
            homes.setdefault(name, []).append((relative, line))
    problems = []
    for name in sorted(homes):
        places = homes[name]
        if len({file for file, _ in places}) < 2:
            continue
        first = places[0]
        for file, line in places[1:]:
            if file != first[0]:
                problems.append(f"{file}:{line}: {name} is defined again (also {first[0]}:{first[1]})")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent,
                        type=pathlib.Path, help="the source tree (default: this one)")
    args = parser.parse_args()
    root = args.root.resolve()
    readme = root / "src" / "README.md"
    stack = ReadStack(readme)
    if not stack.layers:
        print(f"{readme}: no numbered list of layers under '## Layers'", file=sys.stderr)
        return 1
    files = sorted(p for p in (root / "src").rglob("*") if p.suffix in SOURCE_SUFFIXES)
    problems = CheckIncludes(root, stack, files) + CheckConstants(root, files)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} problem(s)", file=sys.stderr)
        return 1
    print(f"check_layers: {len(files)} files hold to the {len(stack.layers)} layers of src/README.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
