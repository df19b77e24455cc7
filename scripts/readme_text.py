#!/usr/bin/env python3
"""Writes README.txt for the Windows zip from README.md: the same text, for Notepad.

    python3 scripts/readme_text.py README.md README.txt

- the sections about building and testing Quickpick from source are left out: "Quick start",
  and everything from "Building" on, save the licence (README.md keeps that order);
- pictures are left out (a line that introduced one with ":" ends in "." instead);
- links keep their text; a link to a web page keeps its address in brackets after it;
- headings are underlined, tables become aligned columns, code blocks are indented;
- lines end in CR LF, and a UTF-8 byte-order mark tells every Notepad the encoding.
Inline `code` and *emphasis* stay as they are: they read well as plain text.
"""
import re
import sys

DEVELOPER_SECTION = "Quick start"
DEVELOPER_PART = "Building"  # this section and the ones after it
KEPT_SECTIONS = {"Licence"}

IMAGE = re.compile(r"^\s*!\[[^\]]*\]\([^)]*\)\s*$")
LINK = re.compile(r"\[([^\]]+)\]\(([^)\s]+)\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*$")
TABLE_RULE = re.compile(r"^\s*\|?\s*:?-{3,}:?\s*(\|\s*:?-{3,}:?\s*)*\|?\s*$")
UNDERLINE = {1: "=", 2: "-", 3: "~"}


def Link(match):
    text, target = match.group(1), match.group(2)
    if re.match(r"https?://", target):
        return f"{text} <{target}>"
    return text


def Cells(line):
    """'| a | `b|c` |' -> ['a', '`b|c`']: splits on | outside code spans."""
    row = line.strip()
    row = row[1:] if row.startswith("|") else row
    row = row[:-1] if row.endswith("|") else row
    cells, cell, in_code = [], "", False
    for ch in row:
        if ch == "`":
            in_code = not in_code
        if ch == "|" and not in_code:
            cells.append(cell.strip())
            cell = ""
        else:
            cell += ch
    cells.append(cell.strip())
    return cells


def Table(rows):
    """Markdown table rows (header, rule, body...) -> aligned plain-text lines."""
    header = Cells(rows[0])
    body = [Cells(row) for row in rows[2:]]
    columns = max(len(r) for r in [header] + body)
    widths = [max(len(r[i]) if i < len(r) else 0 for r in [header] + body)
              for i in range(columns)]

    def Line(cells):
        padded = [(cells[i] if i < len(cells) else "").ljust(widths[i]) for i in range(columns)]
        return "  ".join(padded).rstrip()

    return [Line(header), "  ".join("-" * w for w in widths)] + [Line(r) for r in body]


def Convert(markdown):
    out = []
    lines = markdown.splitlines()
    skipping = False
    in_developer_part = False
    in_code = False
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        heading = None if in_code else HEADING.match(line)
        if heading and len(heading.group(1)) == 2:
            title = heading.group(2)
            in_developer_part = in_developer_part or title == DEVELOPER_PART
            skipping = (title == DEVELOPER_SECTION or in_developer_part) and \
                title not in KEPT_SECTIONS
        if skipping:
            continue
        if line.lstrip().startswith("```"):
            in_code = not in_code
            continue
        if in_code:
            out.append("    " + line if line else "")
            continue
        if IMAGE.match(line):
            for j in range(len(out) - 1, -1, -1):
                if out[j].strip():
                    if out[j].endswith(":"):
                        out[j] = out[j][:-1] + "."
                    break
            continue
        if heading:
            level, title = len(heading.group(1)), LINK.sub(Link, heading.group(2))
            out.append(title)
            out.append(UNDERLINE.get(level, "~") * len(title))
            continue
        if line.lstrip().startswith("|") and i < len(lines) and TABLE_RULE.match(lines[i]):
            rows = [line]
            while i < len(lines) and lines[i].lstrip().startswith("|"):
                rows.append(lines[i])
                i += 1
            out.extend(LINK.sub(Link, row) for row in Table(rows))
            continue
        out.append(LINK.sub(Link, line).rstrip())

    # Leaving out pictures and sections can leave runs of blank lines: keep one.
    text = []
    for line in out:
        if line or (text and text[-1]):
            text.append(line)
    while text and not text[-1]:
        text.pop()
    return "\r\n".join(text) + "\r\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: readme_text.py README.md README.txt")
    with open(sys.argv[1], encoding="utf-8") as f:
        markdown = f.read()
    with open(sys.argv[2], "w", encoding="utf-8-sig", newline="") as f:
        f.write(Convert(markdown))


if __name__ == "__main__":
    main()
