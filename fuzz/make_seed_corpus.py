#!/usr/bin/env python3
"""Writes the answer-reader fuzzer's seed corpus from the stand-in game server's answers.

Each seed is one byte naming the request kind followed by one answer body, as the fuzzer
reads its input. Run from anywhere; it replaces fuzz/corpus/answer_reader/ (make_large_seeds.py
then adds the seed of a large friend list again).
"""

import contextlib
import json
import os
import shutil
import ssl
import subprocess
import sys
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SERVER = os.path.join(ROOT, "tools", "stand_in_server", "server.py")
CORPUS = os.path.join(HERE, "corpus", "answer_reader")
API_USER = "velto_plimbo"
API_PASS = "seedpass"
CROSS_GAME_API_USER = "wzrru_slubvuglncn"
CROSS_GAME_API_PASS = "seedCgn1"
# The cross-game network's answers come after the game server's kinds.
CROSS_GAME_OPERATIONS = [
    (18, "getCrossGame", [("device", "android"), ("lang", "jp"), ("gameId", "N978")]),
    (19, "clickCrossGameBtn", [("lang", "en"), ("currentGameId", "N978"), ("clickGameId", "G001"), ("type", "1"),
                               ("device", "android"), ("udid", "seed-device")]),
]

# kind, path, fields after api_user and api_pass
OPERATIONS = [
    (0, "/resumeGame", [("device", "android"), ("userId", "10001"), ("lang", "en"), ("versionNum", "1.97")]),
    (1, "/gameLogin", [("device", "android"), ("local_time", "2024-05-01 09:30:05"), ("udid", "seed-device"),
                       ("lang", "en"), ("versionNum", "1.97")]),
    (2, "/likeAndRate", [("device", "android"), ("userId", "10001"), ("isLike", "1"), ("lang", "en")]),
    (3, "/getFbFriendList", [("device", "android"), ("userId", "10001"), ("lang", "en")]),
    (4, "/getWorldRank", [("device", "android"), ("userId", "10001"), ("lang", "en")]),
    (5, "/getInviteFriendList", [("device", "android"), ("userId", "10001"), ("lang", "en")]),
    (6, "/playGame", [("device", "android"), ("userId", "10001"), ("heart", "4"), ("cgdList", "{4:1}"),
                      ("lang", "en")]),
    (7, "/uploadScore", [("device", "android"), ("userId", "10001"), ("score", "100"), ("exp", "10"),
                         ("level", "1"), ("gem", "20"), ("gold", "1000"), ("heart", "4"), ("lang", "en")]),
    (8, "/getMessage", [("device", "android"), ("userId", "10001"), ("lang", "en")]),
    (9, "/requestHeart", [("device", "android"), ("userId", "10001"), ("receiverId", "20001"), ("lang", "en")]),
    (10, "/giveHeart", [("device", "android"), ("userId", "10001"), ("receiverId", "20002"), ("lang", "en")]),
    (11, "/readMessage", [("device", "android"), ("userId", "10001"), ("msgType", "1"), ("msgId", "1"),
                          ("bonusId", "0"), ("heart", "5"), ("gem", "20"), ("gold", "1000"), ("lang", "en")]),
    (12, "/getPurchaseItemList", [("userId", "10001"), ("device", "android"), ("lang", "en")]),
    (13, "/buyPurchaseItem", [("device", "android"), ("userId", "10001"), ("purchaseId", "1"), ("gem", "30"),
                              ("gold", "1000"), ("lang", "en")]),
    (14, "/buyHeart", [("device", "android"), ("userId", "10001"), ("heart", "9"), ("gem", "15"), ("lang", "en")]),
    (15, "/getCgdItemList", [("device", "android"), ("userId", "10001"), ("lang", "en")]),
    (16, "/buyCgdItem", [("device", "android"), ("userId", "10001"), ("cgdId", "3"), ("cgdQuantity", "1"),
                         ("gem", "10"), ("gold", "1000"), ("lang", "en")]),
    (17, "/getRequestHeartList", [("device", "android"), ("userId", "10001"), ("lang", "en")]),
]


def post(base, context, path, body):
    request = urllib.request.Request(base + path, data=body, method="POST")
    request.add_header("Content-Type", "application/x-www-form-urlencoded")
    with urllib.request.urlopen(request, context=context, timeout=20) as answer:
        return answer.read()


def game_server_answer(base, context, path, fields):
    form = urllib.parse.urlencode([("api_user", API_USER), ("api_pass", API_PASS)] + fields,
                                  quote_via=urllib.parse.quote)
    return post(base, context, path, form.encode("ascii"))


@contextlib.contextmanager
def stand_in_server(*options):
    """The stand-in server on a free port, with `options`: yields its base URL and a TLS context."""
    environment = dict(os.environ, STAND_IN_API_PASS=API_PASS, STAND_IN_CGN_API_PASS=CROSS_GAME_API_PASS)
    server = subprocess.Popen([sys.executable, SERVER, "--port", "0"] + list(options),
                              stdout=subprocess.PIPE, env=environment, text=True)
    try:
        ready = server.stdout.readline().split()
        port = int(ready[1].split("=")[1])
        yield "https://localhost:%d" % port, ssl.create_default_context(cafile=ready[2].split("=", 1)[1])
    finally:
        server.terminate()
        server.wait(timeout=10)


def main():
    with stand_in_server("--friends", "3", "--invitees", "2") as (base, context):
        shutil.rmtree(CORPUS, ignore_errors=True)
        os.makedirs(CORPUS)
        # The login first: it makes the player the other operations name.
        for kind, path, fields in sorted(OPERATIONS, key=lambda op: op[0] != 1):
            answer = game_server_answer(base, context, path, fields)
            with open(os.path.join(CORPUS, "%02d%s" % (kind, path.replace("/", "-"))), "wb") as seed:
                seed.write(bytes([kind]) + answer)
        for kind, action, fields in CROSS_GAME_OPERATIONS:
            form = urllib.parse.urlencode([("api_user", CROSS_GAME_API_USER), ("api_pass", CROSS_GAME_API_PASS),
                                           ("action", action)] + fields, quote_via=urllib.parse.quote)
            answer = post(base, context, "/request.do", form.encode("ascii"))
            with open(os.path.join(CORPUS, "%02d-%s" % (kind, action)), "wb") as seed:
                seed.write(bytes([kind]) + answer)
        refusal = json.dumps({"status": 3, "message": "refused"}).encode("utf-8")
        for kind in (0, 1, 2, 3, 4, 18):
            with open(os.path.join(CORPUS, "%02d-refused" % kind), "wb") as seed:
                seed.write(bytes([kind]) + refusal)


if __name__ == "__main__":
    main()
