"""Scripted faults and the log of received requests, both driven by /__control."""

import random
import threading
import time

MAX_HOLD_SECONDS = 120.0

FAULT_KINDS = ("status", "timeout", "drop", "notjson", "wrongshape", "short", "code", "raw")
WRONG_SHAPES = ("array", "status_string", "flip_types", "empty_object", "null")
# The wrong shapes made from the real answer, so the request takes effect.
APPLYING_SHAPES = ("array", "status_string", "flip_types")
# The misbehaviours of a soak: a server error, no answer in time, a dropped
# connection, a body that is not JSON, a wrong shape, a refusal.
CHAOS_KINDS = ("status", "timeout", "drop", "notjson", "wrongshape", "code")

# Faults that by default still let the request change the game state first,
# because a late answer is still the server's real answer.
_APPLIED_BY_DEFAULT = ("timeout",)


class FaultError(ValueError):
    pass


def _integer(settings, key, default, low, high):
    value = settings.get(key, default)
    if isinstance(value, bool) or not isinstance(value, int):
        raise FaultError("%s must be an integer" % key)
    if not low <= value <= high:
        raise FaultError("%s must be between %d and %d" % (key, low, high))
    return value


def _text(settings, key, default):
    value = settings.get(key, default)
    if not isinstance(value, str):
        raise FaultError("%s must be a string" % key)
    return value


class Fault:
    """One scripted misbehaviour, used for the next `count` matching requests."""

    def __init__(self, settings):
        self.kind = settings.get("kind")
        if self.kind not in FAULT_KINDS:
            raise FaultError("kind must be one of " + ", ".join(FAULT_KINDS))
        self.path = _text(settings, "path", "")
        if not self.path:
            raise FaultError("path is required (a path such as /gameLogin, or *)")
        self.remaining = _integer(settings, "count", 1, 1, 1000000)
        apply = settings.get("apply", self.kind in _APPLIED_BY_DEFAULT)
        if not isinstance(apply, bool):
            raise FaultError("apply must be true or false")
        self.apply = apply
        self.http_status = _integer(settings, "http_status", 500 if self.kind == "status" else 200, 100, 599)
        self.body = _text(settings, "body", self._default_body())
        self.content_type = _text(settings, "content_type", "text/plain; charset=utf-8")
        self.code = _integer(settings, "code", 3, -2147483648, 2147483647)
        self.message = _text(settings, "message", "Refused by the stand-in server")
        self.variant = _text(settings, "variant", "array")
        if self.kind == "wrongshape" and self.variant not in WRONG_SHAPES:
            raise FaultError("variant must be one of " + ", ".join(WRONG_SHAPES))
        self.length = _integer(settings, "length", 1, 0, 1)
        seconds = settings.get("seconds", 5)
        if isinstance(seconds, bool) or not isinstance(seconds, (int, float)) or seconds < 0:
            raise FaultError("seconds must be a number of at least 0")
        # Never forever: a test that asks for more gets the bound.
        self.seconds = min(float(seconds), MAX_HOLD_SECONDS)

    def _default_body(self):
        if self.kind == "status":
            return "Internal Server Error\n"
        if self.kind == "notjson":
            return "<html><body>Service Unavailable</body></html>\n"
        return ""

    def matches(self, path):
        return self.path == "*" or self.path == path

    def describe(self):
        return {"kind": self.kind, "path": self.path, "remaining": self.remaining,
                "apply": self.apply, "seconds": self.seconds}


class FaultBook:
    """Faults in the order they were scripted; the first matching one wins."""

    def __init__(self):
        self._lock = threading.Lock()
        self._faults = []
        self._release = threading.Event()

    def add(self, settings):
        fault = Fault(settings)
        with self._lock:
            self._faults.append(fault)
        return fault

    def take(self, path):
        with self._lock:
            for fault in self._faults:
                if fault.matches(path):
                    fault.remaining -= 1
                    if fault.remaining == 0:
                        self._faults.remove(fault)
                    return fault
        return None

    def pending(self):
        with self._lock:
            return [fault.describe() for fault in self._faults]

    def clear(self):
        """Forgets every fault and lets go of every answer being held."""
        with self._lock:
            self._faults = []
            released, self._release = self._release, threading.Event()
        released.set()

    def hold(self, seconds):
        with self._lock:
            release = self._release
        release.wait(seconds)


class Chaos:
    """A seeded share of requests answered with faults, for soaks.

    Each request to one of the chosen paths draws from the seeded generator, in
    arrival order: with probability `share` it gets one of the chosen kinds
    (uniformly; a wrong shape also draws its variant). Unless `apply` is true a
    faulted request never reaches the game: a time-out holds the answer, then
    closes the connection, and only the wrong shapes that need no real answer
    are drawn. The counts per kind can be read back."""

    def __init__(self):
        self._lock = threading.Lock()
        self._settings = None
        self._random = None
        self._counts = {}
        self._drawn = 0

    def configure(self, settings):
        share = settings.get("share", 0)
        if isinstance(share, bool) or not isinstance(share, (int, float)) or not 0 <= share <= 1:
            raise FaultError("share must be a number from 0 to 1")
        seed = _integer(settings, "seed", 1, -(1 << 63), (1 << 63) - 1)
        kinds = settings.get("kinds", list(CHAOS_KINDS))
        if (not isinstance(kinds, list) or not kinds
                or any(kind not in FAULT_KINDS or kind == "raw" for kind in kinds)):
            raise FaultError("kinds must be a list of: " + ", ".join(k for k in FAULT_KINDS if k != "raw"))
        paths = settings.get("paths", [])
        if not isinstance(paths, list) or any(not isinstance(path, str) or not path for path in paths):
            raise FaultError("paths must be a list of paths (empty: every game path)")
        apply = settings.get("apply", False)
        if not isinstance(apply, bool):
            raise FaultError("apply must be true or false")
        # Checks the time-out hold and the refusal code the way a scripted fault does.
        template = {"seconds": settings.get("seconds", 5), "code": settings.get("code", 3)}
        Fault(dict(template, kind="timeout", path="*"))
        Fault(dict(template, kind="code", path="*"))
        with self._lock:
            self._settings = {"share": float(share), "seed": seed, "kinds": list(kinds), "paths": list(paths),
                              "apply": apply, "seconds": template["seconds"], "code": template["code"]}
            self._random = random.Random(seed)
            self._counts = {kind: 0 for kind in kinds}
            self._drawn = 0
            return self._describe()

    def stop(self):
        with self._lock:
            self._settings = None
            self._random = None
            self._counts = {}
            self._drawn = 0

    def describe(self):
        with self._lock:
            return self._describe()

    def _describe(self):
        return {"settings": self._settings, "counts": dict(self._counts), "requests": self._drawn}

    def take(self, path, is_game_path):
        """A fault for this request, or None."""
        with self._lock:
            settings = self._settings
            if settings is None or settings["share"] == 0:
                return None
            if not (path in settings["paths"] or "*" in settings["paths"]
                    or (not settings["paths"] and is_game_path)):
                return None
            self._drawn += 1
            if self._random.random() >= settings["share"]:
                return None
            kind = self._random.choice(settings["kinds"])
            fault = {"kind": kind, "path": path, "apply": settings["apply"], "seconds": settings["seconds"],
                     "code": settings["code"]}
            if kind == "wrongshape":
                shapes = WRONG_SHAPES if settings["apply"] else tuple(
                    shape for shape in WRONG_SHAPES if shape not in APPLYING_SHAPES)
                fault["variant"] = self._random.choice(shapes)
            self._counts[kind] += 1
            return Fault(fault)


class RequestLog:
    def __init__(self):
        self._lock = threading.Lock()
        self._entries = []
        self._next_sequence = 1

    def record(self, method, path, query, headers, body, fields, tls, fault):
        with self._lock:
            entry = {
                "seq": self._next_sequence,
                "time": time.time(),
                "method": method,
                "path": path,
                "query": query,
                "headers": headers,
                "content_type": next((value for name, value in headers
                                      if name.lower() == "content-type"), None),
                "body": body,
                "fields": fields,
                "tls": tls,
                "fault": fault.kind if fault else None,
            }
            self._next_sequence += 1
            self._entries.append(entry)
            return entry

    def entries(self, path=None, since=0):
        with self._lock:
            return [dict(entry) for entry in self._entries
                    if entry["seq"] > since and (path is None or entry["path"] == path)]

    def clear(self):
        with self._lock:
            self._entries = []
