#!/usr/bin/python3
"""Reads the Windows Speklor.ofx back with pefile, a reader independent of the linker,
and checks that it exports exactly the two functions a host looks up and needs no DLL
beside the system's (its runtime is linked in).

usage: check_pe_exports.py Speklor.ofx
"""
import sys

import pefile

pe = pefile.PE(sys.argv[1])
exports = sorted(e.name.decode() for e in pe.DIRECTORY_ENTRY_EXPORT.symbols if e.name)
imports = sorted(entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT)
failures = []
if exports != ["OfxGetNumberOfPlugins", "OfxGetPlugin"]:
    failures.append(f"exports {exports}")
if not set(imports) <= {"kernel32.dll", "msvcrt.dll"}:
    failures.append(f"imports {imports}")
for failure in failures:
    print(f"check_pe_exports: {failure}", file=sys.stderr)
sys.exit(1 if failures else 0)
