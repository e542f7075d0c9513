#!/usr/bin/python3
"""Reads the Windows module back with pefile, a reader independent of ours, and checks
exports, resources, version strings and manifest.

usage: check_pe.py MODULE.kdx LIST_DIR VERSION
  LIST_DIR holds the generated pipl_*.bin; VERSION is the project's, major.minor.patch,
  which the version resource carries.
"""
import os
import sys

import pefile

RT_VERSION = 16
RT_MANIFEST = 24
US_ENGLISH = 1033

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def resource_tree(pe):
    """{type: {id: {language: bytes}}}, named types by their name."""
    tree = {}
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        rtype = str(type_entry.name) if type_entry.name is not None else type_entry.id
        ids = tree.setdefault(rtype, {})
        for id_entry in type_entry.directory.entries:
            rid = str(id_entry.name) if id_entry.name is not None else id_entry.id
            languages = ids.setdefault(rid, {})
            for lang_entry in id_entry.directory.entries:
                data = lang_entry.data.struct
                languages[lang_entry.id] = pe.get_data(data.OffsetToData, data.Size)
    return tree


def main():
    module, list_dir, version = sys.argv[1], sys.argv[2], sys.argv[3]
    major, minor, patch = (int(n) for n in version.split("."))
    pe = pefile.PE(module)

    expect(pe.is_dll(), "not a DLL")
    exports = [(s.ordinal, s.name.decode() if s.name else None)
               for s in pe.DIRECTORY_ENTRY_EXPORT.symbols]
    expect(sorted(exports) == [(1, "FilterMain"), (2, "main_new")],
           f"exports are {exports}, expected FilterMain @1 and main_new @2")
    imports = sorted(i.dll.decode().lower() for i in pe.DIRECTORY_ENTRY_IMPORT)
    expect(imports == ["kernel32.dll", "msvcrt.dll"],
           f"imports {imports}: the DLL must be self-contained")

    tree = resource_tree(pe)
    expect(set(tree) == {"PIPL", RT_VERSION, RT_MANIFEST},
           f"resource types are {sorted(map(str, tree))}")
    pipl = tree.get("PIPL", {})
    expect(set(pipl) == {16000, 16001}, f"PIPL ids are {sorted(map(str, pipl))}")
    for rid in (16000, 16001):
        languages = pipl.get(rid, {})
        expect(set(languages) == {US_ENGLISH}, f"PIPL {rid} languages {sorted(languages)}")
        with open(os.path.join(list_dir, f"pipl_{rid}.bin"), "rb") as f:
            generated = f.read()
        expect(languages.get(US_ENGLISH) == generated,
               f"PIPL {rid} differs from the generated list")

    expect(set(tree.get(RT_VERSION, {})) == {1}, "version resource is not id 1")
    version_languages = tree.get(RT_VERSION, {}).get(1, {})
    expect(set(version_languages) == {US_ENGLISH},
           f"version resource languages {sorted(version_languages)}")
    fixed = pe.VS_FIXEDFILEINFO[0]
    expect(fixed.FileType == 2, f"file type {fixed.FileType}, expected VFT_DLL (2)")
    for ms, ls, what in ((fixed.FileVersionMS, fixed.FileVersionLS, "file"),
                         (fixed.ProductVersionMS, fixed.ProductVersionLS, "product")):
        expect((ms, ls) == (major << 16 | minor, patch << 16),
               f"{what} version is {ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}, expected {version}.0")
    tables = {}
    translations = []
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                tables[table.LangID.decode()] = {
                    k.decode(): v.decode() for k, v in table.entries.items()}
        elif info.Key == b"VarFileInfo":
            translations = [v for var in info.Var for v in var.entry.values()]
    expect(list(tables) == ["040904E4"] or list(tables) == ["040904e4"],
           f"string tables {list(tables)}")
    strings = next(iter(tables.values()), {})
    expect(strings.get("InternalName") == "Speklor", f"InternalName {strings.get('InternalName')!r}")
    expect(strings.get("OriginalFilename") == "Speklor.KDX",
           f"OriginalFilename {strings.get('OriginalFilename')!r}")
    for key in ("CompanyName", "FileDescription", "ProductName", "LegalCopyright",
                "FileVersion", "ProductVersion"):
        expect(bool(strings.get(key)), f"{key} is empty")
    for key in ("FileVersion", "ProductVersion"):
        expect(strings.get(key) == version, f"{key} {strings.get(key)!r}, expected {version!r}")
    expect(any("0x04e4" in t.lower() and "0x0409" in t.lower() for t in translations),
           f"translation {translations}")

    manifest_ids = tree.get(RT_MANIFEST, {})
    expect(set(manifest_ids) == {2}, f"manifest ids {sorted(manifest_ids)}")
    manifest_languages = manifest_ids.get(2, {})
    expect(set(manifest_languages) == {US_ENGLISH},
           f"manifest languages {sorted(manifest_languages)}")
    manifest = manifest_languages.get(US_ENGLISH, b"").decode("utf-8", "replace")
    expect('level="asInvoker"' in manifest and 'uiAccess="false"' in manifest,
           "manifest does not request asInvoker without UI access")

    for f in failures:
        print(f"{module}: {f}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
