#!/usr/bin/env python3
"""popcheck prints valid UTF-8 whatever the file holds: every golden case's expected output
(compared byte for byte with what popcheck prints) must decode as UTF-8 without an error.
Usage: valid_utf8.py FOLDER...
"""
import os
import sys


def main():
    bad = []
    checked = 0
    for folder in sys.argv[1:]:
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".expected"):
                continue
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            checked += 1
            try:
                data.decode("utf-8", errors="strict")
            except UnicodeDecodeError as error:
                bad.append(f"{name}: {error}")
    for line in bad:
        print(line)
    print(f"{checked} expected outputs checked, {len(bad)} not valid UTF-8")
    return 1 if bad or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
