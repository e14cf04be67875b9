"""Checks the request signature headers the app puts on its service calls."""

import base64
import hashlib
import hmac
import re

SIGNED_METHODS = ("GET", "POST", "PUT", "DELETE")

# The app formats its local wall-clock time with "%d/%02d/%02d %02d:%02d:%02d".
_TIMESTAMP = re.compile(r"\A\d{1,4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\Z")


def expected_signature(secret, method, key_id, timestamp):
    text = "%s %s %s" % (method, key_id, timestamp)
    digest = hmac.new(secret.encode("ascii"), text.encode("ascii"), hashlib.sha256)
    # The app signs the lower-case hex text, not the raw digest bytes.
    return base64.b64encode(digest.hexdigest().lower().encode("ascii")).decode("ascii")


def check(method, headers, key_id, secret):
    """Returns None when the signature headers are valid, else a short reason."""
    if method not in SIGNED_METHODS:
        return "method cannot be signed"
    timestamp = headers.get("X-Timestamp")
    signature = headers.get("X-Signature")
    access_key = headers.get("X-AccessKey")
    if timestamp is None or signature is None or access_key is None:
        return "missing signature headers"
    if not _TIMESTAMP.match(timestamp):
        return "malformed timestamp"
    if not hmac.compare_digest(access_key.encode("utf-8", "replace"), key_id.encode("utf-8")):
        return "unknown access key"
    try:
        wanted = expected_signature(secret, method, key_id, timestamp)
    except (UnicodeEncodeError, ValueError):
        return "malformed signature headers"
    if not hmac.compare_digest(signature.encode("utf-8", "replace"), wanted.encode("ascii")):
        return "bad signature"
    return None
