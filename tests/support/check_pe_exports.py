#!/usr/bin/python3
"""Reads a Windows plug-in binary back with pefile, a reader independent of the linker,
and checks that it exports exactly the functions its ELF version script names as global
(the one list of a plug-in's entry points, which its .def must repeat) and needs no DLL
beside the system's (its runtime is linked in).

usage: check_pe_exports.py BINARY VERSION_SCRIPT
"""
import re
import sys

import pefile


def global_names(version_script):
    """The names between 'global:' and 'local:', without comments."""
    with open(version_script, encoding="utf-8") as f:
        text = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
    match = re.search(r"global:(.*?)local:", text, flags=re.S)
    if not match:
        sys.exit(f"check_pe_exports: no global: ... local: in {version_script}")
    return sorted(name.strip() for name in match.group(1).split(";") if name.strip())


binary, version_script = sys.argv[1:3]
expected = global_names(version_script)
pe = pefile.PE(binary)
exports = sorted(e.name.decode() for e in pe.DIRECTORY_ENTRY_EXPORT.symbols if e.name)
imports = sorted(entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT)
failures = []
if not expected:
    failures.append(f"{version_script} names no entry point")
if exports != expected:
    failures.append(f"exports {exports}, not {expected}")
if not set(imports) <= {"kernel32.dll", "msvcrt.dll"}:
    failures.append(f"imports {imports}")
for failure in failures:
    print(f"check_pe_exports: {binary}: {failure}", file=sys.stderr)
sys.exit(1 if failures else 0)
