#!/usr/bin/env python3
"""A local stand-in for the online services: two master servers and the
ladder service over HTTPS, speaking their forms and one-line replies.

    service_standin.py make-certs DIR
        Makes a test authority (ca.pem), a server certificate it signed for
        127.0.0.1 and localhost (server.pem, server.key) and a second,
        unrelated authority (other_ca.pem), with the openssl command line.

    service_standin.py serve --certs DIR --port-file FILE [--record FILE]
                             [--user NAME:PASSWORD:UID ...] [--map NAME ...]
        Serves https://127.0.0.1:<port>/ms1 (the first master server, which
        hands out KQN match ids), /ms2 (the second, KQS ids), /ladder and
        /control on a free port, written to FILE once it listens.  Every
        form is appended to the record file as one line: the path, a blank
        and the form as it came.  Ends with its parent process.

Control (POST to /control): path=P&reply=R queues R as the next reply to P
(empty, an HTML page, "ERR503+7" ...; status=N sends it with that HTTP
status); path=P&list=L queues "OK:" and the list text L scrambled with the
request's SEED; clear=1 empties the queues.  A queued reply is given instead of
the service's own, and the form is still recorded.

Text transform shared with the client (ConvertText): the key is the decimal
digits of (|n| mod 1000000) * 37 + 11; byte i is shifted by key digit
i mod len(key), up to scramble, down to unscramble, modulo 256.
"""

import argparse
import http.server
import os
import secrets
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse


def convert_text(data: bytes, number: int, scramble: bool) -> bytes:
    key = str((abs(number) % 1000000) * 37 + 11)
    sign = 1 if scramble else -1
    return bytes((b + sign * int(key[i % len(key)])) & 0xFF for i, b in enumerate(data))


def code_list(text: str) -> str:
    units = text.encode("utf-16-le")
    values = [str(units[i] | (units[i + 1] << 8)) for i in range(0, len(units), 2)]
    return "(" + ",".join(values) + ")"


def from_code_list(text: str):
    if not (text.startswith("(") and text.endswith(")")):
        return None
    inner = text[1:-1]
    if not inner:
        return ""
    try:
        units = [int(v) for v in inner.split(",")]
        raw = b"".join(u.to_bytes(2, "little") for u in units)
        return raw.decode("utf-16-le")
    except (ValueError, OverflowError, UnicodeDecodeError):
        return None


def make_certs(folder: str) -> None:
    os.makedirs(folder, exist_ok=True)

    def run(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    ca_ext = ["-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Zarnfall Test Authority", *ca_ext)
    run("req", "-x509", *ec, "-keyout", "other_ca.key", "-out", "other_ca.pem", "-days", "2",
        "-subj", "/CN=Zarnfall Other Authority", *ca_ext)
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(folder, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


class Services:
    """The state of the three services; every method returns the reply."""

    def __init__(self, users, maps):
        self.lock = threading.Lock()
        self.users = users          # name -> (password, uid)
        self.maps = maps
        self.games = {"/ms1": {}, "/ms2": {}}   # (ip, port) -> (name, match id)
        self.next_id = {"/ms1": 1000, "/ms2": 5000}
        self.sessions = {}          # sid -> (name, challenge)
        self.queued = {}            # path -> [(status, reply)]

    def take_queued(self, path):
        with self.lock:
            q = self.queued.get(path)
            return q.pop(0) if q else None

    def control(self, form):
        with self.lock:
            if form.get("clear"):
                self.queued.clear()
            status = int(form.get("status", "200") or "200")
            if "path" in form and "reply" in form:
                self.queued.setdefault(form["path"], []).append((status, form["reply"], False))
            if "path" in form and "list" in form:
                self.queued.setdefault(form["path"], []).append((status, form["list"], True))
        return "OK:"

    def master(self, path, form, ip):
        action = form.get("ACTION", "")
        ver = form.get("VER")
        if action == "GETMYIP":
            return "OK:" + ip
        if ver is None:
            return "ERR400"
        if action == "ADDGAME":
            if form.get("PVER") != "124":
                return "ERR402"
            key = (ip, int(form.get("PORT", "27963")))
            with self.lock:
                self.next_id[path] += 1
                self.games[path][key] = (form.get("USER", ""), self.next_id[path])
                return "OK:%s;%d" % ("KQN" if path == "/ms1" else "KQS", self.next_id[path])
        if action == "DELETEGAME":
            key = (ip, int(form.get("PORT", "27963")))
            with self.lock:
                self.games[path].pop(key, None)
            return "OK:"
        if action == "GETLIST":
            seed = int(form.get("SEED", "0"))
            with self.lock:
                games = dict(self.games[path])
            if form.get("GETTYPE") == "IP":
                gid = int(form.get("GID", "0"))
                for (gip, port), (_, mid) in games.items():
                    if mid == gid:
                        text = ("%s:%d" % (gip, port)).encode("latin-1")
                        return "OK:" + convert_text(text, seed, True).decode("latin-1")
                return "ERR400"
            items = []
            for (gip, port), (name, _) in sorted(games.items()):
                items += ["%s:%d" % (gip, port), name.replace(";", " ")]
            text = ";".join(items).encode("latin-1", "replace")
            return "OK:" + convert_text(text, seed, True).decode("latin-1")
        if action == "FINISHGAME":
            return "OK:"
        return "ERR400"

    def ladder(self, form):
        action = form.get("ACTION", "")
        if action == "LINUN":
            name = from_code_list(form.get("UN", ""))
            if form.get("PVER") != "124" or "KQVER" not in form:
                return "ERR402"
            if name is None or name not in self.users:
                return "ERR401"
            sid = secrets.token_hex(8)
            challenge = 100 + secrets.randbelow(900000)
            with self.lock:
                self.sessions[sid] = (name, challenge)
            return "OK:%s;%d;%d" % (sid, challenge, self.users[name][1])
        if action == "LINPW":
            with self.lock:
                session = self.sessions.get(form.get("SID", ""))
            if session is None:
                return "ERR401"
            name, challenge = session
            scrambled = form.get("PWD", "").encode("latin-1", "replace")
            password = from_code_list(convert_text(scrambled, challenge, False).decode("latin-1"))
            if password != self.users[name][0]:
                return "ERR401"
            return "OK:%d;%s;1500;12;3" % (self.users[name][1], name)
        if action == "SGI":
            if not form.get("COUNT") or not form.get("MAPNAME"):
                return "ERR400"
            return "OK:%d" % (70000 + secrets.randbelow(1000))
        if action == "EGWL":
            with self.lock:
                known = form.get("SID", "") in self.sessions
            return "OK:" if known else "ERR400"
        if action == "MAPS":
            return "OK:" + ";".join(self.maps)
        return "ERR400"


def make_handler(services, record):
    record_lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def answer(self, status, text):
            body = text.encode("latin-1", "replace")
            self.send_response(status)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            raw = self.rfile.read(length).decode("latin-1")
            path = self.path
            if record and path != "/control":
                with record_lock, open(record, "a", encoding="latin-1") as f:
                    f.write(path + " " + raw + "\n")
            pairs = urllib.parse.parse_qsl(raw, keep_blank_values=True, encoding="latin-1")
            form = dict(pairs)
            if path == "/control":
                return self.answer(200, services.control(form))
            queued = services.take_queued(path)
            if queued is not None:
                status, text, is_list = queued
                if is_list:
                    scrambled = convert_text(text.encode("latin-1"), int(form.get("SEED", "0")), True)
                    text = "OK:" + scrambled.decode("latin-1")
                return self.answer(status, text)
            ip = self.client_address[0]
            if path in ("/ms1", "/ms2"):
                return self.answer(200, services.master(path, form, ip))
            if path == "/ladder":
                return self.answer(200, services.ladder(form))
            self.answer(404, "<html><body><h1>404 Not Found</h1></body></html>")

    return Handler


def serve(args) -> None:
    users = {}
    for u in args.user:
        name, password, uid = u.split(":")
        users[name] = (password, int(uid))
    services = Services(users, args.map)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(services, args.record))
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(args.certs, "server.pem"), os.path.join(args.certs, "server.key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)

    parent = os.getppid()

    def watch_parent():
        while os.getppid() == parent:
            time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, args.port_file)
    server.serve_forever()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    certs = sub.add_parser("make-certs")
    certs.add_argument("folder")
    run = sub.add_parser("serve")
    run.add_argument("--certs", required=True)
    run.add_argument("--port-file", required=True)
    run.add_argument("--record")
    run.add_argument("--user", action="append", default=[])
    run.add_argument("--map", action="append", default=[])
    args = parser.parse_args()
    if args.command == "make-certs":
        make_certs(args.folder)
    else:
        serve(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
