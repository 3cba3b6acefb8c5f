#!/usr/bin/env python3
"""Rewrites every ordinary string literal that holds a non-ASCII character,
"信息：", as u8"信息："_gbk (src/text/gbk_literal.h), so that it is GBK bytes
whatever compiler builds it, and includes that header where it is needed.
Literals with a prefix (u8, L, u, U, R) are left alone, as are literals with
a character that has no GBK code: those are listed, to be written as byte
escapes by hand.   scripts/spell-gbk-literals.py FILE...   (or no argument:
every .cpp and .h under src, tests, bench and fuzz)"""

import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = '#include "text/gbk_literal.h"'
HEADER = ROOT / "src/text/gbk_literal.h"


def has_gbk_code(text):
    try:
        encoded = text.encode("utf-8")
        out = subprocess.run(["iconv", "-f", "UTF-8", "-t", "GB18030"], input=encoded,
                             capture_output=True, check=True).stdout
    except subprocess.CalledProcessError:
        return False
    # Every non-ASCII character must take two bytes (four-byte codes are not GBK).
    return len(out) == sum(1 if ord(c) < 0x80 else 2 for c in text)


def rewrite(source, path):
    out = []
    left = []
    i = 0
    n = len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            j = source.find("\n", i)
            j = n if j < 0 else j
            out.append(source[i:j])
            i = j
        elif source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(source[i:j])
            i = j
        elif c == "'" and not (i > 0 and (source[i - 1].isalnum())):  # a character literal
            j = i + 1
            while j < n and source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            out.append(source[i:j + 1])
            i = j + 1
        elif c == '"':
            prefix = re.search(r"[A-Za-z0-9_]*$", source[:i]).group(0)
            if prefix.endswith("R"):  # a raw literal: copied up to its closing delimiter
                delimiter = source[i + 1:source.index("(", i)]
                j = source.index(")" + delimiter + '"', i) + len(delimiter) + 2
                out.append(source[i:j])
                i = j
                continue
            j = i + 1
            while j < n and source[j] != '"':
                j += 2 if source[j] == "\\" else 1
            literal = source[i:j + 1]
            i = j + 1
            body = literal[1:-1]
            if prefix or all(ord(ch) < 0x80 for ch in body):
                out.append(literal)
            elif has_gbk_code(re.sub(r"\\.", "", body)):
                out.append("u8" + literal + "_gbk")
            else:
                out.append(literal)
                left.append(literal)
        else:
            out.append(c)
            i += 1
    return "".join(out), left


def add_include(text):
    if INCLUDE in text:
        return text
    lines = text.split("\n")
    last = max((k for k, line in enumerate(lines) if line.startswith('#include "')), default=None)
    if last is None:
        last = max(k for k, line in enumerate(lines) if line.startswith("#include") or line.startswith("#pragma"))
    lines.insert(last + 1, INCLUDE)
    return "\n".join(lines)


def main():
    files = [pathlib.Path(a) for a in sys.argv[1:]] or [
        p for d in ("src", "tests", "bench", "fuzz") for p in (ROOT / d).rglob("*")
        if p.suffix in (".cpp", ".h")]
    for path in files:
        if path.resolve() == HEADER:
            continue
        text = path.read_text(encoding="utf-8")
        rewritten, left = rewrite(text, path)
        if rewritten != text:
            path.write_text(add_include(rewritten), encoding="utf-8")
            print(f"{path}: rewritten")
        for literal in left:
            print(f"{path}: left alone (a character without a GBK code): {literal}")


if __name__ == "__main__":
    main()
