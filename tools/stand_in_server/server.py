#!/usr/bin/env python3
"""Local stand-in for the game server, for tests and benchmarks.

Serves the eighteen game operations over HTTPS with a throw-away CA, keeps a
small in-memory game, lets a test script faults and read back every request
through POST /__control, and serves test pictures under /pictures/.
README.md beside this file lists the answers field by field and the control
protocol. Standard library only, plus the openssl command for certificates.

Usage: server.py --api-pass PASS [--api-user USER] [--port 0] [--cert-dir DIR]
                 [--friends N] [--invitees N] [--http] [--verbose]
Once listening it prints "READY port=<port> ca=<path to ca.pem>" and flushes.
"""

import argparse
import http.server
import json
import os
import shutil
import signal
import socket
import ssl
import sys
import tempfile
import threading
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import certificates  # noqa: E402
import cross_game  # noqa: E402
import faults  # noqa: E402
import game_state  # noqa: E402
import pictures  # noqa: E402

CONTROL_PATH = "/__control"
PICTURE_PREFIX = "/pictures/"
MAX_BODY_BYTES = 1 << 20
IDLE_CONNECTION_SECONDS = 30


class StandInServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, state, verbose, use_tls, cross_game_state=None):
        super().__init__(address, GameRequestHandler)
        self.state = state
        self.cross_game = cross_game_state or cross_game.CrossGameState("wzrru_slubvuglncn", None)
        self.fault_book = faults.FaultBook()
        self.request_log = faults.RequestLog()
        self.verbose = verbose
        self.use_tls = use_tls
        self.stop_requested = threading.Event()

    def sharing(self, address):
        """Another listener serving this one's game, faults, log and stop request."""
        other = StandInServer(address, self.state, self.verbose, self.use_tls, self.cross_game)
        other.fault_book = self.fault_book
        other.request_log = self.request_log
        other.stop_requested = self.stop_requested
        return other

    def handle_error(self, request, client_address):
        # A client that gives up mid-handshake or mid-answer is ordinary here.
        if self.verbose:
            super().handle_error(request, client_address)


def _flip_types(value):
    """The same answer with every string turned into a number and back."""
    if isinstance(value, dict):
        return {key: _flip_types(item) for key, item in value.items()}
    if isinstance(value, list):
        return [_flip_types(item) for item in value]
    if isinstance(value, bool):
        return value
    if isinstance(value, (int, float)):
        return str(value)
    if isinstance(value, str):
        return len(value)
    return value


def _wrong_shape(variant, answer):
    if variant == "array":
        return [answer]
    if variant == "status_string":
        return dict(answer, status=str(answer.get("status", 1)))
    if variant == "flip_types":
        return _flip_types(answer)
    if variant == "empty_object":
        return {}
    return None


class GameRequestHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "StandInGameServer/1.0"
    sys_version = ""
    timeout = IDLE_CONNECTION_SECONDS
    # Headers and body go out in separate writes; without this, Nagle's
    # algorithm and the client's delayed ACK add 40 ms to every answer.
    disable_nagle_algorithm = True

    # ----- plumbing -------------------------------------------------------

    def handle(self):
        try:
            super().handle()
        except (ConnectionError, ssl.SSLError, socket.timeout, OSError):
            self.close_connection = True

    def log_message(self, format, *args):
        # Request lines only, never bodies: forms carry the API password.
        if self.server.verbose:
            sys.stderr.write("stand-in server: %s\n" % (format % args))

    def _read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            return self._read_chunked_body()
        length = int(self.headers.get("Content-Length") or 0)
        if length < 0 or length > MAX_BODY_BYTES:
            raise ValueError("body too large")
        return self.rfile.read(length)

    def _read_chunked_body(self):
        body = bytearray()
        while True:
            size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
            if size == 0:
                while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                    pass
                return bytes(body)
            body.extend(self.rfile.read(size))
            self.rfile.readline()
            if len(body) > MAX_BODY_BYTES:
                raise ValueError("body too large")

    def _send(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def _send_json(self, status, value):
        body = json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
        self._send(status, body, "application/json; charset=utf-8")

    def _base_url(self):
        scheme = "https" if self.server.use_tls else "http"
        host = self.headers.get("Host") or "127.0.0.1:%d" % self.server.server_address[1]
        return "%s://%s" % (scheme, host)

    # ----- entry points ---------------------------------------------------

    def do_POST(self):
        self._serve("POST")

    def do_GET(self):
        self._serve("GET")

    def do_PUT(self):
        self._serve("PUT")

    def do_DELETE(self):
        self._serve("DELETE")

    def _serve(self, method):
        path, _, query = self.path.partition("?")
        try:
            body = self._read_body()
        except ValueError:
            self.close_connection = True
            self._send(400, b"Bad request body\n", "text/plain; charset=utf-8")
            return
        if path == CONTROL_PATH:
            self._serve_control(method, body)
            return

        fault = self.server.fault_book.take(path)
        text = body.decode("utf-8", "replace")
        fields = urllib.parse.parse_qsl(text, keep_blank_values=True)
        self.server.request_log.record(method, path, query, list(self.headers.items()), text,
                                       [list(pair) for pair in fields], self.server.use_tls, fault)

        if fault is None:
            self._answer(method, path, fields)
            return
        computed = self._compute(method, path, fields) if self._needs_real_answer(fault) else None
        self._misbehave(fault, computed)

    # ----- normal answers -------------------------------------------------

    def _compute(self, method, path, fields):
        """(HTTP status, content type, body bytes) of the server's real answer."""
        if path.startswith(PICTURE_PREFIX) and method == "GET":
            found = pictures.picture_for(path[len(PICTURE_PREFIX):])
            if found is None:
                return 404, "text/html; charset=utf-8", b"<html><body>Not Found</body></html>\n"
            return 200, found[0], found[1]
        if self.server.cross_game.knows(path) and method == "POST":
            first_values = dict(reversed(fields))
            return 200, "application/json; charset=utf-8", self.server.cross_game.answer(first_values,
                                                                                        self._base_url())
        if not self.server.state.knows(path):
            return 404, "text/plain; charset=utf-8", b"Not Found\n"
        if method != "POST":
            return 405, "text/plain; charset=utf-8", b"Method Not Allowed\n"
        first_values = {}
        for name, value in fields:
            first_values.setdefault(name, value)
        answer = self.server.state.answer(path, first_values, self._base_url())
        return 200, "application/json; charset=utf-8", answer

    def _answer(self, method, path, fields):
        status, content_type, answer = self._compute(method, path, fields)
        if isinstance(answer, bytes):
            self._send(status, answer, content_type)
        else:
            self._send_json(status, answer)

    # ----- faults ---------------------------------------------------------

    @staticmethod
    def _needs_real_answer(fault):
        # A late answer is the real one, and the wrong shapes that wrap or
        # retype an answer need it too: those requests take effect.
        if fault.apply or fault.kind == "timeout":
            return True
        return fault.kind == "wrongshape" and fault.variant in ("array", "status_string", "flip_types")

    def _misbehave(self, fault, computed):
        kind = fault.kind
        if kind == "timeout":
            self.server.fault_book.hold(fault.seconds)
            status, content_type, answer = computed
            if isinstance(answer, bytes):
                self._send(status, answer, content_type)
            else:
                self._send_json(status, answer)
        elif kind == "drop":
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        elif kind == "status":
            self._send(fault.http_status, fault.body.encode("utf-8"), fault.content_type)
        elif kind == "notjson":
            self._send(200, fault.body.encode("utf-8"), "text/html; charset=utf-8")
        elif kind == "short":
            self._send(200, b"{"[:fault.length], "application/json; charset=utf-8")
        elif kind == "code":
            self._send_json(200, {"status": fault.code, "message": fault.message})
        elif kind == "raw":
            self._send(fault.http_status, fault.body.encode("utf-8"), fault.content_type)
        elif kind == "wrongshape":
            answer = computed[2] if computed and isinstance(computed[2], dict) else {}
            self._send_json(200, _wrong_shape(fault.variant, answer))

    # ----- control --------------------------------------------------------

    def _serve_control(self, method, body):
        if method != "POST":
            self._send_json(405, {"ok": False, "error": "use POST with a JSON body"})
            return
        try:
            request = json.loads(body.decode("utf-8") or "{}")
            if not isinstance(request, dict):
                raise ValueError("the body must be a JSON object")
            reply = self._control(request)
        except (ValueError, faults.FaultError, game_state.ControlError, cross_game.ControlError) as error:
            self._send_json(400, {"ok": False, "error": str(error)})
            return
        reply["ok"] = True
        self._send_json(200, reply)

    def _control(self, request):
        operation = request.get("op")
        server = self.server
        if operation == "reset":
            friends = request.get("friends")
            invitees = request.get("invitees")
            for name, value in (("friends", friends), ("invitees", invitees)):
                if value is not None and (isinstance(value, bool) or not isinstance(value, int) or value < 0):
                    raise ValueError("%s must be a whole number of at least 0" % name)
            seed_messages = request.get("seed_messages")
            if seed_messages is not None and not isinstance(seed_messages, bool):
                raise ValueError("seed_messages must be true or false")
            server.fault_book.clear()
            server.request_log.clear()
            server.cross_game.reset()
            with server.state.lock:
                server.state.reset(friends, invitees, seed_messages)
            if request.get("config", True):
                server.state.configure({"latest_version": None, "popup": 0, "daily_bonus": True,
                                        "countdown": None, "now": None})
            return {}
        if operation == "fault":
            return {"fault": server.fault_book.add(request).describe()}
        if operation == "clear_faults":
            server.fault_book.clear()
            return {}
        if operation == "faults":
            return {"faults": server.fault_book.pending()}
        if operation == "log":
            since = request.get("since", 0)
            if isinstance(since, bool) or not isinstance(since, int):
                raise ValueError("since must be a whole number")
            entries = server.request_log.entries(request.get("path"), since)
            if request.get("clear"):
                server.request_log.clear()
            return {"requests": entries}
        if operation == "clear_log":
            server.request_log.clear()
            return {}
        if operation == "state":
            return server.state.describe(request.get("userId"))
        if operation == "set_player":
            return {"player": server.state.set_player(request)}
        if operation == "make_friends":
            return server.state.make_friends(request)
        if operation == "add_message":
            return {"message": server.state.add_message(request)}
        if operation == "config":
            return {"config": server.state.configure(request)}
        if operation == cross_game.CONTROL_OPERATION:
            return server.cross_game.control(request)
        if operation == "shutdown":
            server.stop_requested.set()
            return {}
        raise ValueError("unknown op %r" % operation)


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="Local stand-in game server for tests.")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1; 0 picks a free one")
    parser.add_argument("--cert-dir", help="where the CA and server certificate go (default: a temporary directory)")
    parser.add_argument("--cert-hosts", default="localhost,127.0.0.1",
                        help="comma-separated names and addresses the server certificate is valid for")
    parser.add_argument("--key-type", choices=("ec", "rsa"), default="ec", help="key type of both certificates")
    parser.add_argument("--api-user", default="velto_plimbo", help="expected api_user form value")
    parser.add_argument("--api-pass", default=os.environ.get("STAND_IN_API_PASS"),
                        help="expected api_pass form value (or set STAND_IN_API_PASS)")
    parser.add_argument("--cgn-api-user", default="wzrru_slubvuglncn", help="cross-game network api_user")
    parser.add_argument("--cgn-api-pass", default=os.environ.get("STAND_IN_CGN_API_PASS"),
                        help="cross-game network api_pass (or set STAND_IN_CGN_API_PASS; unset refuses every form)")
    parser.add_argument("--friends", type=int, default=5, help="number of seeded friends of every player")
    parser.add_argument("--invitees", type=int, default=5, help="number of friends offered for invitation")
    parser.add_argument("--seed", type=int, default=1, help="seed of the seeded friends' scores and levels")
    parser.add_argument("--also-port", type=int, action="append", default=[],
                        help="another port on 127.0.0.1 serving the same game, faults and log "
                             "(for example the cross-game network's address); repeatable")
    parser.add_argument("--http", action="store_true", help="serve plain HTTP (debugging only)")
    parser.add_argument("--verbose", action="store_true", help="print request lines (never bodies) to stderr")
    arguments = parser.parse_args(argv)
    if arguments.api_pass is None:
        parser.error("--api-pass is required (or set STAND_IN_API_PASS)")
    if arguments.friends < 0 or arguments.invitees < 0:
        parser.error("--friends and --invitees must be at least 0")
    if not 0 <= arguments.port <= 65535 or not all(0 < port <= 65535 for port in arguments.also_port):
        parser.error("--port must be 0 to 65535 and --also-port 1 to 65535")
    return arguments


def main(argv=None):
    arguments = parse_arguments(sys.argv[1:] if argv is None else argv)
    temporary_dir = None
    cert_dir = arguments.cert_dir
    try:
        server = StandInServer(("127.0.0.1", arguments.port),
                               game_state.GameState(arguments.api_user, arguments.api_pass,
                                                    arguments.friends, arguments.invitees,
                                                    arguments.seed),
                               arguments.verbose, not arguments.http,
                               cross_game.CrossGameState(arguments.cgn_api_user, arguments.cgn_api_pass))
        listeners = [server] + [server.sharing(("127.0.0.1", port)) for port in arguments.also_port]
        ca_path = "none"
        if not arguments.http:
            if cert_dir is None:
                temporary_dir = cert_dir = tempfile.mkdtemp(prefix="stand-in-server-")
            hosts = [host.strip() for host in arguments.cert_hosts.split(",") if host.strip()]
            files = certificates.make_certificates(cert_dir, hosts, arguments.key_type)
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.minimum_version = ssl.TLSVersion.TLSv1_2
            context.load_cert_chain(files.server_certificate, files.server_key)
            # The handshake runs in the connection's own thread, so a client
            # that stalls in it cannot hold up the accept loop.
            for listener in listeners:
                listener.socket = context.wrap_socket(listener.socket, server_side=True,
                                                      do_handshake_on_connect=False)
            ca_path = files.ca_certificate

        def request_stop(signum, frame):
            server.stop_requested.set()

        signal.signal(signal.SIGTERM, request_stop)
        signal.signal(signal.SIGINT, request_stop)
        for listener in listeners:
            threading.Thread(target=listener.serve_forever, kwargs={"poll_interval": 0.1},
                             daemon=True).start()
        print("READY port=%d ca=%s" % (server.server_address[1], ca_path), flush=True)
        while not server.stop_requested.wait(0.5):
            pass
        server.fault_book.clear()
        for listener in listeners:
            listener.shutdown()
            listener.server_close()
        return 0
    except (certificates.CertificateError, OSError) as error:
        print("stand-in server: %s" % error, file=sys.stderr, flush=True)
        return 1
    finally:
        if temporary_dir is not None:
            shutil.rmtree(temporary_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
