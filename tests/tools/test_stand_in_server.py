#!/usr/bin/env python3
"""Self-test of the stand-in game server: TLS, the game, faults, the log, pictures."""

import http.client
import json
import os
import queue
import re
import shutil
import socket
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "tools", "stand_in_server", "server.py")
API_USER = "velto_plimbo"
API_PASS = "t3stPass"
START_SECONDS = 30
REQUEST_SECONDS = 15

INT, STR, NUM = "int", "str", "num"


def type_of(value):
    if isinstance(value, bool):
        return "bool"
    if isinstance(value, int):
        return INT
    if isinstance(value, float):
        return NUM
    if isinstance(value, str):
        return STR
    return type(value).__name__


class RunningServer:
    def __init__(self, *extra):
        self.cert_dir = tempfile.mkdtemp(prefix="stand-in-test-")
        self.process = subprocess.Popen(
            [sys.executable, SERVER, "--port", "0", "--cert-dir", self.cert_dir,
             "--api-user", API_USER, "--api-pass", API_PASS] + list(extra),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
        lines = queue.Queue()
        threading.Thread(target=lambda: lines.put(self.process.stdout.readline()), daemon=True).start()
        try:
            line = lines.get(timeout=START_SECONDS)
        except queue.Empty:
            self.stop()
            raise RuntimeError("the server printed no READY line in %d s" % START_SECONDS)
        match = re.fullmatch(r"READY port=(\d+) ca=(\S+)\n", line)
        if not match:
            self.stop()
            raise RuntimeError("unexpected first line %r; stderr: %s" % (line, self.process.stderr.read()))
        self.port = int(match.group(1))
        self.ca = match.group(2)
        self.context = ssl.create_default_context(cafile=self.ca)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for stream in (self.process.stdout, self.process.stderr):
            stream.close()
        shutil.rmtree(self.cert_dir, ignore_errors=True)

    def request(self, method, path, body=b"", host="localhost"):
        """(HTTP status, body bytes)."""
        connection = http.client.HTTPSConnection(host, self.port, context=self.context,
                                                 timeout=REQUEST_SECONDS)
        try:
            headers = {"Content-Type": "application/x-www-form-urlencoded"} if method == "POST" else {}
            connection.request(method, path, body=body, headers=headers)
            response = connection.getresponse()
            return response.status, response.read()
        finally:
            connection.close()

    def post_form(self, path, pairs, api_user=API_USER, api_pass=API_PASS):
        form = [("api_user", api_user), ("api_pass", api_pass)] + list(pairs)
        return self.request("POST", path, urllib.parse.urlencode(form, quote_via=urllib.parse.quote).encode())

    def game(self, path, *pairs, **credentials):
        status, body = self.post_form(path, pairs, **credentials)
        assert status == 200, (path, status, body)
        return json.loads(body.decode("utf-8"))

    def control(self, op, **fields):
        fields["op"] = op
        status, body = self.request("POST", "/__control", json.dumps(fields).encode())
        reply = json.loads(body.decode("utf-8"))
        assert status == 200 and reply["ok"], reply
        return reply


LOGIN_INFO_TYPES = {
    "exp": INT, "systemTime": STR, "countdown": STR, "timeInterval": INT, "level": INT,
    "heart": INT, "userId": STR, "score": INT, "version": STR, "popup": INT,
    "highScore": INT, "gold": INT, "gem": INT,
}
RESUME_INFO_TYPES = {
    "countdown": STR, "systemTime": STR, "timeInterval": INT, "heart": INT,
    "version": STR, "popup": INT, "leaveDate": STR,
}
BONUS_TYPES = {"dailyId": STR, "gold": INT, "gem": INT, "cgdId": STR}
FRIEND_TYPES = {
    "userId": STR, "id": STR, "name": STR, "friendPicture": STR, "score": INT,
    "highScore": INT, "level": INT, "rank": INT, "msgStatus": INT,
}
INVITE_TYPES = {key: kind for key, kind in FRIEND_TYPES.items() if key != "userId"}
MESSAGE_TYPES = {
    "msgType": INT, "msgId": STR, "senderId": STR, "senderName": STR, "senderImage": STR,
    "bonusId": STR, "heart": INT, "gem": INT, "gold": INT, "cgdId": STR,
    "bonusNameEn": STR, "msgDate": STR, "msgEn": STR,
}
PACK_TYPES = {
    "purchaseId": STR, "gold": INT, "gem": INT, "inAppPurchaseId": STR, "price": STR,
    "fileName": STR, "nameEn": STR, "nameTc": STR, "purchaseStatus": INT,
}
ITEM_TYPES = {
    "cgdId": STR, "gold": INT, "gem": INT, "price": (INT, NUM), "fileName": STR,
    "nameEn": STR, "descriptionEn": STR, "cgdStatus": INT, "quantity": INT,
}
SIMPLE_TYPES = {"status": INT, "message": STR}


class ServerTestCase(unittest.TestCase):
    server = None

    @classmethod
    def setUpClass(cls):
        cls.server = RunningServer("--friends", "3")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.server.control("reset", friends=3, invitees=2)

    def assertShape(self, record, types, where):
        self.assertEqual(list(record), list(types), where)
        for key, kind in types.items():
            allowed = kind if isinstance(kind, tuple) else (kind,)
            self.assertIn(type_of(record[key]), allowed, "%s: %s" % (where, key))

    def login(self, udid="device-1", *extra):
        return self.server.game("/gameLogin", ("device", "android"),
                                ("local_time", "2024-05-01 09:31:05"), ("udid", udid),
                                ("lang", "en"), ("versionNum", "1.97"), *extra)

    def user(self, answer):
        return answer["userInfo"]["userId"]

    def call(self, path, user_id, *pairs):
        return self.server.game(path, ("device", "android"), ("userId", user_id), *pairs,
                                ("lang", "en"))


class TlsTest(ServerTestCase):
    def handshake(self, context, server_hostname):
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=REQUEST_SECONDS) as raw:
            with context.wrap_socket(raw, server_hostname=server_hostname) as tls:
                return tls.getpeercert()

    def test_generated_ca_verifies_both_names(self):
        for name in ("localhost", "127.0.0.1"):
            with self.subTest(name=name):
                certificate = self.handshake(self.server.context, name)
                self.assertIn(("DNS", "localhost"), certificate["subjectAltName"])
                self.assertIn(("IP Address", "127.0.0.1"), certificate["subjectAltName"])
        self.assertEqual(self.server.ca, os.path.join(self.server.cert_dir, "ca.pem"))

    def test_unknown_ca_and_wrong_host_name_are_refused(self):
        system_roots = ssl.create_default_context()
        cases = [(system_roots, "localhost"), (self.server.context, "wrong.example")]
        for context, name in cases:
            with self.subTest(name=name):
                with self.assertRaises(ssl.SSLCertVerificationError):
                    self.handshake(context, name)

    def test_certificate_for_other_hosts_fails_host_check(self):
        other = RunningServer("--cert-hosts", "game.example")
        try:
            with self.assertRaises(ssl.SSLCertVerificationError):
                other.request("GET", "/pictures/small.png")
        finally:
            other.stop()


class LoginTest(ServerTestCase):
    def test_first_login_creates_player_with_daily_bonus(self):
        self.server.control("config", now="2024-05-01 09:30:05")
        answer = self.login()
        self.assertEqual(list(answer), ["status", "message", "userInfo", "dialyBonus"])
        self.assertEqual(answer["status"], 1)
        self.assertShape(answer["userInfo"], LOGIN_INFO_TYPES, "userInfo")
        self.assertShape(answer["dialyBonus"], BONUS_TYPES, "dialyBonus")
        info = answer["userInfo"]
        self.assertEqual(info["systemTime"], "2024-05-01 09:30:05")
        self.assertEqual(info["timeInterval"], 60)
        # Wednesday 09:30:05 to Monday 00:00 is 4 days 14 h 29 min 55 s.
        self.assertEqual(info["countdown"], str(4 * 1440 + 14 * 60 + 30))
        self.assertEqual(info["version"], "1.97")
        self.assertEqual(answer["dialyBonus"], {"dailyId": "1", "gold": 100, "gem": 0, "cgdId": "0"})
        self.assertEqual((info["heart"], info["gold"], info["gem"], info["level"]), (5, 1100, 20, 1))

    def test_login_finds_player_by_device_or_token(self):
        first = self.login("device-1")
        again = self.login("device-1")
        other = self.login("device-2")
        social = self.login("device-1", ("accessToken", "token A"), ("expiredDate", "2030-01-01"))
        social_again = self.login("device-3", ("accessToken", "token A"), ("expiredDate", "2030-01-01"))
        self.assertEqual(self.user(again), self.user(first))
        self.assertEqual(again["dialyBonus"]["dailyId"], "0")
        self.assertEqual(again["userInfo"]["gold"], first["userInfo"]["gold"])
        self.assertEqual(len({self.user(first), self.user(other), self.user(social)}), 3)
        self.assertEqual(self.user(social_again), self.user(social))

    def test_daily_bonus_follows_the_calendar(self):
        self.server.control("config", now="2024-05-01 10:00:00")
        user_id = self.user(self.login())
        self.server.control("config", now="2024-05-02 10:00:00")
        second_day = self.call("/resumeGame", user_id, ("versionNum", "1.97"))
        self.server.control("set_player", userId=user_id, next_bonus_day=4)
        fourth_day = self.login()
        self.assertEqual(second_day["dialyBonus"]["dailyId"], "2")
        self.assertEqual(fourth_day["dialyBonus"], {"dailyId": "4", "gold": 0, "gem": 0, "cgdId": "7"})
        items = self.call("/getCgdItemList", user_id)["cgdItemList"]
        self.assertEqual(next(i["quantity"] for i in items if i["cgdId"] == "7"), 1)

    def test_wrong_credentials_are_refused_everywhere(self):
        user_id = self.user(self.login())
        cases = [("/gameLogin", API_USER, "wrong"), ("/getFbFriendList", "someone", API_PASS),
                 ("/buyHeart", "", ""), ("/resumeGame", API_USER, API_PASS.lower())]
        for path, api_user, api_pass in cases:
            with self.subTest(path=path):
                answer = self.server.game(path, ("userId", user_id), ("udid", "device-1"),
                                          ("heart", "9"), ("gem", "0"),
                                          api_user=api_user, api_pass=api_pass)
                self.assertEqual(list(answer), ["status", "message"])
                self.assertEqual(answer["status"], 2)
        self.assertEqual(self.call("/getMessage", user_id)["status"], 1)
        self.assertEqual(self.server.control("state", userId=user_id)["player"]["heart"], 5)

    def test_resume_answer(self):
        self.assertEqual(self.call("/resumeGame", "", ("versionNum", "1.97"))["status"], 4)
        user_id = self.user(self.login())
        self.server.control("config", latest_version="2.00", popup=1)
        answer = self.call("/resumeGame", user_id, ("versionNum", "1.97"))
        self.assertEqual(list(answer), ["status", "message", "userInfo", "dialyBonus"])
        self.assertShape(answer["userInfo"], RESUME_INFO_TYPES, "userInfo")
        self.assertShape(answer["dialyBonus"], BONUS_TYPES, "dialyBonus")
        self.assertEqual((answer["userInfo"]["version"], answer["userInfo"]["popup"]), ("2.00", 1))


class ListTest(ServerTestCase):
    def test_friend_list_holds_player_friends_system_and_messages(self):
        user_id = self.user(self.login())
        answer = self.call("/getFbFriendList", user_id)
        self.assertEqual(list(answer), ["status", "message", "fbFriendList", "system", "responseMsgList"])
        friends = answer["fbFriendList"]
        self.assertEqual(len(friends), 4)
        for record in friends:
            self.assertShape(record, FRIEND_TYPES, "friend")
        self.assertEqual((friends[0]["userId"], friends[0]["msgStatus"]), (user_id, 1))
        self.assertEqual(sorted(record["rank"] for record in friends), [1, 2, 3, 4])
        self.assertShape(answer["system"], {"systemTime": STR, "countdown": STR}, "system")
        self.assertEqual([m["msgType"] for m in answer["responseMsgList"]], [1, 0, 2, 3])
        for message in answer["responseMsgList"]:
            self.assertShape(message, MESSAGE_TYPES, "message")
        pictures = [r["friendPicture"] for r in friends if r["friendPicture"]]
        self.assertTrue(pictures)
        for url in pictures:
            self.assertRegex(url, r"^https://localhost:%d/pictures/avatar-\d+\.(png|jpg)$" % self.server.port)

    def test_lonely_player_has_only_own_row_and_no_friend_messages(self):
        self.server.control("reset", friends=0, invitees=0)
        user_id = self.user(self.login())
        answer = self.call("/getFbFriendList", user_id)
        self.assertEqual([r["userId"] for r in answer["fbFriendList"]], [user_id])
        self.assertEqual([m["msgType"] for m in answer["responseMsgList"]], [2, 3])
        self.assertEqual(self.call("/getInviteFriendList", user_id)["fbFriendList"], [])

    def test_other_lists_have_their_records(self):
        user_id = self.user(self.login())
        cases = [
            ("/getWorldRank", "fbFriendList", FRIEND_TYPES, 4),
            ("/getInviteFriendList", "fbFriendList", INVITE_TYPES, 2),
            ("/getRequestHeartList", "fbFriendList", FRIEND_TYPES, 3),
            ("/getMessage", "responseMsgList", MESSAGE_TYPES, 4),
            ("/getPurchaseItemList", "purchaseItemList", PACK_TYPES, 5),
            ("/getCgdItemList", "cgdItemList", ITEM_TYPES, 6),
        ]
        for path, key, types, count in cases:
            with self.subTest(path=path):
                answer = self.call(path, user_id)
                self.assertEqual(list(answer), ["status", "message", key])
                self.assertEqual(len(answer[key]), count)
                for record in answer[key]:
                    self.assertShape(record, types, path)
        items = self.call("/getCgdItemList", user_id)["cgdItemList"]
        self.assertEqual(items[3]["cgdId"], "7")
        packs = self.call("/getPurchaseItemList", user_id)["purchaseItemList"]
        self.assertTrue(any(p["gem"] > 0 and p["gold"] == 0 for p in packs))
        self.assertTrue(any(p["gold"] > 0 and p["gem"] == 0 for p in packs))

    def test_uploaded_score_is_the_weekly_best_in_the_rankings(self):
        user_id = self.user(self.login())
        for score in ("90000", "100"):
            answer = self.call("/uploadScore", user_id, ("score", score), ("exp", "40"), ("level", "2"),
                               ("gem", "22"), ("gold", "1300"), ("heart", "4"))
            self.assertEqual(answer, {"status": 1, "message": ""})
        world = self.call("/getWorldRank", user_id)["fbFriendList"]
        self.assertEqual((world[0]["userId"], world[0]["score"], world[0]["rank"]), (user_id, 90000, 1))
        info = self.login()["userInfo"]
        self.assertEqual((info["score"], info["highScore"], info["exp"], info["level"], info["gem"],
                          info["gold"], info["heart"]), (90000, 90000, 40, 2, 22, 1300, 4))

    def test_friend_count_scales_for_benchmarks(self):
        self.server.control("reset", friends=5000)
        user_id = self.user(self.login())
        answer = self.call("/getFbFriendList", user_id)
        self.assertEqual(len(answer["fbFriendList"]), 5001)
        self.assertEqual(len(self.call("/getWorldRank", user_id)["fbFriendList"]), 101)


class EconomyTest(ServerTestCase):
    def test_buying_and_playing_change_items_and_totals(self):
        user_id = self.user(self.login())
        steps = [
            ("/buyCgdItem", [("cgdId", "7"), ("cgdQuantity", "2"), ("gem", "20"), ("gold", "500")]),
            ("/buyCgdItem", [("cgdId", "3"), ("cgdQuantity", "1"), ("gem", "15"), ("gold", "500")]),
            ("/playGame", [("heart", "4"), ("cgdList", "{7:1,4:0}")]),
            ("/buyHeart", [("heart", "9"), ("gem", "10")]),
            ("/buyPurchaseItem", [("purchaseId", "2"), ("gem", "65"), ("gold", "500")]),
        ]
        for path, pairs in steps:
            with self.subTest(path=path):
                answer = self.call(path, user_id, *pairs)
                self.assertShape(answer, SIMPLE_TYPES, path)
                self.assertEqual(answer["status"], 1, answer)
        player = self.server.control("state", userId=user_id)["player"]
        self.assertEqual(player["items"], {"3": 1, "4": 0, "7": 1})
        self.assertEqual(len(player["purchases"]), 1)
        info = self.login()["userInfo"]
        self.assertEqual((info["heart"], info["gem"], info["gold"]), (9, 65, 500))

    def test_refusals_change_nothing(self):
        user_id = self.user(self.login())
        cases = [
            ("/buyCgdItem", user_id, [("cgdId", "12"), ("cgdQuantity", "1"), ("gem", "0"), ("gold", "0")], 5),
            ("/buyCgdItem", user_id, [("cgdId", "7"), ("cgdQuantity", "1"), ("gem", "-5"), ("gold", "0")], 3),
            ("/buyHeart", user_id, [("heart", "ten"), ("gem", "0")], 3),
            ("/buyHeart", user_id, [("heart", "2147483648"), ("gem", "0")], 3),
            ("/playGame", user_id, [("heart", "4"), ("cgdList", "7:1")], 3),
            ("/buyPurchaseItem", user_id, [("purchaseId", "99"), ("gem", "0"), ("gold", "0")], 5),
            ("/likeAndRate", user_id, [("isLike", "2")], 3),
            ("/readMessage", user_id, [("msgType", "1"), ("msgId", "999"), ("bonusId", "0"),
                                       ("heart", "6"), ("gem", "20"), ("gold", "1100")], 5),
            ("/buyHeart", "99999", [("heart", "9"), ("gem", "0")], 4),
        ]
        before = self.server.control("state", userId=user_id)["player"]
        for path, who, pairs, status in cases:
            with self.subTest(path=path, pairs=pairs):
                answer = self.call(path, who, *pairs)
                self.assertShape(answer, SIMPLE_TYPES, path)
                self.assertEqual(answer["status"], status)
        after = self.server.control("state", userId=user_id)["player"]
        self.assertEqual(after, before)

    def test_hearts_between_friends_travel_as_messages(self):
        user_id = self.user(self.login())
        friends = self.call("/getFbFriendList", user_id)["fbFriendList"]
        friend_id = friends[1]["userId"]
        self.assertEqual(self.call("/giveHeart", user_id, ("receiverId", friend_id))["status"], 1)
        self.assertEqual(self.call("/giveHeart", user_id, ("receiverId", friend_id))["status"], 7)
        self.assertEqual(self.call("/giveHeart", user_id, ("receiverId", user_id))["status"], 6)
        self.assertEqual(self.call("/requestHeart", user_id, ("receiverId", friend_id))["status"], 1)
        inbox = self.call("/getMessage", friend_id)["responseMsgList"]
        self.assertEqual([(m["msgType"], m["senderId"], m["heart"]) for m in inbox],
                         [(1, user_id, 1), (0, user_id, -1)])
        after = {r["userId"]: r["msgStatus"] for r in self.call("/getFbFriendList", user_id)["fbFriendList"]}
        self.assertEqual(after[friend_id], 1)
        asked = {r["userId"]: r["msgStatus"] for r in self.call("/getRequestHeartList", user_id)["fbFriendList"]}
        self.assertEqual(asked[friend_id], 1)

    def test_reading_a_message_removes_it_and_answers_a_request(self):
        user_id = self.user(self.login())
        inbox = self.call("/getMessage", user_id)["responseMsgList"]
        request = next(m for m in inbox if m["msgType"] == 0)
        answer = self.call("/readMessage", user_id, ("msgType", "0"), ("msgId", request["msgId"]),
                           ("bonusId", request["bonusId"]), ("heart", "5"), ("gem", "20"), ("gold", "1100"))
        self.assertEqual(answer["status"], 1)
        self.assertTrue(answer["message"])
        remaining = [m["msgId"] for m in self.call("/getMessage", user_id)["responseMsgList"]]
        self.assertNotIn(request["msgId"], remaining)
        self.assertEqual(len(remaining), len(inbox) - 1)
        asker_inbox = self.call("/getMessage", request["senderId"])["responseMsgList"]
        self.assertEqual([(m["msgType"], m["senderId"]) for m in asker_inbox], [(4, user_id)])
        again = self.call("/readMessage", user_id, ("msgType", "0"), ("msgId", request["msgId"]),
                          ("bonusId", "0"), ("heart", "5"), ("gem", "20"), ("gold", "1100"))
        self.assertEqual(again["status"], 5)

    def test_two_players_made_friends_ask_and_answer_each_other(self):
        asker = self.user(self.login(udid="asker"))
        giver = self.user(self.login(udid="giver"))
        self.assertNotIn(giver, [r["userId"] for r in self.call("/getRequestHeartList", asker)["fbFriendList"]])
        self.assertEqual(self.server.control("make_friends", userId=asker, friendId=giver)["friends"][-1], giver)
        self.server.control("make_friends", userId=giver, friendId=asker)  # already friends: no change
        asked = [r["userId"] for r in self.call("/getRequestHeartList", asker)["fbFriendList"]]
        self.assertEqual(asked.count(giver), 1)
        self.assertIn(asker, [r["userId"] for r in self.call("/getFbFriendList", giver)["fbFriendList"]])
        self.assertEqual(self.call("/requestHeart", asker, ("receiverId", giver))["status"], 1)
        request = next(m for m in self.call("/getMessage", giver)["responseMsgList"] if m["senderId"] == asker)
        self.assertEqual(request["msgType"], 0)
        self.assertEqual(self.call("/readMessage", giver, ("msgType", "0"), ("msgId", request["msgId"]),
                                   ("bonusId", request["bonusId"]), ("heart", "5"), ("gem", "20"),
                                   ("gold", "1100"))["status"], 1)
        returned = [m for m in self.call("/getMessage", asker)["responseMsgList"] if m["senderId"] == giver]
        self.assertEqual([(m["msgType"], m["heart"]) for m in returned], [(4, 1)])


class RequestLogTest(ServerTestCase):
    def test_log_keeps_raw_body_and_field_order(self):
        body = ("api_user=velto_plimbo&api_pass=%s&userId=&device=android&lang=en"
                "&cgdList=%%7B4%%3A1%%2C6%%3A2%%7D&local_time=2024-05-01%%2009%%3A30%%3A05") % API_PASS
        self.server.request("POST", "/getPurchaseItemList", body.encode())
        entry = self.server.control("log", path="/getPurchaseItemList")["requests"][-1]
        self.assertEqual(entry["body"], body)
        self.assertEqual(entry["method"], "POST")
        self.assertEqual(entry["content_type"], "application/x-www-form-urlencoded")
        self.assertEqual(entry["fields"], [["api_user", API_USER], ["api_pass", API_PASS], ["userId", ""],
                                           ["device", "android"], ["lang", "en"], ["cgdList", "{4:1,6:2}"],
                                           ["local_time", "2024-05-01 09:30:05"]])
        self.assertIsNone(entry["fault"])

    def test_log_filters_and_clears(self):
        self.login()
        self.server.request("GET", "/pictures/small.png")
        entries = self.server.control("log")["requests"]
        self.assertEqual([e["path"] for e in entries], ["/gameLogin", "/pictures/small.png"])
        since = self.server.control("log", since=entries[0]["seq"], clear=True)["requests"]
        self.assertEqual([e["path"] for e in since], ["/pictures/small.png"])
        self.assertEqual(self.server.control("log")["requests"], [])


class FaultTest(ServerTestCase):
    PATH = "/getMessage"

    def fetch(self, user_id):
        return self.server.post_form(self.PATH, [("device", "android"), ("userId", user_id), ("lang", "en")])

    def test_each_fault_kind_then_normal_again(self):
        user_id = self.user(self.login())
        cases = [
            ({"kind": "status", "http_status": 503}, lambda s, b: s == 503 and len(b) >= 2),
            ({"kind": "notjson"}, lambda s, b: s == 200 and not self.parses(b)),
            ({"kind": "short"}, lambda s, b: s == 200 and b == b"{"),
            ({"kind": "short", "length": 0}, lambda s, b: s == 200 and b == b""),
            ({"kind": "code", "code": 9, "message": "Down for upkeep"},
             lambda s, b: json.loads(b) == {"status": 9, "message": "Down for upkeep"}),
            ({"kind": "wrongshape"}, lambda s, b: isinstance(json.loads(b), list)),
            ({"kind": "wrongshape", "variant": "status_string"}, lambda s, b: json.loads(b)["status"] == "1"),
            ({"kind": "wrongshape", "variant": "flip_types"},
             lambda s, b: json.loads(b)["responseMsgList"][0]["msgType"] == "1"),
            ({"kind": "wrongshape", "variant": "empty_object"}, lambda s, b: json.loads(b) == {}),
            ({"kind": "raw", "http_status": 200, "body": "[1,2]"}, lambda s, b: b == b"[1,2]"),
        ]
        for fault, expected in cases:
            with self.subTest(fault=fault):
                self.server.control("fault", path=self.PATH, **fault)
                status, body = self.fetch(user_id)
                self.assertTrue(expected(status, body), (status, body))
                status, body = self.fetch(user_id)
                self.assertEqual((status, json.loads(body)["status"]), (200, 1))
        kinds = [e["fault"] for e in self.server.control("log", path=self.PATH)["requests"]]
        self.assertEqual(kinds, [kind for fault, _ in cases for kind in (fault["kind"], None)])

    @staticmethod
    def parses(body):
        try:
            json.loads(body)
            return True
        except ValueError:
            return False

    def test_drop_closes_without_an_answer(self):
        user_id = self.user(self.login())
        self.server.control("fault", path=self.PATH, kind="drop")
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError, ssl.SSLError)):
            self.fetch(user_id)
        self.assertEqual(self.fetch(user_id)[0], 200)

    def test_fault_counts_and_wildcard(self):
        user_id = self.user(self.login())
        self.server.control("fault", path=self.PATH, kind="status", count=2)
        self.server.control("fault", path="*", kind="status", http_status=502)
        statuses = [self.fetch(user_id)[0] for _ in range(3)]
        picture = self.server.request("GET", "/pictures/small.png")[0]
        self.assertEqual(statuses + [picture], [500, 500, 502, 200])

    def test_faulted_request_leaves_state_unless_applied(self):
        user_id = self.user(self.login())
        pairs = [("device", "android"), ("userId", user_id), ("heart", "8"), ("gem", "15"), ("lang", "en")]
        self.server.control("fault", path="/buyHeart", kind="status")
        self.server.post_form("/buyHeart", pairs)
        self.assertEqual(self.server.control("state", userId=user_id)["player"]["heart"], 5)
        self.server.control("fault", path="/buyHeart", kind="status", apply=True)
        self.server.post_form("/buyHeart", pairs)
        self.assertEqual(self.server.control("state", userId=user_id)["player"]["heart"], 8)

    def test_timeout_holds_the_answer_until_released_and_is_bounded(self):
        user_id = self.user(self.login())
        stored = self.server.control("fault", path=self.PATH, kind="timeout", seconds=10 ** 6)["fault"]
        self.assertEqual(stored["seconds"], 120)
        outcome = queue.Queue()
        threading.Thread(target=lambda: outcome.put(self.fetch(user_id)), daemon=True).start()
        deadline = time.monotonic() + REQUEST_SECONDS
        while not self.server.control("log", path=self.PATH)["requests"]:
            self.assertLess(time.monotonic(), deadline, "the held request never arrived")
            time.sleep(0.01)
        self.assertTrue(outcome.empty(), "the answer was not held")
        self.server.control("clear_faults")
        status, body = outcome.get(timeout=REQUEST_SECONDS)
        self.assertEqual((status, json.loads(body)["status"]), (200, 1))

    def test_bad_control_requests_are_refused(self):
        cases = [b"[1]", b"not json", b'{"op": "nothing"}', b'{"op": "fault", "path": "/x", "kind": "melt"}',
                 b'{"op": "fault", "kind": "drop"}', b'{"op": "set_player", "userId": "none"}',
                 b'{"op": "make_friends", "userId": "none", "friendId": "20001"}',
                 b'{"op": "make_friends", "userId": "20001", "friendId": "20001"}']
        for body in cases:
            with self.subTest(body=body):
                status, answer = self.server.request("POST", "/__control", body)
                self.assertEqual(status, 400)
                self.assertFalse(json.loads(answer)["ok"])


class PictureTest(ServerTestCase):
    @staticmethod
    def png_pixels(data):
        """Checks the chunk CRCs and returns (width, height, raw scanline bytes)."""
        assert data[:8] == b"\x89PNG\r\n\x1a\n"
        position, idat, header = 8, b"", None
        while position < len(data):
            length, kind = struct.unpack(">I4s", data[position:position + 8])
            chunk = data[position + 8:position + 8 + length]
            crc, = struct.unpack(">I", data[position + 8 + length:position + 12 + length])
            assert zlib.crc32(kind + chunk) & 0xFFFFFFFF == crc, kind
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", chunk)
            elif kind == b"IDAT":
                idat += chunk
            position += 12 + length
        width, height = header[:2]
        return width, height, zlib.decompress(idat)

    @staticmethod
    def jpeg_markers(data):
        assert data[:2] == b"\xff\xd8" and data[-2:] == b"\xff\xd9"
        markers, position = [], 2
        while data[position] == 0xFF and data[position + 1] != 0xDA:
            marker = data[position + 1]
            length, = struct.unpack(">H", data[position + 2:position + 4])
            markers.append((marker, data[position + 4:position + 2 + length]))
            position += 2 + length
        return markers

    def test_pictures(self):
        for name in ("small.png", "avatar-3.png"):
            with self.subTest(name=name):
                status, data = self.server.request("GET", "/pictures/" + name)
                width, height, raw = self.png_pixels(data)
                self.assertEqual((status, width, height, len(raw)), (200, 16, 16, 16 * (1 + 3 * 16)))
        for name in ("small.jpg", "avatar-3.jpg"):
            with self.subTest(name=name):
                status, data = self.server.request("GET", "/pictures/" + name)
                frames = [payload for marker, payload in self.jpeg_markers(data) if marker == 0xC0]
                self.assertEqual(status, 200)
                self.assertEqual(struct.unpack(">BHHB", frames[0][:6]), (8, 16, 16, 3))
        cases = [("not-a-picture.png", 200, lambda b: not b.startswith(b"\x89PNG")),
                 ("truncated.jpg", 200, lambda b: b == b"\xff\xd8"),
                 ("corrupt.png", 200, lambda b: b.startswith(b"\x89PNG")),
                 ("missing.png", 404, lambda b: len(b) > 0),
                 ("../server.py", 404, lambda b: b"import" not in b)]
        for name, status, check in cases:
            with self.subTest(name=name):
                got, body = self.server.request("GET", "/pictures/" + name)
                self.assertEqual(got, status)
                self.assertTrue(check(body))

    def test_unknown_paths_and_methods(self):
        self.assertEqual(self.server.request("POST", "/noSuchOperation", b"a=b")[0], 404)
        self.assertEqual(self.server.request("GET", "/gameLogin")[0], 405)


class AlsoPortTest(unittest.TestCase):
    """A second listener serves the same game, faults and request log."""

    def test_second_port_shares_game_faults_and_log(self):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            other_port = probe.getsockname()[1]
        server = RunningServer("--also-port", str(other_port))
        try:
            main_port = server.port
            user_id = server.game("/gameLogin", ("device", "android"), ("local_time", "2024-05-01 09:31:05"),
                                  ("udid", "device-1"), ("lang", "en"), ("versionNum", "1.97"))["userInfo"]["userId"]
            server.control("fault", path="/getFriendList", kind="code", code=9)
            server.port = other_port
            self.assertEqual(server.game("/getFriendList", ("device", "android"), ("userId", user_id),
                                         ("lang", "en"))["status"], 9)
            self.assertEqual(server.control("state", userId=user_id)["player"]["userId"], user_id)
            paths = [entry["path"] for entry in server.control("log")["requests"]]
            self.assertEqual(paths, ["/gameLogin", "/getFriendList"])
        finally:
            server.port = main_port
            server.stop()


if __name__ == "__main__":
    unittest.main()
