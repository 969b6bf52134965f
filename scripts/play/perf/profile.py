#!/usr/bin/env python3
"""Names the stacks of a light profile.

    profile.py profile.txt --dir <Build folder of the same build> [--leaves N]

profile.txt holds, under each "# scene <label> | <n> samples" line, one line
per distinct stack: its sample count, then "module+offset" for each address,
the leaf first. Each module is looked up by its file name in the build folder
(at any depth) and its offsets are named with addr2line (binutils). The output
is, per scene in file order: the scene line, the leaf functions by samples
(the N largest, 20 by default) and the stacks, largest first, each address
written as its function, or as module+offset when it cannot be named.

Exit status: 0 when the profile was read (lines that are no stack are skipped
and counted on standard error), 1 when it cannot be read or addr2line cannot
run, 2 for a command line it does not take.
"""

import argparse
import os
import struct
import subprocess
import sys

PT_LOAD = 1
PAGE = 0x1000


class Scene:
    def __init__(self, line):
        self.line = line
        self.stacks = []  # (count, ["module+offset", ...])


def read_profile(path):
    """The scenes of the profile and the number of lines that are no stack."""
    with open(path, "r", encoding="utf-8", errors="replace") as file:
        lines = file.read().split("\n")
    scenes, skipped = [], 0
    for line in lines:
        line = line.rstrip("\r")
        if not line:
            continue
        if line.startswith("# scene "):
            scenes.append(Scene(line))
            continue
        if line.startswith("#"):
            continue
        fields = line.split(" ")
        frames = fields[1:]
        if not fields[0].isdigit() or not frames or not all(split_frame(f) for f in frames):
            skipped += 1
            continue
        if not scenes:
            scenes.append(Scene("# scene (before any scene line)"))
        scenes[-1].stacks.append((int(fields[0]), frames))
    return scenes, skipped


def split_frame(frame):
    """(module, offset) of "module+offset" (hexadecimal offset), or None."""
    module, plus, offset = frame.rpartition("+")
    if not plus or not module or not offset:
        return None
    try:
        return module, int(offset, 16)
    except ValueError:
        return None


def index_build(build):
    """The files under the build folder by file name, each name's paths the
    shortest first."""
    files = {}
    for root, _, names in os.walk(build):
        for name in names:
            files.setdefault(name, []).append(os.path.join(root, name))
    for paths in files.values():
        paths.sort(key=lambda p: (len(p), p))
    return files


def load_base(path):
    """The address the module's first loaded page has in the file, or None
    when the file is no ELF module."""
    try:
        with open(path, "rb") as file:
            head = file.read(64)
            if len(head) < 52 or head[:4] != b"\x7fELF" or head[4] not in (1, 2) or head[5] not in (1, 2):
                return None
            end = "<" if head[5] == 1 else ">"
            if head[4] == 2:
                if len(head) < 64:
                    return None
                phoff, = struct.unpack_from(end + "Q", head, 32)
                phentsize, phnum = struct.unpack_from(end + "HH", head, 54)
                entry, vaddr_at = end + "IIQQ", 3  # type, flags, offset, vaddr
            else:
                phoff, = struct.unpack_from(end + "I", head, 28)
                phentsize, phnum = struct.unpack_from(end + "HH", head, 42)
                entry, vaddr_at = end + "IIII", 2  # type, offset, vaddr, paddr
            if phentsize < struct.calcsize(entry):
                return None
            file.seek(phoff)
            table = file.read(phentsize * phnum)
    except OSError:
        return None
    loads = []
    for i in range(phnum):
        if (i + 1) * phentsize > len(table):
            return None
        fields = struct.unpack_from(entry, table, i * phentsize)
        if fields[0] == PT_LOAD:
            loads.append(fields[vaddr_at])
    return min(loads) & ~(PAGE - 1) if loads else None


def name_frames(build, frames):
    """A name for each "module+offset" frame: its function where addr2line
    names one, else the frame itself."""
    by_module = {}
    for frame in frames:
        module, offset = split_frame(frame)
        by_module.setdefault(module, set()).add(offset)
    names, files = {}, index_build(build)
    for module, offsets in sorted(by_module.items()):
        path = files[module][0] if module in files else None
        base = load_base(path) if path else None
        if base is None:
            continue
        ordered = sorted(offsets)
        query = "".join("0x%x\n" % (base + offset) for offset in ordered)
        try:
            answer = subprocess.run(["addr2line", "-C", "-f", "-e", path], input=query, capture_output=True,
                                    text=True, check=False)
        except OSError as error:
            raise SystemExit("profile.py: addr2line cannot run (%s); it comes with binutils" % error.strerror)
        lines = answer.stdout.split("\n")
        for i, offset in enumerate(ordered):
            function = lines[2 * i] if 2 * i < len(lines) else "??"
            if function and function != "??":
                names["%s+%x" % (module, offset)] = function
    return {frame: names.get(canonical(frame), frame) for frame in frames}


def canonical(frame):
    module, offset = split_frame(frame)
    return "%s+%x" % (module, offset)


def report(scenes, names, leaves, out):
    for scene in scenes:
        total = sum(count for count, _ in scene.stacks)
        out.write(scene.line + "\n")
        by_leaf = {}
        for count, frames in scene.stacks:
            by_leaf[names[frames[0]]] = by_leaf.get(names[frames[0]], 0) + count
        out.write("leaf functions:\n")
        for name, count in sorted(by_leaf.items(), key=lambda item: (-item[1], item[0]))[:leaves]:
            out.write("  %5.1f%%  %8d  %s\n" % (100.0 * count / total if total else 0.0, count, name))
        out.write("stacks:\n")
        for count, frames in sorted(scene.stacks, key=lambda stack: -stack[0]):
            out.write("  %8d  %s\n" % (count, " < ".join(names[frame] for frame in frames)))


def main(argv):
    parser = argparse.ArgumentParser(prog="profile.py", description="Names the stacks of a light profile.")
    parser.add_argument("profile", help="the profile.txt of a run")
    parser.add_argument("--dir", required=True, help="the Build folder of the build that ran")
    parser.add_argument("--leaves", type=int, default=20, help="leaf functions listed per scene (default 20)")
    options = parser.parse_args(argv)
    if not os.path.isdir(options.dir):
        sys.stderr.write("profile.py: the build folder %s is no folder\n" % options.dir)
        return 1
    try:
        scenes, skipped = read_profile(options.profile)
    except OSError as error:
        sys.stderr.write("profile.py: cannot read %s: %s\n" % (options.profile, error.strerror))
        return 1
    if skipped:
        sys.stderr.write("profile.py: %d lines of %s are no stack and were skipped\n" % (skipped, options.profile))
    frames = sorted({frame for scene in scenes for _, stack in scene.stacks for frame in stack})
    try:
        names = name_frames(options.dir, frames)
    except SystemExit as error:
        sys.stderr.write("%s\n" % error)
        return 1
    report(scenes, names, max(0, options.leaves), sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
