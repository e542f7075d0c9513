#!/usr/bin/python3
"""Reads the Linux module back with binutils, a reader independent of ours, and checks
the exported symbols, the registration sections and the stack.

usage: check_elf.py MODULE.kdx LIST_DIR   (LIST_DIR holds the generated pipl_*.bin)
The tools are the build's own (environment NM, READELF, STRIP, OBJCOPY), else those
on PATH.
"""
import os
import re
import subprocess
import sys
import tempfile

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def run(tool, *args):
    command = os.environ.get(tool.upper()) or tool
    return subprocess.run((command,) + args, check=True, capture_output=True, text=True).stdout


def main():
    module, list_dir = sys.argv[1], sys.argv[2]

    symbols = sorted(line.split()[-1] for line in run("nm", "-D", "--defined-only", module).splitlines()
                     if line.strip())
    expect(symbols == ["FilterMain", "main_new"], f"defined dynamic symbols are {symbols}")

    # The module depends on nothing but the C and C++ runtimes (and, in sanitizer
    # builds, the sanitizers' own).
    allowed = re.compile(r"lib(c\.so\.6|m\.so\.6|stdc\+\+\.so\.6|gcc_s\.so\.1|(a|ub|t)san\.so\.\d+)$")
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", run("readelf", "-dW", module))
    expect(all(allowed.match(n) for n in needed), f"needs libraries beyond the runtimes: {needed}")

    sections = read_sections(module)
    check_lists(module, sections, list_dir, "")
    # A packaged module is often stripped; the lists must survive it.
    with tempfile.TemporaryDirectory() as tmp:
        stripped = os.path.join(tmp, "stripped.kdx")
        run("strip", "-o", stripped, module)
        check_lists(stripped, read_sections(stripped), list_dir, "after strip: ")

    stack = [line for line in run("readelf", "-lW", module).splitlines() if "GNU_STACK" in line]
    expect(len(stack) == 1 and "RWE" not in stack[0], f"stack segment {stack}: must not be executable")

    for f in failures:
        print(f"{module}: {f}", file=sys.stderr)
    return 1 if failures else 0


def read_sections(module):
    sections = {}
    for line in run("readelf", "-SW", module).splitlines():
        m = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+(\S+)\s+\S+\s+\S+\s+\S+\s+\S+\s+([A-Za-z]*)\s", line)
        if m:
            sections[m.group(1)] = (m.group(2), m.group(3))
    return sections


def check_lists(module, sections, list_dir, prefix):
    for rid in (16000, 16001):
        name = f".pipl.{rid}"
        expect(name in sections, f"{prefix}no section {name}")
        if name not in sections:
            continue
        kind, flags = sections[name]
        expect(kind == "PROGBITS" and "A" not in flags,
               f"{prefix}{name} is {kind} with flags {flags!r}: must be non-allocated PROGBITS")
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "list.bin")
            run("objcopy", f"--dump-section={name}={out}", module, os.path.join(tmp, "copy"))
            with open(out, "rb") as f, open(os.path.join(list_dir, f"pipl_{rid}.bin"), "rb") as g:
                expect(f.read() == g.read(), f"{prefix}{name} differs from the generated list")


if __name__ == "__main__":
    sys.exit(main())
