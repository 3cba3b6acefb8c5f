#!/usr/bin/env python3
"""Rewrites every ordinary string literal that holds a non-ASCII character,
"信息：", as u8"信息："_gbk (src/text/gbk_literal.h), so that it is GBK bytes
whatever compiler builds it, and includes that header where it is needed; a
raw literal R"(…)" becomes u8R"(…)"_gbk. Literals with another prefix (u8, L,
u, U) are left alone. Listed and left alone, to be written by hand: a literal
with a character that has no GBK code, a literal that also holds a byte
escape of 0x80 or above (in a u8 literal it would be read as part of a UTF-8
character; write the bytes as a literal of their own), and a character
literal with a non-ASCII character.

  scripts/spell-gbk-literals.py [FILE...]           rewrites
  scripts/spell-gbk-literals.py --check [FILE...]   changes nothing; fails,
      naming each, when a plain literal holds a non-ASCII character

With no FILE: every .cpp and .h under src, tests, bench and fuzz."""

import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = '#include "text/gbk_literal.h"'
HEADER = ROOT / "src/text/gbk_literal.h"

# \x80 to \xFF, or an octal escape of 0200 to 0377.
HIGH_BYTE_ESCAPE = re.compile(r"\\(x0*[89a-fA-F][0-9a-fA-F]|[23][0-7][0-7])")


def has_gbk_code(text):
    try:
        encoded = text.encode("utf-8")
        out = subprocess.run(["iconv", "-f", "UTF-8", "-t", "GB18030"], input=encoded,
                             capture_output=True, check=True).stdout
    except subprocess.CalledProcessError:
        return False
    # Every non-ASCII character must take two bytes (four-byte codes are not GBK).
    return len(out) == sum(1 if ord(c) < 0x80 else 2 for c in text)


def is_ascii(text):
    return all(ord(ch) < 0x80 for ch in text)


def end_of_quoted(source, i, quote):
    """The index just past the literal that opens with `quote` at i."""
    j = i + 1
    while j < len(source) and source[j] != quote:
        j += 2 if source[j] == "\\" else 1
    return j + 1


def why_not_spelled(body):
    """Why a plain literal with a non-ASCII character cannot become u8"…"_gbk,
    or None when it can."""
    if HIGH_BYTE_ESCAPE.search(body):
        return "it also holds a byte escape of 0x80 or above"
    if not has_gbk_code(re.sub(r"\\.", "", body)):
        return "a character without a GBK code"
    return None


def rewrite(source, check_only):
    """The source with its plain non-ASCII literals spelled u8"…"_gbk, and the
    list of those it left alone with the reason; when check_only, nothing is
    rewritten and every plain non-ASCII literal is listed."""
    out = []
    left = []
    i = 0
    n = len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            j = source.find("\n", i)
            j = n if j < 0 else j
        elif source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
        elif c == "'" and not (i > 0 and source[i - 1].isalnum()):  # a character literal
            j = end_of_quoted(source, i, "'")
            if not is_ascii(source[i:j]):
                left.append((source[i:j], "a character literal"))
        elif c == '"':
            prefix = re.search(r"[A-Za-z0-9_]*$", source[:i]).group(0)
            if prefix.endswith("R"):  # a raw literal: up to its closing delimiter
                delimiter = source[i + 1:source.index("(", i)]
                j = source.index(")" + delimiter + '"', i) + len(delimiter) + 2
                body = source[i + 1 + len(delimiter) + 1:j - len(delimiter) - 2]
            else:
                j = end_of_quoted(source, i, '"')
                body = source[i + 1:j - 1]
            literal = source[i:j]
            if prefix not in ("", "R") or is_ascii(body):
                pass
            elif check_only:
                left.append((prefix + literal, "a plain literal with a non-ASCII character"))
            elif (why := why_not_spelled("" if prefix else body)) is None:
                if prefix:
                    out.pop()  # the R, copied as it came: u8 goes before it
                out.append("u8" + prefix + literal + "_gbk")
                i = j
                continue
            else:
                left.append((prefix + literal, why))
        else:
            j = i + 1
        out.append(source[i:j])
        i = j
    return "".join(out), left


def add_include(text):
    """The text with the header's #include, in its sorted place among the
    last block of project includes (never before a .cpp file's own header,
    its first include)."""
    if INCLUDE in text:
        return text
    lines = text.split("\n")
    includes = [k for k, line in enumerate(lines) if line.startswith("#include")]
    quoted = [k for k in includes if lines[k].startswith('#include "')]
    end = quoted[-1] + 1 if quoted else 0
    start = end - 1
    while start > 0 and lines[start - 1].startswith('#include "'):
        start -= 1
    if quoted and start == includes[0]:
        start += 1
    if not quoted or start >= end:  # no block to join: a block of its own after the last include
        last = includes[-1] if includes else max(
            k for k, line in enumerate(lines) if line.startswith("#pragma"))
        lines[last + 1:last + 1] = ["", INCLUDE]
        return "\n".join(lines)
    position = next((k for k in range(start, end) if lines[k] > INCLUDE), end)
    lines.insert(position, INCLUDE)
    return "\n".join(lines)


def main():
    arguments = sys.argv[1:]
    check_only = "--check" in arguments
    files = [pathlib.Path(a) for a in arguments if a != "--check"] or sorted(
        p for d in ("src", "tests", "bench", "fuzz") for p in (ROOT / d).rglob("*")
        if p.suffix in (".cpp", ".h"))
    found = 0
    for path in files:
        if path.resolve() == HEADER:
            continue
        text = path.read_text(encoding="utf-8")
        rewritten, left = rewrite(text, check_only)
        if rewritten != text:
            path.write_text(add_include(rewritten), encoding="utf-8")
            print(f"{path}: rewritten")
        for literal, why in left:
            print(f"{path}: left alone ({why}): {literal}")
        found += len(left)
    if check_only and found:
        print(f"{found} plain literal(s) with a non-ASCII character: they would not be GBK bytes "
              "with every compiler; write them as u8\"…\"_gbk (scripts/spell-gbk-literals.py).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
