"""Times Python's plistlib on the lists that `plist_bench --write-files=DIR` wrote.

usage: plistlib_bench.py DIR
"""
import os
import plistlib
import sys
import timeit


def throughput(function, size):
    runs, total = timeit.Timer(function).autorange()
    best = min(timeit.repeat(function, number=runs, repeat=3))
    return size * runs / best / 2**20


def main():
    folder = sys.argv[1]
    for stem in ("1KiB", "1MiB"):
        for extension, fmt in (("xml", plistlib.FMT_XML), ("bin", plistlib.FMT_BINARY)):
            with open(os.path.join(folder, f"{stem}.{extension}"), "rb") as f:
                data = f.read()
            value = plistlib.loads(data)
            read = throughput(lambda: plistlib.loads(data), len(data))
            written = len(plistlib.dumps(value, fmt=fmt))
            write = throughput(lambda: plistlib.dumps(value, fmt=fmt), written)
            print(f"plistlib {stem} {extension:3}: {len(data):8d} bytes, "
                  f"read {read:7.1f} MiB/s, write {write:7.1f} MiB/s")


if __name__ == "__main__":
    main()
