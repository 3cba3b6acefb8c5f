#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/seeds/<target>/.

Run once after changing an input layout (see the comment at the top of each
target): fuzz/make_seeds.py PATH_TO_molvane-vault. The companion seals the
register seeds, so they are real sealed files.
"""
import pathlib
import struct
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent
SEP = b"\x1f"
PASSWORD = "密码"
REGISTER = (ROOT.parent / "tests/data/store/two_entries.ini").read_bytes()
# GBK characters whose trail byte is 0x5C, the backslash.
BACKSLASH_TRAILS = "乗俓僜刓匼".encode("gbk")


def write(target, name, data):
    folder = ROOT / "seeds" / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def seal(vault_tool, plain, password):
    with tempfile.TemporaryDirectory() as tmp:
        plain_path = pathlib.Path(tmp, "plain")
        sealed_path = pathlib.Path(tmp, "sealed")
        plain_path.write_bytes(plain)
        subprocess.run([vault_tool, "seal", str(plain_path), str(sealed_path)],
                       input=password.encode() + b"\n", check=True, capture_output=True)
        return sealed_path.read_bytes()


def vault_seeds(vault_tool):
    gbk_password = PASSWORD.encode("gbk")

    def seed(flags, at, password, data):
        return bytes([flags]) + struct.pack("<H", at) + password + SEP + data

    write("vault", "sealed_register", seed(0, 0, gbk_password, seal(vault_tool, REGISTER, PASSWORD)))
    write("vault", "sealed_empty_password", seed(0, 0, b"", seal(vault_tool, b"[a]\r\nk=v\r\n", "")))
    write("vault", "plain_register_opened", seed(0, 0, gbk_password, REGISTER))
    write("vault", "seal_and_damage_body", seed(0x03, 20, gbk_password, REGISTER))
    write("vault", "seal_and_damage_tail", seed(0x05, 0xFFFF, gbk_password, b"[t]\r\n"))
    write("vault", "seal_and_cut", seed(0x21, 3, b"pw", BACKSLASH_TRAILS))


def codec_seeds():
    write("codec", "gbk_backslash_trails", BACKSLASH_TRAILS + b"\\" + "标题".encode("gbk"))
    write("codec", "gb18030_four_bytes", "€😀\u00b5".encode("gb18030") + b"\x81\x30\x81\x30")
    write("codec", "invalid_gbk", b"\x80\xff\x81\x20\xa1\xa1\xfe")
    write("codec", "utf8_text", "网址 https://a.example 注册时间\n".encode("utf-8"))
    # Private-use characters that GB18030-2005 codes but some converters give no code.
    write("codec", "private_use", "\ue78d\ue796\ue831\ue864".encode("utf-8"))
    write("codec", "escape_characters", "\uf780\uf7ff".encode("utf-8") + b"\xef\x9e")


def text_seeds():
    def seed(flags, start, n, text, what, with_=b""):
        return bytes([flags]) + struct.pack("<hh", start, n) + text + SEP + what + SEP + with_

    write("text", "backslash_trails", seed(0, 1, 3, BACKSLASH_TRAILS + b"\\x", b"\\", b"/"))
    write("text", "cookie_split", seed(0, 2, 4, b"a=1;;b=2;", b";"))
    write("text", "full_width_spaces", seed(0, 1, 2, b"\xa1\xa1 \tab \xa1\xa1", b" "))
    write("text", "case_fold", seed(1, 0, -1, b"xABCabc", b"abc", b"d"))
    write("text", "overlapping", seed(0, -5, 100, b"aaa", b"aa", b"b"))
    write("text", "zero_byte", seed(0, 1, 1, b"ab\0cd", b"\0"))


def web_seeds():
    def seed(flags, status, start, url, headers, cookies, response, left, right, body):
        return (bytes([flags]) + struct.pack("<ih", status, start)
                + SEP.join([url, headers, cookies, response, left, right, body]))

    response = (b"Content-Type: text/html\r\nSet-Cookie: sid=abc; path=/\r\n"
                b"set-cookie: lang=zh-cn\r\nSET-COOKIE: old=deleted; expires=Thu\r\n")
    ip_page = (b"<tr><th>IP: <span style=\"color: rgb(243, 102, 102);\">203.0.113.7</span></th>"
               b"</tr>")
    write("web", "cookies_merged", seed(0x08, 200, 0, b"https://a.example/ip.html", b"",
                                        b"old=1; sid=x", response, b"IP: <span style=\"color: rgb(243, 102, 102);\">",
                                        b"</span></th>", ip_page))
    write("web", "cookies_unmerged", seed(0x19, 302, 1, b"http://b.example/", b"Accept: text/html\r\nX-Referer: y",
                                          b"", response + b"Location: /x\r\n", b"ip", b"<", ip_page))
    write("web", "headers_without_colon", seed(0x01, 404, -3, b"u", b"Cookie: c=1\r\n\r\nbroken",
                                               b"a=b=c;;d", b"no colon\r\nSet-Cookie\r\n:\r\n" + BACKSLASH_TRAILS,
                                               b"#\"", b"", b"\0body"))
    write("web", "through_proxy", seed(0x81, 200, 30, b"https://c.example/form", b"", b"s=1",
                                       b"Set-Cookie: s=2; HttpOnly\r\n", b"proxy.example:8080", b"user",
                                       b"field=value"))
    write("web", "no_request_object", seed(0x48, 0, 0, b"https://d.example/", b"", b"a=1; b=deleted",
                                           response, b"", b"", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    vault_seeds(sys.argv[1])
    codec_seeds()
    text_seeds()
    web_seeds()


if __name__ == "__main__":
    main()
