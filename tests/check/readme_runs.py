#!/usr/bin/env python3
"""Every popcheck run shown in README.md, run again: the output must be what the README shows.

A run is a line "$ popcheck ARGS" inside a ``` block; its output is every line after it up to
the next "$ " line or the end of the block. "$ echo $?" shows the previous run's exit status.
Usage: readme_runs.py POPCHECK README  (run from the folder the README's paths start in)
"""
import shlex
import subprocess
import sys


def runs(readme):
    """(command, expected output) pairs, in README order."""
    found = []
    in_block = False
    current = None
    for line in readme.splitlines():
        if line.startswith("```"):
            in_block = not in_block
            current = None
            continue
        if not in_block:
            continue
        if line.startswith("$ "):
            current = [line[2:], []]
            found.append(current)
        elif current is not None:
            current[1].append(line)
    return [(command, "".join(l + "\n" for l in output)) for command, output in found]


def main():
    popcheck, readme_path = sys.argv[1], sys.argv[2]
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    failures = 0
    checked = 0
    status = None
    for command, expected in runs(readme):
        if command == "echo $?":
            actual = f"{status}\n"
        else:
            args = shlex.split(command)
            if args[0] != "popcheck":
                continue
            result = subprocess.run([popcheck, *args[1:]], capture_output=True)
            status = result.returncode
            actual = result.stdout.decode("utf-8")
        checked += 1
        if actual != expected:
            failures += 1
            print(f"README run '{command}' differs:\n--- README\n{expected}--- now\n{actual}")
    if checked == 0:
        print("no popcheck run found in the README")
        return 1
    print(f"{checked} README runs checked, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
