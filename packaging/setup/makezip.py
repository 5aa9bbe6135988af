#!/usr/bin/env python3
"""Makes the zip of the Windows edition for readers who do not install.

    makezip.py <zip> <folder>

The zip holds <folder> under its own name. Windows 7's "Extract All" ignores the flag that
marks a name as UTF-8 and reads every name in the system's OEM code page, 862 on a Hebrew
Windows: each name is stored in code page 862, without that flag, and beside it, in the
Info-ZIP Unicode Path extra field, in UTF-8 for the extractors that read it. A name that
code page 862 cannot hold stops the zip's making: the opener's Hebrew name must come out
whole, or the copy run finds no opener.
"""
import os
import struct
import sys
import time
import zlib

OEM_CODE_PAGE = "cp862"
UNICODE_PATH_FIELD = 0x7075
MADE_BY = 20  # version 2.0, by MS-DOS (file attributes in the DOS form)
NEEDED_TO_EXTRACT = 20
DEFLATED = 8
DOS_DIRECTORY = 0x10
DOS_ARCHIVE = 0x20


def dos_time(seconds):
    t = time.gmtime(max(seconds, 315532800))  # DOS dates start in 1980
    return ((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2),
            ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday)


def stored_name(name):
    """The name's bytes as the header holds them, and its extra field."""
    try:
        raw = name.encode(OEM_CODE_PAGE)
    except UnicodeEncodeError:
        sys.exit(f"makezip.py: code page 862 cannot hold the name {name!r}")
    if name.isascii():
        return raw, b""
    utf8 = name.encode("utf-8")
    data = struct.pack("<BI", 1, zlib.crc32(raw)) + utf8
    return raw, struct.pack("<HH", UNICODE_PATH_FIELD, len(data)) + data


def entries(folder):
    """(name in the zip, path on disk) for the folder and everything in it, in order."""
    parent = os.path.dirname(os.path.abspath(folder))
    for root, folders, files in os.walk(folder):
        folders.sort()
        relative = os.path.relpath(root, parent).replace(os.sep, "/")
        yield relative + "/", root
        for name in sorted(files):
            yield relative + "/" + name, os.path.join(root, name)


def make_zip(target, folder):
    central = bytearray()
    count = 0
    temporary = target + ".tmp"
    with open(temporary, "wb") as out:
        for name, path in entries(folder):
            raw, extra = stored_name(name)
            clock, date = dos_time(os.stat(path).st_mtime)
            if name.endswith("/"):
                data, packed, method, attributes = b"", b"", 0, DOS_DIRECTORY
            else:
                with open(path, "rb") as source:
                    data = source.read()
                deflater = zlib.compressobj(9, zlib.DEFLATED, -15)
                packed = deflater.compress(data) + deflater.flush()
                method, attributes = DEFLATED, DOS_ARCHIVE
            crc = zlib.crc32(data)
            offset = out.tell()
            out.write(struct.pack("<IHHHHHIIIHH", 0x04034B50, NEEDED_TO_EXTRACT, 0, method, clock, date,
                                  crc, len(packed), len(data), len(raw), len(extra)))
            out.write(raw + extra + packed)
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, MADE_BY, NEEDED_TO_EXTRACT, 0, method,
                                   clock, date, crc, len(packed), len(data), len(raw), len(extra), 0, 0, 0,
                                   attributes, offset)
            central += raw + extra
            count += 1
        start = out.tell()
        out.write(central)
        out.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(central), start, 0))
    os.replace(temporary, target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: makezip.py <zip> <folder>")
    make_zip(sys.argv[1], sys.argv[2])
