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
STAND_IN_CGN_API_PASS) or else from the CMake cache of the build the library belongs to,
never from the command line. A port still held by another run is waited for.

What a scenario needs before the app starts it says in its header, in lines of their own:

    #@ settings FILE            the run starts from a copy of FILE (relative to the scenario's
                                folder) as the game's settings file, not from none
    #@ environment NAME=VALUE   the host runs with NAME set (GAME_START_PLAY_SCREEN=7)

The run ends with one line that says whether the scenario reached its end, where its trace
is and how many pictures it took where.

Exit status: the host's (0 the end reached, 1 an expectation failed, 2 a bad script or
option), or 3 when the server could not be started or read.
"""
import argparse
import json
import os
import shutil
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
BAD_USAGE = 2
SETTINGS_FILE = "UserDefault.json"  # the game's settings file, in the working directory
NEEDS_PREFIX = "#@"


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
    try:
        return parts.port or 443
    except ValueError:
        raise UsageError("--cross-game-url %r: the port is not a number from 1 to 65535" % url) from None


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


class UsageError(Exception):
    pass


def server_port(base_url):
    """The port the stand-in server takes: the one of the build's game server address, which
    must be https on this machine."""
    parts = urllib.parse.urlsplit(base_url)
    if not parts.scheme or not parts.netloc:
        raise UsageError("--base-url %r is not a URL (the build's GAME_SERVER_BASE_URL, "
                         "like https://localhost:8443)" % base_url)
    if parts.scheme != "https":
        raise UsageError("--base-url %r: the game speaks https only, not %s" % (base_url, parts.scheme))
    if parts.hostname not in ("localhost", "127.0.0.1"):
        raise UsageError("--base-url %r is not on this machine: the stand-in server serves localhost only"
                         % base_url)
    try:
        port = parts.port
    except ValueError:
        raise UsageError("--base-url %r: the port is not a number from 1 to 65535" % base_url) from None
    if port == 0:
        raise UsageError("--base-url %r: the port is not a number from 1 to 65535" % base_url)
    return port or 443


def build_settings(library):
    """The CMake cache settings of the build that made the library (BUILD/jni/libgame.so), or {}
    for a library outside a build folder."""
    folder = os.path.dirname(os.path.abspath(library))
    for _ in range(3):
        cache = os.path.join(folder, "CMakeCache.txt")
        if os.path.isfile(cache):
            settings = {}
            with open(cache, encoding="utf-8", errors="replace") as lines:
                for line in lines:
                    name, _, rest = line.partition(":")
                    if rest and "=" in rest and not name.startswith(("#", "//")):
                        settings[name] = rest.split("=", 1)[1].rstrip("\n")
            return settings
        folder = os.path.dirname(folder)
    return {}


def scenario_needs(scenario):
    """(settings file or None, {name: value}) from the scenario's "#@" lines."""
    settings, environment = None, {}
    folder = os.path.dirname(os.path.abspath(scenario))
    try:
        with open(scenario, encoding="utf-8") as script:
            lines = script.read().splitlines()
    except (OSError, UnicodeDecodeError) as error:
        raise UsageError("cannot read the scenario %s: %s" % (scenario, error)) from None
    for number, line in enumerate(lines, 1):
        if not line.startswith(NEEDS_PREFIX):
            continue
        words = line[len(NEEDS_PREFIX):].split(None, 1)
        where = "%s:%d" % (scenario, number)
        if len(words) == 2 and words[0] == "settings":
            settings = os.path.join(folder, words[1].strip())
            if not os.path.isfile(settings):
                raise UsageError("%s: no settings file %s" % (where, settings))
        elif len(words) == 2 and words[0] == "environment" and "=" in words[1]:
            name, value = words[1].strip().split("=", 1)
            environment[name] = value
        else:
            raise UsageError("%s: expected \"#@ settings FILE\" or \"#@ environment NAME=VALUE\"" % where)
    return settings, environment


def verdict(scenario, trace_path, returncode):
    """The run's last line: whether the scenario reached its end, and where its story is."""
    name = os.path.basename(scenario)
    outcome, pictures = None, []
    try:
        with open(trace_path, encoding="utf-8") as trace:
            for line in trace:
                line = line.rstrip("\n")
                if line.startswith("  wrote "):
                    pictures.append(line[len("  wrote "):])
                elif line.startswith(("end: ", "FAIL: ", "error: ")):
                    outcome = line
    except OSError:
        pass
    if returncode == 0 and outcome and outcome.startswith("end: "):
        said = "%s reached its end (%s)" % (name, outcome[len("end: "):])
    else:
        said = "%s did not reach its end: %s" % (name, outcome or "the host stopped with exit %d" % returncode)
    where = "trace %s" % os.path.abspath(trace_path)
    if pictures:
        folders = sorted({os.path.dirname(os.path.abspath(p)) for p in pictures})
        where += "; %d pictures in %s" % (len(pictures), ", ".join(folders))
    return "main job: %s; %s" % (said, where)


def prepare_settings(settings):
    """A scenario that names a settings file starts from a copy of it in the working folder."""
    if settings:
        shutil.copyfile(settings, SETTINGS_FILE)


def argument_parser():
    parser = argparse.ArgumentParser(
        description="Plays a scenario on the desktop host against the local stand-in game server. "
                    "bash tools/build_and_run.sh [SCENARIO] runs it with the build's own settings.",
        epilog="Environment: STAND_IN_API_PASS and STAND_IN_CGN_API_PASS, the build's "
               "GAME_SERVER_API_PASSWORD and CROSS_GAME_API_PASSWORD (its CMakeCache.txt holds them). "
               "Exit status: 0 the scenario's end reached, 1 an expectation failed, 2 a bad script or "
               "option, 3 the server could not be started.")
    helps = {"java": "the java launcher", "jar": "the host's jar (BUILD/platform/java/game-java.jar)",
             "library": "libgame.so (BUILD/jni/libgame.so)", "assets": "the assets folder",
             "scenario": "the scenario to play (tools/scenarios/NAME.scenario)",
             "base-url": "the build's GAME_SERVER_BASE_URL (https://localhost:PORT)",
             "ca-bundle": "the build's CA_BUNDLE_PATH: where the server writes its test authority",
             "api-user": "the build's GAME_SERVER_API_USER"}
    for name, text in helps.items():
        parser.add_argument("--" + name, required=True, help=text)
    return parser


def main():
    parser = argument_parser()
    parser.add_argument("--cross-game-url", default="",
                        help="the build's cross-game network address; on this machine, served too")
    parser.add_argument("--cgn-api-user", default="")
    parser.add_argument("--trace", help="where the trace goes (default: stdout)")
    parser.add_argument("--java-option", action="append", default=[])
    parser.add_argument("--preload", default="", help="LD_PRELOAD for the host alone")
    args = parser.parse_args()
    built = build_settings(args.library)
    try:
        port = server_port(args.base_url)
        built_url = built.get("GAME_SERVER_BASE_URL", "")
        if built_url and server_port(built_url) != port:
            raise UsageError("--base-url %s is not on the port of the build's GAME_SERVER_BASE_URL %s: the game "
                             "would never reach the server" % (args.base_url, built_url))
        settings, needed_environment = scenario_needs(args.scenario)
    except UsageError as error:
        sys.stderr.write("run_main_job: %s\n" % error)
        return BAD_USAGE

    # The server must demand the passwords the game was built with: the environment's, or the
    # build's own.
    for variable, setting in (("STAND_IN_API_PASS", "GAME_SERVER_API_PASSWORD"),
                              ("STAND_IN_CGN_API_PASS", "CROSS_GAME_API_PASSWORD")):
        if variable not in os.environ and setting in built:
            os.environ[variable] = built[setting]
    if "STAND_IN_API_PASS" not in os.environ:
        sys.stderr.write("run_main_job: STAND_IN_API_PASS is not set, and the library's build folder holds no "
                         "GAME_SERVER_API_PASSWORD\n")
        return SERVER_FAILED
    if not args.ca_bundle:
        sys.stderr.write("run_main_job: the build's CA_BUNDLE_PATH is empty, so the game trusts only the "
                         "system's roots and never the stand-in server; configure it (or a new build "
                         "folder) with CA_BUNDLE_PATH set\n")
        return SERVER_FAILED
    ports = [port]
    try:
        cross_game_port = local_port(args.cross_game_url) if args.cross_game_url else None
    except UsageError as error:
        sys.stderr.write("run_main_job: %s\n" % error)
        return BAD_USAGE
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
        prepare_settings(settings)
        environment = dict(os.environ)
        environment.update(needed_environment)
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
            print(verdict(args.scenario, args.trace, host.returncode), flush=True)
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
