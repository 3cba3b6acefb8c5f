#!/usr/bin/env python3
"""HTTP and HTTPS server on 127.0.0.1 for the web request tests.

Usage: loopback_server.py start WORKDIR
       loopback_server.py stop WORKDIR

CTest runs "start" before the first test that needs the server and "stop"
after the last; the tests themselves, Linux or Windows programs alike, only
read and write files in WORKDIR. "start" ends any server left in WORKDIR,
starts a new one in the background (self-signed certificate for
"localhost"), and returns once WORKDIR/ports holds "HTTP_PORT HTTPS_PORT
REFUSING_PORT". Nothing listens at the refusing port: it is bound and never
listening, so a connection there is refused while the server lives. The
server also ends by itself after IDLE_END_SECONDS without a connection.

Tests run in parallel, so each claims a folder WORKDIR/log/TOKEN of its own
and puts TOKEN first in the path of every URL it asks (/TOKEN/page). The
raw bytes of every request (head and body) are stored as
WORKDIR/log/TOKEN/request-NNNNNN before the answer goes out, so a client
that has its response can read what was sent. Requests whose path names no
claimed folder are stored in WORKDIR/log/unclaimed.

What comes after the token chooses the answer:
  /cookies   200 with three Set-Cookie headers in different letter case
  /redirect  302 to the same path ending in /final
  /final     200 "final"
  /missing   404 "no such page"
  /binary    200 with a body holding a zero byte
  /silent    never answers; waits until the client gives up
  /pages/N   200 with the bytes of WORKDIR/log/TOKEN/pages/N, which the test wrote
  otherwise  200 "hello"
"""

import os
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

IDLE_LIMIT_SECONDS = 30
IDLE_END_SECONDS = 1800
START_LIMIT_SECONDS = 20


def make_certificate(workdir):
    cert = os.path.join(workdir, "cert.pem")
    key = os.path.join(workdir, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=localhost",
         "-addext", "subjectAltName=DNS:localhost"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def write_atomically(path, data):
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


class Server:
    def __init__(self, workdir):
        self.workdir = workdir
        self.log = os.path.join(workdir, "log")
        self.lock = threading.Lock()
        self.count = 0
        self.last_connection = time.monotonic()

    def folder(self, path):
        """The claimed log folder of the request path's first segment."""
        token = path.lstrip("/").split("/", 1)[0]
        folder = os.path.join(self.log, token)
        if token and token not in (".", "..") and os.path.isdir(folder):
            return folder
        return os.path.join(self.log, "unclaimed")

    def record(self, folder, raw):
        with self.lock:
            self.count += 1
            number = self.count
        os.makedirs(folder, exist_ok=True)
        write_atomically(os.path.join(folder, "request-%06d" % number), raw)

    @staticmethod
    def answer(folder, path):
        """Status, reason, extra header lines and body for a request path."""
        if "/pages/" in path:
            page = os.path.join(folder, "pages", os.path.basename(path))
            if os.path.isfile(page):
                with open(page, "rb") as f:
                    return 200, "OK", ["Content-Type: text/html"], f.read()
        if path.endswith("/cookies"):
            return 200, "OK", [
                "Set-Cookie: a=1; Path=/",
                "set-cookie: B=two; Expires=Wed, 21 Oct 2037 07:28:00 GMT; HttpOnly",
                "SET-COOKIE: gone=deleted; Path=/",
            ], b"cookies"
        if path.endswith("/redirect"):
            final = path[:-len("redirect")] + "final"
            return 302, "Found", ["Location: " + final, "X-Step: redirect"], b"moved"
        if path.endswith("/final"):
            return 200, "OK", ["X-Step: final"], b"final"
        if path.endswith("/missing"):
            return 404, "Not Found", [], b"no such page"
        if path.endswith("/binary"):
            return 200, "OK", ["Content-Type: application/octet-stream"], b"a\x00b\xff"
        return 200, "OK", ["Content-Type: text/plain"], b"hello"

    @staticmethod
    def read_request(conn, pending):
        """One request's raw bytes, or None when the connection ends first."""
        while b"\r\n\r\n" not in pending:
            chunk = conn.recv(65536)
            if not chunk:
                return None, b""
            pending += chunk
        head, _, rest = pending.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip())
        while len(rest) < length:
            chunk = conn.recv(65536)
            if not chunk:
                return None, b""
            rest += chunk
        return head + b"\r\n\r\n" + rest[:length], rest[length:]

    def serve_connection(self, conn, tls_context):
        try:
            conn.settimeout(IDLE_LIMIT_SECONDS)
            if tls_context is not None:
                conn = tls_context.wrap_socket(conn, server_side=True)
            pending = b""
            while True:
                raw, pending = self.read_request(conn, pending)
                if raw is None:
                    return
                request_line = raw.split(b"\r\n", 1)[0].decode("latin-1")
                verb, target = request_line.split(" ")[0], request_line.split(" ")[1]
                path = urllib.parse.urlsplit(target).path
                folder = self.folder(path)
                self.record(folder, raw)
                if path.endswith("/silent"):
                    while conn.recv(65536):
                        pass
                    return
                status, reason, headers, body = self.answer(folder, path)
                response = "HTTP/1.1 %d %s\r\n" % (status, reason)
                response += "".join(line + "\r\n" for line in headers)
                response += "Content-Length: %d\r\n\r\n" % len(body)
                conn.sendall(response.encode("latin-1") + (b"" if verb == "HEAD" else body))
        except (OSError, ssl.SSLError, ValueError, IndexError):
            pass
        finally:
            conn.close()

    def listen(self, tls_context):
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.bind(("127.0.0.1", 0))
        server.listen(64)

        def accept_forever():
            while True:
                conn, _ = server.accept()
                self.last_connection = time.monotonic()
                threading.Thread(target=self.serve_connection, args=(conn, tls_context),
                                 daemon=True).start()

        threading.Thread(target=accept_forever, daemon=True).start()
        return server.getsockname()[1]

    def run(self):
        cert, key = make_certificate(self.workdir)
        tls_context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls_context.load_cert_chain(cert, key)
        http_port = self.listen(None)
        https_port = self.listen(tls_context)
        refusing = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        refusing.bind(("127.0.0.1", 0))
        ports = b"%d %d %d" % (http_port, https_port, refusing.getsockname()[1])
        write_atomically(os.path.join(self.workdir, "ports"), ports)
        while time.monotonic() - self.last_connection < IDLE_END_SECONDS:
            time.sleep(5)


def stop(workdir):
    try:
        with open(os.path.join(workdir, "pid")) as f:
            os.kill(int(f.read()), signal.SIGTERM)
    except (OSError, ValueError):
        pass
    shutil.rmtree(workdir, ignore_errors=True)


def start(workdir):
    stop(workdir)
    os.makedirs(os.path.join(workdir, "log"))
    child = os.fork()
    if child == 0:
        # The server must not hold CTest's output pipes open, or CTest would
        # wait for it as long as it runs.
        os.setsid()
        if os.fork() != 0:
            os._exit(0)
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        write_atomically(os.path.join(workdir, "pid"), str(os.getpid()).encode())
        try:
            Server(workdir).run()
        finally:
            os._exit(0)
    os.waitpid(child, 0)
    deadline = time.monotonic() + START_LIMIT_SECONDS
    while not os.path.exists(os.path.join(workdir, "ports")):
        if time.monotonic() > deadline:
            sys.exit("loopback server did not start")
        time.sleep(0.05)
    print("loopback server: ports", open(os.path.join(workdir, "ports")).read())


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop"):
        sys.exit(__doc__)
    (start if sys.argv[1] == "start" else stop)(os.path.abspath(sys.argv[2]))


main()
