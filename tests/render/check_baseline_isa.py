#!/usr/bin/python3
"""Disassembles a built module and fails if code outside an instruction set's own
kernels needs more than the x86-64 baseline. A CPU without AVX runs every other
function, so one stray VEX or EVEX instruction there (an inline helper compiled for
AVX2 and picked by the linker, say) would crash the host on an older machine. An
emulator cannot show this: it runs such instructions whatever CPU it claims to be.

Code of a set is every function whose name carries that set's namespace: the
set's own functions and the kernel templates instantiated with its lane operations.
The sets and the CPU features each uses come from the table, printed by the command
TABLE... (speklor_instruction_set_table, behind an emulator in a cross build).

usage: check_baseline_isa.py OBJDUMP MODULE TABLE...
"""
import re
import subprocess
import sys

WIDE = re.compile(r"%ymm\d+")
WIDEST = re.compile(r"%zmm\d+|%k[0-7]\b")
# What a CPU feature lets code use beyond the baseline, in the terms of needs() below.
# A feature not named here stops the check: a new set's feature has to be taught first.
FEATURE_ALLOWS = {
    "sse2": set(),
    "avx": {"vex", "ymm"},
    "avx2": {"vex", "ymm"},
    "avx512f": {"vex", "ymm", "zmm"},
}


def read_sets(table):
    """(namespace, allowed) for every row of the table: name, window, features."""
    lines = subprocess.run(table, check=True, capture_output=True, text=True).stdout.splitlines()
    sets = []
    for line in lines:
        name, _window, *features = line.split()
        allowed = set()
        for feature in features:
            if feature not in FEATURE_ALLOWS:
                raise SystemExit(f"{table[-1]}: the set {name} uses {feature}, which this check does not know")
            allowed |= FEATURE_ALLOWS[feature]
        if allowed:
            sets.append((f"speklor::{name}::", allowed))
    return sets
# Mnemonics that start with v but are not VEX or EVEX encoded.
NOT_VEX = re.compile(r"^(verr|verw|vmcall|vmlaunch|vmresume|vmxoff|vmxon|vmread|vmwrite|vmptrld|vmclear)\b")

FUNCTION = re.compile(r"^[0-9a-f]+ <(.*)>:$")
INSTRUCTION = re.compile(r"^\s+[0-9a-f]+:\s+(\S+)\s*(.*)$")


def allowed_for(function, sets):
    for namespace, allowed in sets:
        if namespace in function:
            return allowed
    return set()


def needs(mnemonic, operands):
    used = set()
    if mnemonic.startswith("v") and not NOT_VEX.match(mnemonic):
        used.add("vex")
    if WIDE.search(operands):
        used.add("ymm")
    if WIDEST.search(operands):
        used.add("zmm")
    return used


def main():
    objdump, module, table = sys.argv[1], sys.argv[2], sys.argv[3:]
    sets = read_sets(table)
    listing = subprocess.run([objdump, "-d", "-C", "--no-show-raw-insn", module], check=True,
                             capture_output=True, text=True).stdout
    function, allowed = None, set()
    stray = {}
    functions = 0
    set_code = 0
    for line in listing.splitlines():
        match = FUNCTION.match(line)
        if match:
            function = match.group(1)
            allowed = allowed_for(function, sets)
            functions += 1
            set_code += bool(allowed)
            continue
        match = INSTRUCTION.match(line)
        if not match or function is None:
            continue
        extra = needs(match.group(1), match.group(2)) - allowed
        if extra:
            stray.setdefault(function, (sorted(extra), line.strip()))
    if functions == 0 or set_code == 0:
        print(f"{module}: found {functions} functions, {set_code} of them an instruction set's: "
              "the listing has no symbols to judge by", file=sys.stderr)
        return 1
    for function, (extra, line) in sorted(stray.items()):
        print(f"{module}: {function} uses {', '.join(extra)} outside its instruction set's code: {line}",
              file=sys.stderr)
    if stray:
        return 1
    print(f"{module}: {functions} functions; only the {set_code} of the instruction sets' own code go past the baseline")
    return 0


if __name__ == "__main__":
    sys.exit(main())
