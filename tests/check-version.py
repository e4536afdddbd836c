#!/usr/bin/env python3
"""Every exe given carries a version block as Explorer reads it: the fixed file and product version
and the strings FileVersion and ProductVersion all equal to the build's version, OriginalFilename
its own name, and a FileDescription of its own (no two exes with the same one). And a manifest, in
well-formed XML, that runs it with the user's own rights (asInvoker), declaring the same Windows
versions as the others.

    python3 tests/check-version.py <version a.b.c> <exe>...
"""
import os
import re
import struct
import sys
from xml.etree import ElementTree

RT_VERSION = 16
RT_MANIFEST = 24


def resource_data(pe, type_id):
    """The bytes of the first resource of that type (its first name, first language), or None."""
    (pe_offset,) = struct.unpack_from("<I", pe, 0x3C)
    if pe[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", pe, pe_offset + 6)
    optional = pe_offset + 24
    magic = struct.unpack_from("<H", pe, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rsrc_rva, rsrc_size = struct.unpack_from("<II", pe, directories + 2 * 8)
    if rsrc_size == 0:
        return None
    table = optional + optional_size

    def file_offset(rva):
        for i in range(sections):
            size, address, _, raw = struct.unpack_from("<IIII", pe, table + i * 40 + 8)
            if address <= rva < address + max(size, 1):
                return raw + rva - address
        raise ValueError("address %#x in no section" % rva)

    base = file_offset(rsrc_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", pe, base + directory + 12)
        for i in range(named + ids):
            yield struct.unpack_from("<II", pe, base + directory + 16 + i * 8)

    for name, target in entries(0):
        if name != type_id:
            continue
        for level in range(2):  # the name, then the language
            if not target & 0x80000000:
                raise ValueError("a leaf where a directory belongs")
            target = next(entries(target & 0x7FFFFFFF))[1]
        data_rva, data_size = struct.unpack_from("<II", pe, base + target)
        start = file_offset(data_rva)
        return pe[start:start + data_size]
    return None


def version_block(data):
    """(file version, product version, {string name: value}) of a VS_VERSIONINFO."""

    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        key_end = offset + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[offset + 6:key_end].decode("utf-16-le")
        value = (key_end + 2 + 3) & ~3
        return key, length, value_length, kind, value

    def children(start, end):
        while start < end:
            length = struct.unpack_from("<H", data, start)[0]
            if length == 0:
                break
            yield start
            start = (start + length + 3) & ~3

    key, length, value_length, _, value = node(0)
    if key != "VS_VERSION_INFO" or value_length < 52:
        raise ValueError("no VS_VERSION_INFO")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", data, value)
    if signature != 0xFEEF04BD:
        raise ValueError("no VS_FIXEDFILEINFO")

    def numbers(ms, ls):
        return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    strings = {}
    for child in children((value + value_length + 3) & ~3, length):
        child_key, child_length, _, _, child_value = node(child)
        if child_key != "StringFileInfo":
            continue
        for table in children(child_value, child + child_length):
            _, table_length, _, _, table_value = node(table)
            for entry in children(table_value, table + table_length):
                name, _, chars, kind, text = node(entry)
                raw = data[text:text + chars * 2] if kind == 1 else data[text:text + chars]
                strings[name] = raw.decode("utf-16-le").rstrip("\0")
    return numbers(file_ms, file_ls), numbers(product_ms, product_ls), strings


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[-1].strip())
        return 2
    version = argv[1] + ".0"
    bad = False
    descriptions = {}
    systems = None
    for exe in argv[2:]:
        name = os.path.basename(exe)
        print("==", exe)
        try:
            with open(exe, "rb") as f:
                pe = f.read()
            manifest = (resource_data(pe, RT_MANIFEST) or b"").decode("utf-8", "replace")
            data = resource_data(pe, RT_VERSION)
            if data is None:
                raise ValueError("no version resource")
            file_version, product_version, strings = version_block(data)
        except (OSError, ValueError, struct.error) as error:
            print("BAD ", error)
            bad = True
            continue
        checks = [
            ("fixed file version", file_version, version),
            ("fixed product version", product_version, version),
            ("FileVersion", strings.get("FileVersion"), version),
            ("ProductVersion", strings.get("ProductVersion"), version),
            ("OriginalFilename", strings.get("OriginalFilename"), name),
        ]
        for what, got, expected in checks:
            ok = got == expected
            bad |= not ok
            print("ok  " if ok else "BAD ", "%s %r" % (what, got) + ("" if ok else " (expected %r)" % expected))
        description = strings.get("FileDescription", "")
        other = descriptions.get(description)
        ok = description != "" and other is None
        bad |= not ok
        print("ok  " if ok else "BAD ", "FileDescription %r" % description + ("" if other is None else " (also %s's)" % other))
        descriptions[description] = name
        try:
            ElementTree.fromstring(manifest)
            ok = True
        except ElementTree.ParseError as error:
            ok = False
            print("     ", error)
        bad |= not ok
        print("ok  " if ok else "BAD ", "manifest is well-formed XML")
        ok = re.search(r'requestedExecutionLevel\s+level="asInvoker"', manifest) is not None
        bad |= not ok
        print("ok  " if ok else "BAD ", "manifest asks for the user's own rights (asInvoker)")
        declared = sorted(re.findall(r'supportedOS\s+Id="([^"]+)"', manifest))
        ok = bool(declared) and (systems is None or declared == systems)
        bad |= not ok
        print("ok  " if ok else "BAD ", "manifest declares the Windows versions %s" % declared)
        systems = systems or declared
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
