"""HTTP side of the stand-in: request parsing, the request log, faults, and the routes."""

import http.server
import ipaddress
import json
import re
import socket
import urllib.parse

from . import item_pictures
from . import pages
from . import pictures
from . import strips
from . import radio
from . import signing
from .control import ControlError
from .radio import RadioError
from .store import StoreError

MAX_BODY = 16 * 1024 * 1024
_JSON = "application/json; charset=utf-8"
_DECIMAL = re.compile(r"\A[0-9]{1,18}\Z")
_SIGNED_DECIMAL = re.compile(r"\A-?[0-9]{1,18}\Z")
RADIO_PATH = "/radio/stream.aac"


class HttpError(Exception):
    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message


class _LineRecorder:
    """Wraps the request stream while the header block is parsed, so the log keeps the exact bytes."""

    def __init__(self, stream):
        self._stream = stream
        self.data = bytearray()

    def readline(self, limit=-1):
        line = self._stream.readline(limit)
        self.data.extend(line)
        return line

    def __getattr__(self, name):
        return getattr(self._stream, name)


def _reject_constant(name):
    raise ValueError("non-finite number " + name)


def parse_json_body(body):
    try:
        value = json.loads(body.decode("utf-8"), parse_constant=_reject_constant)
    except (UnicodeDecodeError, ValueError, RecursionError):
        raise HttpError(400, "the body is not valid JSON")
    if not isinstance(value, dict):
        raise HttpError(400, "the body must be a JSON object")
    return value


def _dumps(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False).encode("utf-8")


class Response:
    def __init__(self, status, body=b"", content_type=_JSON, headers=()):
        self.status = status
        self.body = body
        self.headers = []
        if content_type:
            self.headers.append(("Content-Type", content_type))
        self.headers.extend(headers)


def json_response(value, status=200, headers=()):
    return Response(status, _dumps(value), headers=headers)


def error_response(status, message):
    return json_response({"error": message}, status)


def is_loopback(peer):
    try:
        address = ipaddress.ip_address(peer)
    except ValueError:
        return False
    mapped = getattr(address, "ipv4_mapped", None)
    return (mapped or address).is_loopback


class StandinHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TarveloStandin/1"
    # Answers go out in one write with Nagle off (setup below), so nothing waits for delayed ACKs.
    wbufsize = 0

    def setup(self):
        super().setup()
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if self.server.verbose:
            # Access tokens travel in the query; they stay out of the console.
            text = format % args
            text = re.sub(r"(access_token|accessToken)=[^&\s\"]*", r"\1=<hidden>", text)
            super().log_message("%s", text)

    def parse_request(self):
        recorder = _LineRecorder(self.rfile)
        stream, self.rfile = self.rfile, recorder
        try:
            return super().parse_request()
        finally:
            self.rfile = stream
            self.raw_head = bytes(self.raw_requestline) + bytes(recorder.data)

    # Every method goes through the same path; the routes check which ones they accept.
    def do_GET(self):
        self._serve()

    do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = do_OPTIONS = do_GET

    # -- plumbing ----------------------------------------------------------------------------
    def _read_body(self):
        encoding = self.headers.get("Transfer-Encoding", "")
        if encoding.lower() == "chunked":
            body = bytearray()
            while True:
                size_line = self.rfile.readline(1024)
                try:
                    size = int(size_line.split(b";", 1)[0].strip(), 16)
                except ValueError:
                    raise HttpError(400, "malformed chunked body")
                if size == 0:
                    while self.rfile.readline(65537) not in (b"\r\n", b"\n", b""):
                        pass
                    return bytes(body)
                if len(body) + size > MAX_BODY:
                    raise HttpError(413, "body too large")
                body.extend(self.rfile.read(size))
                self.rfile.readline(3)
        elif encoding:
            raise HttpError(501, "unsupported transfer encoding")
        length = self.headers.get("Content-Length")
        if length is None:
            return b""
        if not _DECIMAL.match(length.strip()):
            raise HttpError(400, "malformed Content-Length")
        length = int(length)
        if length > MAX_BODY:
            raise HttpError(413, "body too large")
        body = self.rfile.read(length)
        if len(body) != length:
            raise HttpError(400, "body shorter than its Content-Length")
        return body

    def _send(self, response):
        reason = self.responses.get(response.status, ("Status",))[0]
        lines = ["HTTP/1.1 %d %s" % (response.status, reason)]
        lines.extend("%s: %s" % header for header in response.headers)
        # A fault may bring its own (even wrong) length, to test clients against short bodies.
        if not any(name.lower() == "content-length" for name, _ in response.headers):
            lines.append("Content-Length: %d" % len(response.body))
        if self.close_connection and not any(name.lower() == "connection" for name, _ in response.headers):
            lines.append("Connection: close")
        head = ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1", "replace")
        payload = head if self.command == "HEAD" else head + response.body
        self.log_request(response.status, len(response.body))
        try:
            self.wfile.write(payload)
        except OSError:
            self.close_connection = True

    def _serve(self):
        target = self.path
        method = self.command
        try:
            body = self._read_body()
        except HttpError as error:
            self.close_connection = True
            self._send(error_response(error.status, error.message))
            return
        if target.startswith("/__control/"):
            self._send(self._control(method, target, body))
            return
        if target.split("?", 1)[0] == RADIO_PATH and method == "GET" and self._radio_stream(target, body):
            return
        server = self.server
        server.control.log(method, target, list(self.headers.items()), body, self.raw_head)
        fault, released = server.control.take_fault(method, target)
        if fault is not None and not fault.passthrough:
            self._answer_fault(fault, released)
            return
        if fault is not None and fault.delay and released.wait(fault.delay):
            self.close_connection = True
            return
        try:
            response = server.router.route(method, target, self.headers, body)
        except HttpError as error:
            response = error_response(error.status, error.message)
        except StoreError as error:
            response = error_response(error.status, error.message)
        except Exception:  # noqa: BLE001 - a fault of the stand-in must still answer the client
            self.log_error("internal error on %s %s", method, target.split("?", 1)[0])
            self.close_connection = True
            response = error_response(500, "internal error")
        self._send(response)

    def _answer_fault(self, fault, released):
        if fault.stall:
            released.wait()
            self.close_connection = True
            return
        if fault.delay and released.wait(fault.delay):
            self.close_connection = True
            return
        if fault.drop:
            self.close_connection = True
            return
        # A fault that sets its own length or closes may not match its body: the connection
        # cannot carry another request after it.
        if any(name.lower() in ("content-length", "connection") for name, _ in fault.headers):
            self.close_connection = True
        response = Response(fault.status, fault.body, content_type=None, headers=fault.headers)
        self._send(response)

    def _radio_stream(self, target, body):
        """Serves the radio stream; false when the request goes the usual way (a fault, a gone stream)."""
        server = self.server
        station = getattr(server, "radio", None)
        if station is None or station.state() == "gone":
            return False
        if server.control.has_fault("GET", target):
            return False
        server.control.log("GET", target, list(self.headers.items()), body, self.raw_head)
        try:
            station.audio()
        except RadioError as error:
            self.close_connection = True
            self._send(error_response(503, str(error)))
            return True
        metadata = self.headers.get("Icy-MetaData", "").strip() == "1"
        lines = ["HTTP/1.1 200 OK", "Content-Type: audio/aac", "icy-name: Tarvelo FM", "icy-br: 32",
                 "Cache-Control: no-cache", "Connection: close"]
        if metadata:
            lines.append("icy-metaint: %d" % radio.META_INTERVAL)
        self.close_connection = True
        self.log_request(200, 0)
        try:
            self.wfile.write(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"))
            station.stream(self.wfile.write, metadata)
        except OSError:
            pass
        return True

    # -- control interface -------------------------------------------------------------------
    def _control(self, method, target, body):
        if not is_loopback(self.client_address[0]):
            return error_response(403, "the control interface answers loopback peers only")
        control = self.server.control
        path = target.split("?", 1)[0]
        try:
            if path == "/__control/fault" and method == "POST":
                try:
                    spec = json.loads(body.decode("utf-8"))
                except (UnicodeDecodeError, ValueError):
                    return error_response(400, "the fault must be a JSON object")
                control.add_fault(spec)
                return json_response({"ok": True})
            if path == "/__control/requests" and method == "GET":
                return json_response(control.requests())
            inventory = re.match(r"\A/__control/inventory/(\d{1,12})\Z", path)
            if inventory and method == "GET":
                return json_response(self.server.router.store.inventory(int(inventory.group(1))))
            gems = re.match(r"\A/__control/gems/(\d{1,12})\Z", path)
            if gems and method == "POST":
                try:
                    call = json.loads(body.decode("utf-8"))
                except (UnicodeDecodeError, ValueError):
                    return error_response(400, "the gems call must be a JSON object")
                if (not isinstance(call, dict) or not isinstance(call.get("gems"), int)
                        or isinstance(call.get("gems"), bool) or not 0 <= call["gems"] <= 10 ** 9):
                    return error_response(400, "\"gems\" must be an integer from 0 to 1000000000")
                if not self.server.router.store.set_gems(int(gems.group(1)), call["gems"]):
                    return error_response(404, "no such account")
                return json_response({"ok": True})
            if path == "/__control/radio" and method == "POST":
                try:
                    spec = json.loads(body.decode("utf-8"))
                except (UnicodeDecodeError, ValueError):
                    return error_response(400, "the radio call must be a JSON object")
                if not isinstance(spec, dict) or not isinstance(spec.get("state"), str):
                    return error_response(400, "\"state\" must be a text")
                try:
                    self.server.radio.set_state(spec["state"])
                except RadioError as error:
                    return error_response(400, str(error))
                return json_response({"ok": True})
            if path == "/__control/news" and method == "POST":
                try:
                    items = json.loads(body.decode("utf-8"))
                except (UnicodeDecodeError, ValueError):
                    return error_response(400, "the news list must be JSON")
                control.set_news(items)
                return json_response({"ok": True})
            if path == "/__control/reset" and method == "POST":
                self.server.radio.set_state("playing")
                control.reset()
                return json_response({"ok": True})
        except ControlError as error:
            return error_response(400, str(error))
        return error_response(404, "unknown control call")


class Router:
    """Maps a request to its answer; knows nothing about sockets."""

    def __init__(self, store, key_id, secret, base_url, country_code):
        self.store = store
        self.key_id = key_id
        self.secret = secret
        self.base = base_url
        self.country_code = country_code
        self.control = None  # the control interface, when the news list may be changed

    def route(self, method, target, headers, body):
        split = urllib.parse.urlsplit(target)
        path = split.path
        try:
            query = dict(urllib.parse.parse_qsl(split.query, keep_blank_values=True, strict_parsing=False))
        except ValueError:
            raise HttpError(400, "malformed query")
        for prefix, deployment in (("/es/api", "es"), ("/br/api", "br")):
            if path.startswith(prefix + "/"):
                rest = path[len(prefix):]
                if rest.startswith("/appsettings/"):
                    return self._cloud(method, rest[len("/appsettings/"):], headers, body)
                return self._api(deployment, method, rest, query, headers, body)
        if path.startswith("/cloud/"):
            # The folder address is "<base>/appsettings/<key>"; a base that already holds the
            # application name reaches the same folders.
            rest = path[len("/cloud/"):]
            if rest.startswith("appsettings/"):
                rest = rest[len("appsettings/"):]
            return self._cloud(method, rest, headers, body)
        if path.startswith("/web/") and path.endswith("/inicio/registro.html"):
            return self._registration(method, query, body)
        if method not in ("GET", "HEAD"):
            raise HttpError(405, "method not allowed")
        if path in ("/newspaper/", "/newspaper", "/newspaper/index.html"):
            return Response(200, pages.newspaper_page(self.base), "text/html; charset=utf-8")
        news = re.match(r"\A/news/(?:(?:latam|br)/)?(.*)\Z", path)
        if news:
            return self._news(news.group(1))
        if path.startswith("/img/"):
            return self._picture(path[len("/img/"):])
        if path.startswith("/web/") or path.startswith("/radio/"):
            return self._web(path)
        if path.startswith("/mmo/"):
            return self._mmo(path[len("/mmo/"):], query)
        raise HttpError(404, "not found")

    # -- REST interface ----------------------------------------------------------------------
    def _require_signature(self, method, headers):
        reason = signing.check(method, headers, self.key_id, self.secret)
        if reason is not None:
            raise HttpError(401, reason)

    def _require_token(self, query):
        account = self.store.account_for_token(query.get("access_token", ""))
        if account is None:
            raise HttpError(401, "invalid access token")
        return account

    _ROUTES = {
        "/gw": ("POST", "_login", False),
        "/auth/cloudfolder/read": ("GET", "_cloud_key", True),
        "/catalogs/app": ("GET", "_catalog", False),
        "/profiles/me/inventories": ("POST", "_buy", True),
        "/profiles/me/monetizations": ("PUT", "_monetization", True),
        "/messages/get_newest": ("GET", "_newest", True),
        "/messages/whitelist/AR": ("GET", "_whitelist", True),
        "/messages/whitelist/BR": ("GET", "_whitelist", True),
        "/messages/mark_read": ("PUT", "_mark_read", True),
        "/messages/new_coded": ("POST", "_send_message", True),
    }

    def _api(self, deployment, method, rest, query, headers, body):
        route = self._ROUTES.get(rest)
        if route is None:
            raise HttpError(404, "unknown endpoint")
        wanted, handler_name, needs_token = route
        if method != wanted:
            raise HttpError(405, "method not allowed")
        # The catalogue is the one public call: the app sends it unsigned.
        if handler_name != "_catalog":
            self._require_signature(method, headers)
        account = self._require_token(query) if needs_token else None
        return getattr(self, handler_name)(deployment=deployment, rest=rest, query=query, body=body,
                                           account=account)

    def _login(self, body, **_):
        fields = parse_json_body(body)
        username, password = fields.get("username"), fields.get("password")
        if not isinstance(username, str) or not isinstance(password, str):
            raise HttpError(400, "\"username\" and \"password\" must be texts")
        result = self.store.login(username, password)
        if result is None:
            raise HttpError(401, "invalid credentials")
        token, account = result
        profile = self.store.profile(account)
        friends = self.store.friends(account)
        img = "%s/img/avatar/%s" % (self.base, urllib.parse.quote(profile["username"], safe=""))
        answer = {
            "access_token": token,
            "friendship": {
                "friendshipList": [{
                    "accountId": f["account_id"],
                    "friendId": f["friendship_id"],
                    "status": {"onLine": f["online"], "world": f["world"]},
                    "type": f["type"],
                    "username": f["username"],
                } for f in friends],
                "paging": {"max": 50, "offset": 0, "total": len(friends)},
            },
            "profile": {
                "images": {"big": {"type": "png", "url": img + "_big.png"},
                           "small": {"type": "png", "url": img + "_small.png"}},
                "monetization": {"coins": profile["coins"], "gems": profile["gems"]},
                "status": {"onLine": profile["online"], "world": profile["world"]},
                "username": profile["username"],
            },
        }
        return json_response(answer, headers=[("GeoIP_Country_code", self.country_code)])

    def _cloud_key(self, account, **_):
        return json_response({"cloudfolder_key": self.store.cloud_key(account)})

    def _catalog(self, **_):
        items = [{"id": item["id"], "name": item["name"], "imageUrl": "%s/img/%s" % (self.base, item["image"]),
                  "price": item["price"], "inventoryType": item["inventoryType"],
                  "attributes": item["attributes"]} for item in self.store.catalog()]
        return json_response({"catalog": {"items": [items]}})

    def _buy(self, account, body, **_):
        fields = parse_json_body(body)
        item = fields.get("itemId")
        if isinstance(item, int) and not isinstance(item, bool):
            item = str(item)
        if not isinstance(item, str) or not _DECIMAL.match(item):
            raise HttpError(400, "\"itemId\" must be a decimal text")
        balance = self.store.buy(account, int(item))
        return json_response({"coins": balance["coins"], "gems": balance["gems"], "itemId": item})

    def _monetization(self, account, body, **_):
        fields = parse_json_body(body)
        values = []
        for key in ("gems", "coins"):
            value = fields.get(key)
            if not isinstance(value, int) or isinstance(value, bool) or abs(value) > 10 ** 9:
                raise HttpError(400, "\"%s\" must be an integer" % key)
            values.append(value)
        return json_response(self.store.report_monetization(account, values[0], values[1]))

    @staticmethod
    def _whole_number(query, name, default, signed=False):
        text = query.get(name)
        if text is None:
            return default
        if not (_SIGNED_DECIMAL if signed else _DECIMAL).match(text):
            raise HttpError(400, "\"%s\" must be a whole number" % name)
        return int(text)

    def _newest(self, account, query, **_):
        count = self._whole_number(query, "n", 20)
        offset = self._whole_number(query, "f", 0)
        count = min(max(count, 1), 100)
        return json_response(self.store.newest_messages(account, count, offset))

    def _whitelist(self, rest, **_):
        return json_response(self.store.whitelist(rest.rsplit("/", 1)[1]))

    def _mark_read(self, account, query, **_):
        if "id" not in query:
            raise HttpError(400, "\"id\" is required")
        self.store.mark_read(account, self._whole_number(query, "id", 0))
        return json_response({"ok": True})

    def _send_message(self, account, deployment, body, **_):
        fields = parse_json_body(body)
        codes, recipient, subject = fields.get("message"), fields.get("recipient"), fields.get("subject", "")
        if not isinstance(recipient, str) or not recipient:
            raise HttpError(400, "\"recipient\" must be a user name")
        if not isinstance(subject, str):
            raise HttpError(400, "\"subject\" must be a text")
        if (not isinstance(codes, list) or not 1 <= len(codes) <= 15 or
                not all(isinstance(c, int) and not isinstance(c, bool) and 0 <= c <= 0xFFFF for c in codes)):
            raise HttpError(400, "\"message\" must hold 1 to 15 phrase codes")
        allowed = self.store.phrase_codes("BR" if deployment == "br" else "AR")
        if not all(code in allowed for code in codes):
            raise HttpError(400, "\"message\" holds a code that is not a usable phrase")
        message_id = self.store.send_message(account, recipient, subject, codes)
        return json_response({"id": message_id})

    # -- cloud folder ------------------------------------------------------------------------
    def _cloud(self, method, rest, headers, body):
        if method not in signing.SIGNED_METHODS:
            raise HttpError(405, "method not allowed")
        self._require_signature(method, headers)
        key, _, name = rest.partition("/")
        # The key and the name are looked up in SQLite only; they never become file paths.
        try:
            key = urllib.parse.unquote(key, errors="strict")
            name = urllib.parse.unquote(name, errors="strict")
        except UnicodeDecodeError:
            raise HttpError(400, "the folder key or file name is not UTF-8")
        if not key or not self.store.cloud_key_exists(key):
            raise HttpError(404, "unknown cloud folder")
        if not name:
            if method != "GET":
                raise HttpError(405, "method not allowed")
            return json_response(self.store.cloud_list(key))
        if len(name) > 255 or any(ord(c) < 32 for c in name):
            raise HttpError(400, "invalid file name")
        if method == "GET":
            data = self.store.cloud_get(key, name)
            if data is None:
                raise HttpError(404, "no such file")
            return Response(200, data, "application/octet-stream")
        if method == "PUT":
            stamp = self.store.cloud_put(key, name, body)
            return json_response({"name": name, "last_update": str(stamp)})
        if method == "DELETE":
            if not self.store.cloud_delete(key, name):
                raise HttpError(404, "no such file")
            return json_response({"name": name})
        raise HttpError(405, "method not allowed")

    # -- pictures and pages ------------------------------------------------------------------
    def _picture(self, rest):
        drawn = item_pictures.item_picture(rest)
        if drawn is not None:
            return Response(200, drawn[0], drawn[1])
        if not rest.endswith(".png") or len(rest) > 200:
            raise HttpError(404, "no such picture")
        big = rest.endswith("_big.png") or "@2x" in rest
        size = 64 if big else 32
        if re.match(r"\Anewspaper/tarvelo_[0-9A-Za-z_-]{1,40}\.png\Z", rest):
            return Response(200, strips.strip_png(rest), "image/png")
        if rest.startswith("newspaper/"):
            size = 96
        return Response(200, pictures.picture_for(rest, size, size), "image/png")

    def _news(self, rest):
        news = self.control.news(pages.NEWS) if self.control is not None else pages.NEWS
        if rest == "novedades.json":
            return Response(200, pages.news_list(news), _JSON)
        news_id, _, name = rest.partition("/")
        if (news_id, name) in pages.news_picture_names(news):
            return Response(200, pictures.picture_for("news/" + rest, 48, 36), "image/png")
        raise HttpError(404, "no such news picture")

    _NEW_USERNAME = re.compile(r"\A[A-Za-z0-9_.-]{3,20}\Z")

    def _registration(self, method, query, body):
        """The site's registration: the form, and its post, which makes the account and goes back to the
        app's return address with the new name and password (query parameters "username" and "password",
        as the address's user_properties names them)."""
        if method in ("GET", "HEAD"):
            callback = query.get("callback_url", "")
            callback = callback if callback in pages.REGISTRATION_RETURNS else ""
            return Response(200, pages.registration_page(callback), "text/html; charset=utf-8")
        if method != "POST":
            raise HttpError(405, "method not allowed")
        try:
            fields = dict(urllib.parse.parse_qsl(body.decode("utf-8"), keep_blank_values=True,
                                                 strict_parsing=False))
        except (UnicodeDecodeError, ValueError):
            raise HttpError(400, "the form must be URL-encoded UTF-8")
        callback = fields.get("callback_url", "")
        callback = callback if callback in pages.REGISTRATION_RETURNS else ""
        username, password = fields.get("username", ""), fields.get("password", "")
        error, status = None, 400
        if not self._NEW_USERNAME.match(username):
            error = "El usuario debe tener de 3 a 20 letras o números."
        elif not 1 <= len(password) <= 40:
            error = "Escribe una contraseña de hasta 40 caracteres."
        else:
            try:
                self.store.create_account(username, password)
            except StoreError:
                error, status = "Ese usuario ya existe.", 409
        if error is not None:
            return Response(status, pages.registration_page(callback, error), "text/html; charset=utf-8")
        address = None
        if callback:
            address = "%s?username=%s&password=%s" % (callback, urllib.parse.quote(username, safe=""),
                                                      urllib.parse.quote(password, safe=""))
        return Response(200, pages.registration_done_page(address), "text/html; charset=utf-8")

    def _web(self, path):
        if path == RADIO_PATH:
            # Reached only when the stream is gone (see _radio_stream).
            raise HttpError(404, "the radio stream is gone")
        return Response(200, pages.web_page(path), "text/html; charset=utf-8")

    def _mmo(self, rest, query):
        # A base address configured with a trailing slash gives "//index.html"; both reach the page.
        if rest.lstrip("/") not in ("", "index.html"):
            raise HttpError(404, "not found")
        account = self.store.account_for_token(query.get("accessToken", ""))
        if account is None:
            return Response(200, pages.mmo_login_required_page(), "text/html; charset=utf-8")
        username = self.store.profile(account)["username"]
        return Response(200, pages.mmo_page(query.get("screen", "MMO"), username, query.get("lan", "es")),
                        "text/html; charset=utf-8")
