#!/usr/bin/env python3
"""Runs the main job: the local stand-in game server on loopback, the desktop host playing a
scenario against libgame.so, and the server stopped again. The host's trace goes to the
trace file (or stdout), followed by the requests the server received, one line each with
the form's field names (values stay out: the form carries the API password), and by the
totals the server holds for each player the run made.

The server listens on the port of the build's game server address and writes its test
authority where the build's CA bundle setting points, so the game trusts it as built. Given
the build's cross-game network address, it listens on that port too and serves the
more-games panel there. The API passwords come from the environment (STAND_IN_API_PASS,
STAND_IN_CGN_API_PASS), never from the command line. A port still held by another run is
waited for.

Exit status: the host's, or 3 when the server could not be started or read.
"""
import argparse
import json
import os
import socket
import ssl
import subprocess
import sys
import time
import urllib.parse
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVER = os.path.join(ROOT, "tools", "stand_in_server", "server.py")
PORT_WAIT_SECONDS = 180
READY_SECONDS = 60
HOST_SECONDS = 240
SERVER_FAILED = 3


def port_is_free(port):
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        # As the server binds: connections of an earlier run lingering in TIME_WAIT do not
        # count, only a listener does.
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            probe.bind(("127.0.0.1", port))
        except OSError:
            return False
    return True


def wait_for_port(port):
    deadline = time.monotonic() + PORT_WAIT_SECONDS
    while not port_is_free(port):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.5)
    return True


def read_ready_line(server):
    deadline = time.monotonic() + READY_SECONDS
    while time.monotonic() < deadline:
        line = server.stdout.readline()
        if not line:
            return None
        if line.startswith("READY "):
            return line
    return None


def control(port, ca_bundle, request):
    context = ssl.create_default_context(cafile=ca_bundle)
    body = json.dumps(request).encode("utf-8")
    url = "https://localhost:%d/__control" % port
    with urllib.request.urlopen(urllib.request.Request(url, data=body, method="POST"),
                                context=context, timeout=30) as answer:
        return json.loads(answer.read().decode("utf-8"))


def request_lines(port, ca_bundle):
    lines = ["stand-in server received:"]
    for entry in control(port, ca_bundle, {"op": "log"}).get("requests", []):
        names = ", ".join(name for name, _ in entry.get("fields", []))
        lines.append("  %s %s (%s)" % (entry.get("method"), entry.get("path"), names))
    return lines


def player_lines(port, ca_bundle):
    """The totals the server holds for each player the run made, to set against the profile."""
    lines = ["stand-in server players:"]
    for player in control(port, ca_bundle, {"op": "state"}).get("players", []):
        lines.append("  %s: gem %s, gold %s, heart %s, purchases %d" % (
            player.get("userId"), player.get("gem"), player.get("gold"), player.get("heart"),
            len(player.get("purchases", []))))
    return lines


def start_server(ports, ca_bundle, api_user, cgn_api_user):
    cert_dir = os.path.dirname(os.path.abspath(ca_bundle))
    os.makedirs(cert_dir, exist_ok=True)
    command = [sys.executable, SERVER, "--port", str(ports[0]), "--cert-dir", cert_dir, "--api-user", api_user]
    for port in ports[1:]:
        command += ["--also-port", str(port)]
    if cgn_api_user:
        command += ["--cgn-api-user", cgn_api_user]
    return subprocess.Popen(command, stdout=subprocess.PIPE, text=True)


def local_port(url):
    """The port of an address on this machine, or None for one elsewhere."""
    parts = urllib.parse.urlsplit(url)
    if parts.hostname not in ("localhost", "127.0.0.1"):
        return None
    return parts.port or 443


def start_when_ports_free(ports, args):
    """The started server, or None. Another run (a second build tree's tests) may take a
    port between the look and the bind: then it waits for the ports again and retries."""
    deadline = time.monotonic() + PORT_WAIT_SECONDS
    while True:
        for port in ports:
            if not wait_for_port(port):
                sys.stderr.write("run_main_job: port %d stayed busy\n" % port)
                return None
        server = start_server(ports, args.ca_bundle, args.api_user, args.cgn_api_user)
        if read_ready_line(server) is not None:
            return server
        server.kill()
        server.wait()
        if time.monotonic() > deadline:
            sys.stderr.write("run_main_job: the stand-in server did not start\n")
            return None
        time.sleep(1)


def stop_server(server, port, ca_bundle):
    try:
        control(port, ca_bundle, {"op": "shutdown"})
        server.wait(timeout=30)
    except (OSError, ValueError, subprocess.TimeoutExpired):
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


def main():
    parser = argparse.ArgumentParser()
    for name in ("java", "jar", "library", "assets", "scenario", "base-url", "ca-bundle", "api-user"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--cross-game-url", default="",
                        help="the build's cross-game network address; on this machine, served too")
    parser.add_argument("--cgn-api-user", default="")
    parser.add_argument("--trace", help="where the trace goes (default: stdout)")
    parser.add_argument("--java-option", action="append", default=[])
    parser.add_argument("--preload", default="", help="LD_PRELOAD for the host alone")
    args = parser.parse_args()

    if "STAND_IN_API_PASS" not in os.environ:
        sys.stderr.write("run_main_job: STAND_IN_API_PASS is not set\n")
        return SERVER_FAILED
    if not args.ca_bundle:
        sys.stderr.write("run_main_job: the build's CA_BUNDLE_PATH is empty, so the game trusts only the "
                         "system's roots and never the stand-in server; configure it (or a new build "
                         "folder) with CA_BUNDLE_PATH set\n")
        return SERVER_FAILED
    port = urllib.parse.urlsplit(args.base_url).port or 443
    ports = [port]
    cross_game_port = local_port(args.cross_game_url) if args.cross_game_url else None
    if cross_game_port is not None and cross_game_port != port:
        ports.append(cross_game_port)
    server = start_when_ports_free(ports, args)
    if server is None:
        return SERVER_FAILED
    try:
        command = [args.java] + args.java_option + [
            "-Xmx256m", "-cp", args.jar, "org.gameengine.host.DesktopHost", "--lib", args.library,
            "--assets", args.assets, "--size", "640x960", "--scenario", args.scenario]
        if args.trace:
            command += ["--trace", args.trace]
        environment = dict(os.environ)
        # A scenario's `server` lines set up what the server answers next.
        environment["STAND_IN_CONTROL_URL"] = "https://localhost:%d/__control" % port
        environment["STAND_IN_CONTROL_CA"] = os.path.abspath(args.ca_bundle)
        if args.preload:
            environment["LD_PRELOAD"] = args.preload
        host = subprocess.run(command, env=environment, timeout=HOST_SECONDS)
        lines = request_lines(port, args.ca_bundle) + player_lines(port, args.ca_bundle)
        if args.trace:
            with open(args.trace, "a", encoding="utf-8") as trace:
                trace.write("\n".join(lines) + "\n")
        else:
            print("\n".join(lines), flush=True)
        return host.returncode
    except (OSError, ValueError) as error:
        sys.stderr.write("run_main_job: %s\n" % error)
        return SERVER_FAILED
    finally:
        stop_server(server, port, args.ca_bundle)


if __name__ == "__main__":
    sys.exit(main())
