#!/usr/bin/env python3
"""Stand-in of the online service on loopback, for the desktop runner and the tests.

    python3 service/tarvelo_service.py --port 0 --data DIR [--config settings.json]
                                       [--write-settings FILE] [--no-stdin-watch] [--no-news]

Prints "LISTENING <port>" once it accepts connections, and stops on SIGTERM, SIGINT or when its
standard input reaches end of file (unless --no-stdin-watch).
"""

import argparse
import http.server
import json
import os
import signal
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from standin.control import Control  # noqa: E402
from standin.radio import RadioStation  # noqa: E402
from standin.handler import Router, StandinHandler  # noqa: E402
from standin.store import Store  # noqa: E402

DEFAULT_CONFIG = {
    # The stand-in's own credentials, never the real deployment's.
    "accessKeyId": "AKIDTEST0123456789AB",
    "signingSecret": "c2VjcmV0LXNpZ25pbmcta2V5LWZvci10ZXN0cw==",
    "geoipCountryCode": "AR",
}


class StandinServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    # Hundreds of requests may connect at once (asynchronous senders); the default backlog of 5
    # would drop SYNs and make clients wait a second for the retry.
    request_queue_size = 512


def load_config(path):
    config = dict(DEFAULT_CONFIG)
    if path:
        try:
            with open(path, "r", encoding="utf-8") as handle:
                loaded = json.load(handle)
        except (OSError, ValueError) as error:
            raise SystemExit("tarvelo_service: cannot read --config %s: %s" % (path, error))
        if not isinstance(loaded, dict):
            raise SystemExit("tarvelo_service: --config %s must hold a JSON object" % path)
        for key in DEFAULT_CONFIG:
            if key in loaded:
                if not isinstance(loaded[key], str) or not loaded[key]:
                    raise SystemExit("tarvelo_service: \"%s\" in --config must be a non-empty text" % key)
                config[key] = loaded[key]
        try:
            config["signingSecret"].encode("ascii")
        except UnicodeEncodeError:
            raise SystemExit("tarvelo_service: \"signingSecret\" must be ASCII text")
    return config


def deployment_settings(base, config):
    """Settings pointing the app at this instance; the key names are those the app's settings reader knows."""
    web = base + "/web"
    return {
        "apiBaseUrl": base + "/es/api",
        "apiBaseUrlBr": base + "/br/api",
        "mmoBaseUrl": base + "/mmo",
        "accessKeyId": config["accessKeyId"],
        "signingSecret": config["signingSecret"],
        "cloudBaseUrl": base + "/cloud",
        "webSiteUrl": web + "/sitio",
        "webSiteUrlBr": web + "/sitio-br",
        "newsBaseUrl": base + "/news/",
        "newspaperUrl": base + "/newspaper/",
        "radioStreamUrl": base + "/radio/stream.aac",
        "radioPlayerUrl": base + "/radio/",
        "ebooksStoreUrl": web + "/ebooks",
        "musicChannelUrl": web + "/musica",
        "videoChannelUrl": web + "/videos",
        "videoChannelUrlBr": web + "/videos-br",
        "playlistUrl": web + "/lista1",
        "secondPlaylistUrl": web + "/lista2",
        "cinemaSiteUrl": web + "/cine",
        "rocaflinSiteUrl": web + "/rocaflin",
        "comicSiteUrl": web + "/historieta",
        "blogUrl": web + "/blog",
        "blogUrlBr": web + "/blog-br",
        "devServerEnvironment": base + "/es/api",
        # Made-up placements of the desktop host's house banner.
        "bigBannerPlacementId": "00000000000000b1",
        "mediumBannerPlacementId": "00000000000000a2",
        "smallBannerPlacementId": "00000000000000c3",
        "xSmallBannerPlacementId": "00000000000000d4",
        "devMMOEnvironment": base + "/mmo",
    }


def write_settings(path, settings):
    # Written beside the target and renamed, so a reader never sees half a file.
    temporary = path + ".tmp%d" % os.getpid()
    with open(temporary, "w", encoding="utf-8") as handle:
        json.dump(settings, handle, indent=2)
        handle.write("\n")
    os.replace(temporary, path)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Loopback stand-in of the online service.")
    parser.add_argument("--port", type=int, default=0, help="TCP port on 127.0.0.1 (0 picks a free one)")
    parser.add_argument("--data", required=True, help="directory for the SQLite state")
    parser.add_argument("--config", help="JSON file overriding accessKeyId and signingSecret")
    parser.add_argument("--write-settings", metavar="FILE", help="write deployment settings for this instance")
    parser.add_argument("--no-stdin-watch", action="store_true", help="do not stop when stdin reaches EOF")
    parser.add_argument("--verbose", action="store_true", help="log each request to stderr")
    parser.add_argument("--no-news", action="store_true",
                        help="an empty news list (also after a reset), so no announcement opens over the hub")
    args = parser.parse_args(argv)
    if not 0 <= args.port <= 65535:
        parser.error("--port must be between 0 and 65535")

    config = load_config(args.config)
    store = Store(args.data)
    control = Control(news=not args.no_news)
    server = StandinServer(("127.0.0.1", args.port), StandinHandler)
    port = server.server_address[1]
    base = "http://127.0.0.1:%d" % port
    server.control = control
    server.radio = RadioStation(args.data)
    server.verbose = args.verbose
    server.router = Router(store, config["accessKeyId"], config["signingSecret"], base,
                           config["geoipCountryCode"])
    server.router.control = control
    if args.write_settings:
        write_settings(args.write_settings, deployment_settings(base, config))

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    if not args.no_stdin_watch:
        def watch_stdin():
            # The raw descriptor, not sys.stdin: a daemon thread blocked in a buffered read aborts
            # the interpreter at exit.
            try:
                while os.read(0, 4096):
                    pass
            except (OSError, ValueError):
                pass
            stop.set()
        threading.Thread(target=watch_stdin, daemon=True).start()

    serving = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True)
    serving.start()
    sys.stdout.write("LISTENING %d\n" % port)
    sys.stdout.flush()
    while not stop.wait(0.5):
        pass
    control.release_all()
    server.radio.release()
    server.shutdown()
    server.server_close()
    store.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
