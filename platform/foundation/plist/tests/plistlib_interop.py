"""The other side of the property-list interoperability test.

  plistlib_interop.py check DIR   reads ours.xml and ours.bin, compares them with EXPECTED
  plistlib_interop.py write DIR   writes EXPECTED as python.xml and python.bin
"""
import datetime
import os
import plistlib
import sys

EXPECTED = {
    "unicode": "30\u00b015\u2032N 97\u00b045\u2032W",
    "emoji and markup": "\U0001F600 <&> \"q\"",
    "ascii": "Camera (Default)",
    "empty string": "",
    "nested": {"list": [1, [2, [3, {"deep": True}]]], "empty dict": {}, "empty list": []},
    "small": 7,
    "above 2^32": 2**33 + 5,
    "negative": -123456789012,
    "min": -2**63,
    "max": 2**63 - 1,
    "unsigned max": 2**64 - 1,
    "real": 3.25,
    "tiny": 1e-300,
    "negative real": -0.5,
    "date": datetime.datetime(2011, 10, 12, 8, 30, 5),
    "data": bytes(range(256)),
    "yes": True,
    "no": False,
}


def main():
    mode, folder = sys.argv[1], sys.argv[2]
    if mode == "write":
        for name, fmt in (("python.xml", plistlib.FMT_XML), ("python.bin", plistlib.FMT_BINARY)):
            with open(os.path.join(folder, name), "wb") as f:
                plistlib.dump(EXPECTED, f, fmt=fmt)
        return 0
    failed = 0
    for name in ("ours.xml", "ours.bin"):
        with open(os.path.join(folder, name), "rb") as f:
            value = plistlib.load(f)
        for key in sorted(set(EXPECTED) | set(value)):
            if EXPECTED.get(key) != value.get(key):
                print(f"{name}: {key!r}: expected {EXPECTED.get(key)!r}, read {value.get(key)!r}")
                failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
