"""The stand-in's state in one SQLite file: accounts, tokens, friends, messages, whitelist,
catalogue, purchases, gem reports and the cloud folders."""

import hashlib
import hmac
import json
import os
import secrets
import sqlite3
import threading
import time

_SCHEMA = """
CREATE TABLE IF NOT EXISTS users (
  account_id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  salt BLOB NOT NULL,
  password_hash BLOB NOT NULL,
  gems INTEGER NOT NULL DEFAULT 0,
  coins INTEGER NOT NULL DEFAULT 0,
  online INTEGER NOT NULL DEFAULT 0,
  world TEXT NOT NULL DEFAULT '',
  cloud_key TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS tokens (
  token TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES users(account_id),
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS friends (
  account_id INTEGER NOT NULL REFERENCES users(account_id),
  friend_account_id INTEGER NOT NULL REFERENCES users(account_id),
  type TEXT NOT NULL DEFAULT 'FRIEND',
  position INTEGER NOT NULL,
  PRIMARY KEY (account_id, friend_account_id)
);
CREATE TABLE IF NOT EXISTS messages (
  id INTEGER PRIMARY KEY,
  recipient_id INTEGER NOT NULL REFERENCES users(account_id),
  sender TEXT NOT NULL,
  subject TEXT NOT NULL,
  message TEXT NOT NULL,
  mark_read INTEGER NOT NULL DEFAULT 0,
  tstamp TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS whitelists (
  region TEXT PRIMARY KEY,
  tree TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS catalog_items (
  id INTEGER PRIMARY KEY,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  image TEXT NOT NULL,
  price INTEGER NOT NULL,
  inventory_type TEXT NOT NULL,
  attributes TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS inventories (
  account_id INTEGER NOT NULL REFERENCES users(account_id),
  item_id INTEGER NOT NULL REFERENCES catalog_items(id),
  quantity INTEGER NOT NULL,
  PRIMARY KEY (account_id, item_id)
);
CREATE TABLE IF NOT EXISTS monetizations (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES users(account_id),
  gems INTEGER NOT NULL,
  coins INTEGER NOT NULL,
  reported INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS cloud_files (
  cloud_key TEXT NOT NULL,
  name TEXT NOT NULL,
  data BLOB NOT NULL,
  last_update INTEGER NOT NULL,
  PRIMARY KEY (cloud_key, name)
);
CREATE TABLE IF NOT EXISTS meta (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
"""

_PBKDF2_ROUNDS = 20000

DEMO_WHITELIST_AR = [
    {"i": 1, "p": "Saludos", "u": False, "d": False, "l": [
        {"i": 12, "p": "Hola [USERNAME]", "u": True, "d": False, "l": []},
        {"i": 3, "p": "¿Cómo estás?", "u": True, "d": False, "l": []},
        {"i": 7, "p": "¡Chau!", "u": True, "d": False, "l": []},
    ]},
    {"i": 2, "p": "Jugar", "u": False, "d": False, "l": [
        {"i": 17, "p": "¿Jugamos en el Mundo Sol?", "u": True, "d": False, "l": []},
        {"i": 300, "p": "¡Qué divertido!", "u": True, "d": False, "l": []},
        {"i": 301, "p": "Frase retirada", "u": True, "d": True, "l": []},
    ]},
]

DEMO_WHITELIST_BR = [
    {"i": 1, "p": "Saudações", "u": False, "d": False, "l": [
        {"i": 12, "p": "Olá [USERNAME]", "u": True, "d": False, "l": []},
        {"i": 3, "p": "Como vai?", "u": True, "d": False, "l": []},
        {"i": 7, "p": "Tchau!", "u": True, "d": False, "l": []},
    ]},
    {"i": 2, "p": "Brincar", "u": False, "d": False, "l": [
        {"i": 17, "p": "Vamos brincar no Mundo Sol?", "u": True, "d": False, "l": []},
        {"i": 300, "p": "Que divertido!", "u": True, "d": False, "l": []},
    ]},
]

# (account id, username, password, gems, coins, online, world)
DEMO_USERS = [
    (1001, "ana", "pw1", 35, 120, True, "Mundo Sol"),
    (2002, "bob", "pw2", 10, 50, False, "Mundo Luna"),
    (3003, "carla", "pw3", 0, 0, True, "Mundo Sol"),
]

DEMO_FRIENDS = [(1001, 2002), (1001, 3003), (2002, 1001), (3003, 1001)]
FRIENDSHIP_ID_BASE = 500

# (id, recipient, sender, subject, message, read, tstamp)
DEMO_MESSAGES = [
    (41, 1001, "", "Hola", "hola", True, "2015-03-06T10:00:00Z"),
    (42, 1001, "bob", "", [3, 17], False, "2015-03-07T18:05:09Z"),
    (43, 2002, "ana", "", [12], False, "2015-03-07T19:00:00Z"),
    # Older ones of ana's: plain text from a friend (longer than a preview), and a keyed message holding a
    # code that no whitelist has.
    (40, 1001, "carla", "", "¿Vienes mañana a la plaza? ¡Sííí, vamos todos juntos a jugar al Mundo Sol!",
     False, "2015-03-05T16:30:00Z"),
    (39, 1001, "bob", "", [12, 9999, 7], True, "2015-03-04T12:00:00Z"),
]

# (id, name, price, inventory type, attributes)
DEMO_CATALOG = [
    (1234, "Gorro", 15, "HOME", "{}"),
    (1235, "Lámpara", 30, "VISUALIZER", "{}"),
    (1236, "Remera", 500, "DEFAULT", "{\"color\":\"rojo\"}"),
]


class StoreError(Exception):
    """A request the state cannot honour; carries the HTTP status to answer with."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message


def _hash_password(password, salt):
    return hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, _PBKDF2_ROUNDS)


class Store:
    def __init__(self, data_dir):
        os.makedirs(data_dir, exist_ok=True)
        self._db = sqlite3.connect(os.path.join(data_dir, "service.sqlite"), check_same_thread=False,
                                   isolation_level=None)
        self._db.execute("PRAGMA foreign_keys = ON")
        self._lock = threading.Lock()
        with self._lock:
            self._db.executescript(_SCHEMA)
            seeded = self._db.execute("SELECT value FROM meta WHERE name = 'seeded'").fetchone()
            if seeded is None:
                self._seed()

    def close(self):
        with self._lock:
            self._db.close()

    # -- seeding -----------------------------------------------------------------------------
    def _seed(self):
        db = self._db
        db.execute("BEGIN")
        for account_id, username, password, gems, coins, online, world in DEMO_USERS:
            salt = secrets.token_bytes(16)
            db.execute("INSERT INTO users VALUES (?,?,?,?,?,?,?,?,?)",
                       (account_id, username, salt, _hash_password(password, salt), gems, coins,
                        1 if online else 0, world, "cf" + secrets.token_hex(16)))
        for position, (account_id, friend_id) in enumerate(DEMO_FRIENDS):
            db.execute("INSERT INTO friends VALUES (?,?,?,?)", (account_id, friend_id, "FRIEND", position))
        for mid, recipient, sender, subject, message, read, tstamp in DEMO_MESSAGES:
            db.execute("INSERT INTO messages VALUES (?,?,?,?,?,?,?)",
                       (mid, recipient, sender, subject, json.dumps(message), 1 if read else 0, tstamp))
        db.execute("INSERT INTO whitelists VALUES ('AR', ?)", (json.dumps(DEMO_WHITELIST_AR),))
        db.execute("INSERT INTO whitelists VALUES ('BR', ?)", (json.dumps(DEMO_WHITELIST_BR),))
        for position, (item_id, name, price, kind, attributes) in enumerate(DEMO_CATALOG):
            db.execute("INSERT INTO catalog_items VALUES (?,?,?,?,?,?,?)",
                       (item_id, position, name, "catalog/%d.%s" % (item_id, "jpg" if item_id == 1235 else "png"),
                        price, kind, attributes))
        db.execute("INSERT INTO meta VALUES ('seeded', '1')")
        db.execute("COMMIT")

    # -- accounts ----------------------------------------------------------------------------
    def login(self, username, password):
        """Returns (token, account id) or None when the credentials do not match."""
        with self._lock:
            row = self._db.execute("SELECT account_id, salt, password_hash FROM users WHERE username = ?",
                                   (username,)).fetchone()
            if row is None:
                # Spend the same work as for a real account, so timing tells nothing.
                _hash_password(password, b"\0" * 16)
                return None
            account_id, salt, stored = row
            if not hmac.compare_digest(_hash_password(password, salt), stored):
                return None
            # Tokens stay valid after a new login: the final sync at logout still uses the old one.
            token = "tok" + secrets.token_hex(16)
            self._db.execute("INSERT INTO tokens VALUES (?,?,?)", (token, account_id, int(time.time())))
            return token, account_id

    def create_account(self, username, password):
        """A new account with no gems, coins or friends, in the first world (the service always names
        one); its id. StoreError 409 when the name is taken."""
        salt = secrets.token_bytes(16)
        digest = _hash_password(password, salt)
        with self._lock:
            try:
                cursor = self._db.execute(
                    "INSERT INTO users (username, salt, password_hash, world, cloud_key) VALUES (?,?,?,?,?)",
                    (username, salt, digest, DEMO_USERS[0][6], "cf" + secrets.token_hex(16)))
            except sqlite3.IntegrityError:
                raise StoreError(409, "that name is taken")
            return cursor.lastrowid

    def account_for_token(self, token):
        if not token:
            return None
        with self._lock:
            row = self._db.execute("SELECT account_id FROM tokens WHERE token = ?", (token,)).fetchone()
        return row[0] if row else None

    def profile(self, account_id):
        with self._lock:
            return self._profile_locked(account_id)

    def _profile_locked(self, account_id):
        row = self._db.execute(
            "SELECT username, gems, coins, online, world, cloud_key FROM users WHERE account_id = ?",
            (account_id,)).fetchone()
        if row is None:
            raise StoreError(404, "unknown account")
        username, gems, coins, online, world, cloud_key = row
        return {"account_id": account_id, "username": username, "gems": gems, "coins": coins,
                "online": bool(online), "world": world, "cloud_key": cloud_key}

    def friends(self, account_id):
        with self._lock:
            rows = self._db.execute(
                "SELECT u.account_id, u.username, f.type, u.online, u.world, f.rowid FROM friends f "
                "JOIN users u ON u.account_id = f.friend_account_id "
                "WHERE f.account_id = ? ORDER BY f.position", (account_id,)).fetchall()
        # Each friendship has its own id on the service (the seeded ones are 501, 502, ...).
        return [{"account_id": r[0], "username": r[1], "type": r[2], "online": bool(r[3]), "world": r[4],
                 "friendship_id": FRIENDSHIP_ID_BASE + r[5]} for r in rows]

    def cloud_key(self, account_id):
        return self.profile(account_id)["cloud_key"]

    def cloud_key_exists(self, key):
        with self._lock:
            return self._db.execute("SELECT 1 FROM users WHERE cloud_key = ?", (key,)).fetchone() is not None

    # -- messages ----------------------------------------------------------------------------
    def newest_messages(self, account_id, count, offset):
        with self._lock:
            rows = self._db.execute(
                "SELECT id, subject, message, sender, mark_read, tstamp FROM messages "
                "WHERE recipient_id = ? ORDER BY id DESC LIMIT ? OFFSET ?",
                (account_id, count, offset)).fetchall()
        return [{"id": r[0], "subject": r[1], "message": json.loads(r[2]), "sender": r[3],
                 "markRead": bool(r[4]), "tstamp": r[5]} for r in rows]

    def mark_read(self, account_id, message_id):
        with self._lock:
            cursor = self._db.execute("UPDATE messages SET mark_read = 1 WHERE id = ? AND recipient_id = ?",
                                      (message_id, account_id))
            if cursor.rowcount == 0:
                raise StoreError(404, "unknown message")

    def send_message(self, account_id, recipient, subject, codes):
        with self._lock:
            sender = self._profile_locked(account_id)["username"]
            row = self._db.execute("SELECT account_id FROM users WHERE username = ?", (recipient,)).fetchone()
            if row is None:
                raise StoreError(404, "unknown recipient")
            stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())
            cursor = self._db.execute(
                "INSERT INTO messages (recipient_id, sender, subject, message, mark_read, tstamp) "
                "VALUES (?,?,?,?,0,?)", (row[0], sender, subject, json.dumps(codes), stamp))
            return cursor.lastrowid

    def whitelist(self, region):
        with self._lock:
            row = self._db.execute("SELECT tree FROM whitelists WHERE region = ?", (region,)).fetchone()
        if row is None:
            raise StoreError(404, "unknown region")
        return json.loads(row[0])

    def phrase_codes(self, region):
        codes = set()
        stack = list(self.whitelist(region))
        while stack:
            entry = stack.pop()
            if entry.get("u") and not entry.get("d"):
                codes.add(entry["i"])
            stack.extend(entry.get("l", []))
        return codes

    # -- catalogue and gems ------------------------------------------------------------------
    def catalog(self):
        with self._lock:
            rows = self._db.execute("SELECT id, name, image, price, inventory_type, attributes "
                                    "FROM catalog_items ORDER BY position").fetchall()
        return [{"id": r[0], "name": r[1], "image": r[2], "price": r[3], "inventoryType": r[4],
                 "attributes": r[5]} for r in rows]

    def buy(self, account_id, item_id):
        """Takes the price from the account's gems; returns the balance afterwards."""
        with self._lock:
            item = self._db.execute("SELECT price FROM catalog_items WHERE id = ?", (item_id,)).fetchone()
            if item is None:
                raise StoreError(404, "unknown item")
            price = item[0]
            self._db.execute("BEGIN IMMEDIATE")
            try:
                gems, coins = self._db.execute("SELECT gems, coins FROM users WHERE account_id = ?",
                                               (account_id,)).fetchone()
                if gems < price:
                    raise StoreError(409, "insufficient gems")
                self._db.execute("UPDATE users SET gems = gems - ? WHERE account_id = ?", (price, account_id))
                self._db.execute(
                    "INSERT INTO inventories VALUES (?,?,1) ON CONFLICT(account_id, item_id) "
                    "DO UPDATE SET quantity = quantity + 1", (account_id, item_id))
                self._db.execute("COMMIT")
            except BaseException:
                self._db.execute("ROLLBACK")
                raise
            return {"coins": coins, "gems": gems - price}

    def set_gems(self, account_id, gems):
        """Sets an account's confirmed gem balance (tests); False for an unknown account."""
        with self._lock:
            changed = self._db.execute("UPDATE users SET gems = ? WHERE account_id = ?", (gems, account_id)).rowcount
        return changed == 1

    def inventory(self, account_id):
        with self._lock:
            rows = self._db.execute("SELECT item_id, quantity FROM inventories WHERE account_id = ? "
                                    "ORDER BY item_id", (account_id,)).fetchall()
        return [{"itemId": r[0], "quantity": r[1]} for r in rows]

    def report_monetization(self, account_id, gems, coins):
        """Applies a reported change of gems and coins; a balance never drops below zero."""
        with self._lock:
            self._db.execute("BEGIN IMMEDIATE")
            try:
                self._db.execute("INSERT INTO monetizations (account_id, gems, coins, reported) VALUES (?,?,?,?)",
                                 (account_id, gems, coins, int(time.time())))
                self._db.execute("UPDATE users SET gems = MAX(0, gems + ?), coins = MAX(0, coins + ?) "
                                 "WHERE account_id = ?", (gems, coins, account_id))
                row = self._db.execute("SELECT coins, gems FROM users WHERE account_id = ?",
                                       (account_id,)).fetchone()
                self._db.execute("COMMIT")
            except BaseException:
                self._db.execute("ROLLBACK")
                raise
        return {"coins": row[0], "gems": row[1]}

    # -- cloud folders -----------------------------------------------------------------------
    def cloud_list(self, key):
        with self._lock:
            rows = self._db.execute("SELECT name, last_update FROM cloud_files WHERE cloud_key = ? "
                                    "ORDER BY name", (key,)).fetchall()
        return [[r[0], r[1]] for r in rows]

    def cloud_get(self, key, name):
        with self._lock:
            row = self._db.execute("SELECT data FROM cloud_files WHERE cloud_key = ? AND name = ?",
                                   (key, name)).fetchone()
        return None if row is None else bytes(row[0])

    def cloud_put(self, key, name, data):
        """Stores a file and returns its new last-update time (milliseconds, strictly increasing)."""
        with self._lock:
            self._db.execute("BEGIN IMMEDIATE")
            try:
                latest = self._db.execute("SELECT MAX(last_update) FROM cloud_files").fetchone()[0] or 0
                stamp = max(int(time.time() * 1000), latest + 1)
                self._db.execute(
                    "INSERT INTO cloud_files VALUES (?,?,?,?) ON CONFLICT(cloud_key, name) "
                    "DO UPDATE SET data = excluded.data, last_update = excluded.last_update",
                    (key, name, sqlite3.Binary(data), stamp))
                self._db.execute("COMMIT")
            except BaseException:
                self._db.execute("ROLLBACK")
                raise
        return stamp

    def cloud_delete(self, key, name):
        with self._lock:
            cursor = self._db.execute("DELETE FROM cloud_files WHERE cloud_key = ? AND name = ?", (key, name))
        return cursor.rowcount > 0
