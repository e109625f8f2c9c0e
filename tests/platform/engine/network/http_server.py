#!/usr/bin/env python3
"""Local HTTPS server for the HTTP client tests.

Makes a test certificate authority and three server certificates with the openssl tool
in the given directory, then serves on three ports of 127.0.0.1:
  trusted    a certificate for localhost and 127.0.0.1 signed by the test authority
  untrusted  a self-signed certificate for the same names
  mismatch   a certificate signed by the test authority for another host name
and the same paths without TLS on a fourth, and prints
"READY <trusted> <untrusted> <mismatch> <plain>". It reads commands from its
standard input, one a line ("release <key>"), and exits when that input closes, so it
never outlives the test that started it.

Paths (any method):
  /ok                 200 "hello"
  /status/<code>      that status, body "status <code>"
  /echo               200, the method, content type, X-Test header and body it received
  /seq?n=<x>          200 "seq=<k> n=<x>", k counting the /seq requests served
  /slow?seconds=<s>   200 "slow" after s seconds
  /hold?key=<k>       200 "held <k>" once "release <k>" arrives (after 10 s at most)
  /close              closes the connection without an answer
  /partial            announces 100 bytes, sends 10 and closes
  /big?bytes=<n>      200 with n bytes
  /redirect?to=<url>  302 to that address
"""

import http.server
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

HOLD_LIMIT_SECONDS = 10


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def new_key(name, cwd):
    openssl("ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", name, cwd=cwd)


def make_certificates(directory):
    new_key("ca.key", directory)
    openssl("req", "-x509", "-new", "-key", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Test Authority", cwd=directory)

    def signed(name, alt_names):
        new_key(name + ".key", directory)
        openssl("req", "-new", "-key", name + ".key", "-out", name + ".csr",
                "-subj", "/CN=" + name, cwd=directory)
        with open(os.path.join(directory, name + ".ext"), "w") as ext:
            ext.write("subjectAltName=" + alt_names + "\n")
        openssl("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                "-CAcreateserial", "-out", name + ".pem", "-days", "2",
                "-extfile", name + ".ext", cwd=directory)

    signed("trusted", "DNS:localhost,IP:127.0.0.1")
    signed("mismatch", "DNS:other.example")
    new_key("untrusted.key", directory)
    openssl("req", "-x509", "-new", "-key", "untrusted.key", "-out", "untrusted.pem",
            "-days", "2", "-subj", "/CN=localhost",
            "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", cwd=directory)


class State:
    lock = threading.Lock()
    sequence = 0
    holds = {}

    @classmethod
    def next_sequence(cls):
        with cls.lock:
            cls.sequence += 1
            return cls.sequence

    @classmethod
    def hold(cls, key):
        with cls.lock:
            return cls.holds.setdefault(key, threading.Event())


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def answer(self, status, body):
        if isinstance(body, str):
            body = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        body = self.read_body()
        path = url.path
        if path == "/ok":
            self.answer(200, "hello")
        elif path.startswith("/status/"):
            code = int(path[len("/status/"):])
            self.answer(code, "status %d" % code)
        elif path == "/echo":
            text = "method=%s\ncontent-type=%s\nx-test=%s\nbody=" % (
                self.command, self.headers.get("Content-Type", ""),
                self.headers.get("X-Test", ""))
            self.answer(200, text.encode() + body)
        elif path == "/seq":
            self.answer(200, "seq=%d n=%s" % (State.next_sequence(), query.get("n", "")))
        elif path == "/slow":
            time.sleep(float(query.get("seconds", "1")))
            self.answer(200, "slow")
        elif path == "/hold":
            key = query.get("key", "")
            State.hold(key).wait(HOLD_LIMIT_SECONDS)
            self.answer(200, "held " + key)
        elif path == "/close":
            self.close_connection = True
        elif path == "/partial":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.close_connection = True
        elif path == "/redirect":
            self.send_response(302)
            self.send_header("Location", query.get("to", "/ok"))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/big":
            self.answer(200, b"x" * int(query.get("bytes", "0")))
        else:
            self.answer(404, "no such path")

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Refused handshakes and dropped connections are what some tests are about.
        pass


def serve(directory, certificate):
    server = Server(("127.0.0.1", 0), Handler)
    if certificate:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(directory, certificate + ".pem"),
                                os.path.join(directory, certificate + ".key"))
        server.socket = context.wrap_socket(server.socket, server_side=True,
                                            do_handshake_on_connect=False)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    directory = sys.argv[1]
    make_certificates(directory)
    ports = [serve(directory, name) for name in ("trusted", "untrusted", "mismatch", None)]
    print("READY %d %d %d %d" % tuple(ports), flush=True)
    for line in sys.stdin:
        words = line.split()
        if len(words) == 2 and words[0] == "release":
            State.hold(words[1]).set()
    os._exit(0)


if __name__ == "__main__":
    main()
