"""What tests can tell the stand-in: faults to answer with, and the log of requests received."""

import base64
import threading


class ControlError(Exception):
    pass


class Fault:
    def __init__(self, spec):
        if not isinstance(spec, dict):
            raise ControlError("a fault is a JSON object")
        self.method = spec.get("method")
        self.path = spec.get("path")
        if self.method is not None and not isinstance(self.method, str):
            raise ControlError("\"method\" must be a text")
        if not isinstance(self.path, str) or not self.path.startswith("/"):
            raise ControlError("\"path\" must be a text starting with /")
        self.status = spec.get("status", 500)
        if not isinstance(self.status, int) or isinstance(self.status, bool) or not 200 <= self.status <= 999:
            raise ControlError("\"status\" must be an integer from 200 to 999")
        if "bodyBase64" in spec:
            try:
                self.body = base64.b64decode(spec["bodyBase64"], validate=True)
            except (TypeError, ValueError):
                raise ControlError("\"bodyBase64\" must be Base64 text")
        else:
            body = spec.get("body", "")
            if not isinstance(body, str):
                raise ControlError("\"body\" must be a text (use \"bodyBase64\" for raw bytes)")
            self.body = body.encode("utf-8")
        headers = spec.get("headers", {})
        if isinstance(headers, dict):
            headers = list(headers.items())
        if not isinstance(headers, list) or not all(
                isinstance(h, (list, tuple)) and len(h) == 2 and all(isinstance(p, str) for p in h) for h in headers):
            raise ControlError("\"headers\" must be an object or a list of [name, value] texts")
        for name, value in headers:
            if not name or any(c in name for c in ":\r\n") or any(c in value for c in "\r\n"):
                raise ControlError("header names and values must not hold line breaks or colons in names")
        self.headers = [tuple(h) for h in headers]
        self.delay = spec.get("delay", 0)
        if not isinstance(self.delay, (int, float)) or isinstance(self.delay, bool) or not 0 <= self.delay <= 3600:
            raise ControlError("\"delay\" must be a number of seconds from 0 to 3600")
        self.stall = spec.get("stall", False)
        self.drop = spec.get("drop", False)
        # "pass": after the delay the request is answered by the service as usual.
        self.passthrough = spec.get("pass", False)
        if not all(isinstance(flag, bool) for flag in (self.stall, self.drop, self.passthrough)):
            raise ControlError("\"stall\", \"drop\" and \"pass\" must be booleans")
        self.times = spec.get("times", 1)
        if not isinstance(self.times, int) or isinstance(self.times, bool) or self.times == 0:
            raise ControlError("\"times\" must be a positive integer, or -1 for every request until reset")

    def matches(self, method, target):
        if self.method not in (None, "", "*") and self.method.upper() != method:
            return False
        # A fault's path without a query matches any query; a trailing * matches a prefix.
        candidate = target if "?" in self.path else target.split("?", 1)[0]
        if self.path.endswith("*"):
            return candidate.startswith(self.path[:-1])
        return candidate == self.path


class Control:
    # A long desktop session must not grow without end; tests reset long before this.
    MAX_LOGGED = 20000

    def __init__(self, news=True):
        self._lock = threading.Lock()
        self._faults = []
        self._requests = []
        self._release = threading.Event()
        # None: the stand-in's own list; [] (started with --no-news): no news until a test sets some.
        self._default_news = None if news else []
        self._news = self._default_news

    def set_news(self, items):
        """Replaces the news list with `items`, parsed as the app reads it: [{"news_id", "image": {"sd", "hd"}}]."""
        if not isinstance(items, list):
            raise ControlError("the news list must be a JSON array")
        news = []
        for item in items:
            image = item.get("image") if isinstance(item, dict) else None
            if (not isinstance(image, dict) or not isinstance(item.get("news_id"), (str, int))
                    or isinstance(item.get("news_id"), bool) or not isinstance(image.get("sd"), str)
                    or not isinstance(image.get("hd"), str)):
                raise ControlError("each news item needs news_id and image.sd / image.hd texts")
            for name in (image["sd"], image["hd"]):
                if "/" in name or not name.endswith(".png") or len(name) > 100:
                    raise ControlError("a news picture is a plain .png name: " + name)
            news.append((str(item["news_id"]), image["sd"], image["hd"]))
        with self._lock:
            self._news = news

    def news(self, default):
        with self._lock:
            return list(default) if self._news is None else list(self._news)

    def add_fault(self, spec):
        fault = Fault(spec)
        with self._lock:
            self._faults.append(fault)

    def take_fault(self, method, target):
        """The first matching fault, counted as used; with it the event that a reset sets."""
        with self._lock:
            for fault in self._faults:
                if fault.matches(method, target):
                    if fault.times > 0:
                        fault.times -= 1
                        if fault.times == 0:
                            self._faults.remove(fault)
                    return fault, self._release
        return None, None

    def has_fault(self, method, target):
        """Whether a fault would answer this request (without using it up)."""
        with self._lock:
            return any(fault.matches(method, target) for fault in self._faults)

    def log(self, method, target, headers, body, head):
        with self._lock:
            if len(self._requests) >= self.MAX_LOGGED:
                del self._requests[0]
            self._requests.append({
                "method": method,
                "path": target,
                "headers": [[n, v] for n, v in headers],
                "body": base64.b64encode(body).decode("ascii"),
                "head": base64.b64encode(head).decode("ascii"),
            })

    def requests(self):
        with self._lock:
            return list(self._requests)

    def reset(self):
        with self._lock:
            self._faults = []
            self._requests = []
            self._news = self._default_news
            released, self._release = self._release, threading.Event()
        released.set()

    def release_all(self):
        with self._lock:
            released = self._release
        released.set()
