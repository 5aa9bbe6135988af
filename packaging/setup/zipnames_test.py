#!/usr/bin/env python3
"""The names in the Windows edition's zip, read the ways its extractors read them.

    zipnames_test.py <zip> <name> ...

Every name given must be in the zip, and no other, read:
  - as Windows 7's "Extract All" reads it on a Hebrew Windows: the header's bytes in code
    page 862 (it ignores the UTF-8 flag, so the flag must not be set);
  - as the extractors that read the Info-ZIP Unicode Path extra field do: its UTF-8 name,
    valid only while its check sum matches the header's bytes;
  - by Info-ZIP's unzip, which extracts every file under its name.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def central_entries(data):
    """(flags, raw name, extra field) of every entry of the central directory."""
    end = data.rindex(b"PK\x05\x06")
    count, size, start = struct.unpack_from("<HII", data, end + 10)
    at = start
    for _ in range(count):
        (signature, _, _, flags, _, _, _, _, _, _, name_length, extra_length, comment_length) = \
            struct.unpack_from("<IHHHHHHIIIHHH", data, at)
        assert signature == 0x02014B50, "a broken central directory"
        name_at = at + 46
        raw = data[name_at:name_at + name_length]
        extra = data[name_at + name_length:name_at + name_length + extra_length]
        yield flags, raw, extra
        at = name_at + name_length + extra_length + comment_length


def unicode_path(raw, extra):
    """The UTF-8 name of the extra field, or None; fails when the field does not match."""
    at = 0
    while at + 4 <= len(extra):
        kind, size = struct.unpack_from("<HH", extra, at)
        if kind == 0x7075:
            version, crc = struct.unpack_from("<BI", extra, at + 4)
            assert version == 1, f"Unicode Path field version {version}"
            assert crc == zlib.crc32(raw), f"the Unicode Path field of {raw!r} is for another name"
            return extra[at + 9:at + 4 + size].decode("utf-8")
        at += 4 + size
    return None


def main(zip_path, expected):
    failures = []
    with open(zip_path, "rb") as source:
        data = source.read()
    as_windows_7, as_unicode_path = set(), set()
    for flags, raw, extra in central_entries(data):
        if flags & 0x800:
            failures.append(f"{raw!r} is marked UTF-8, which Windows 7 ignores")
        as_windows_7.add(raw.decode("cp862"))
        utf8 = unicode_path(raw, extra)
        if utf8 is None and not raw.isascii():
            failures.append(f"{raw!r} has no Unicode Path field")
        as_unicode_path.add(utf8 if utf8 is not None else raw.decode("ascii", "replace"))
    for reader, names in (("Windows 7 in code page 862", as_windows_7), ("the Unicode Path field", as_unicode_path)):
        if names != expected:
            failures.append(f"read by {reader}: {sorted(names ^ expected)} differ")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["unzip", "-q", zip_path, "-d", folder], check=True)
        extracted = set()
        for root, folders, files in os.walk(folder):
            relative = os.path.relpath(root, folder)
            if relative != ".":
                extracted.add(relative + "/")
            extracted.update(os.path.join(relative, name).removeprefix("./") for name in files)
        if extracted != expected:
            failures.append(f"extracted by unzip: {sorted(extracted ^ expected)} differ")
    for failure in failures:
        print("FAILED:", failure)
    if not failures:
        print(f"ok: {len(expected)} names read alike by Windows 7 (code page 862), the Unicode Path field and unzip")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], set(sys.argv[2:])))
