"""The in-memory game behind the stand-in server.

The device computes every change of the player's economy and sends the new
totals; this side checks that they are sane numbers, stores them and answers
as the game server does. The answer shapes are listed in README.md.
"""

import datetime
import math
import random
import re
import threading

STATUS_OK = 1
STATUS_BAD_API_CREDENTIALS = 2
STATUS_BAD_PARAMETER = 3
STATUS_UNKNOWN_USER = 4
STATUS_NOT_FOUND = 5
STATUS_NOT_ALLOWED = 6
STATUS_ALREADY_DONE_TODAY = 7

INT32_MIN = -2147483648
INT32_MAX = 2147483647

TIME_FORMAT = "%Y-%m-%d %H:%M:%S"
WORLD_RANK_SIZE = 100

NEW_PLAYER = {"heart": 5, "gold": 1000, "gem": 20, "level": 1, "exp": 0}

# Day of the seven-day login calendar -> (coins, gems, consumable item id).
DAILY_BONUS = {
    1: (100, 0, 0),
    2: (0, 2, 0),
    3: (200, 0, 0),
    4: (0, 0, 7),
    5: (300, 0, 0),
    6: (0, 5, 0),
    7: (500, 10, 0),
}

# The nine consumable items; only those listed in ITEMS_ON_SALE are offered
# before a game. Item 3 is the continue, bought from inside a game. The first
# game's guide hands out item 7 and looks for it as the fourth row, so the
# order of ITEMS_ON_SALE matters.
ITEMS = {
    1: {"gold": 100, "gem": 0, "price": 0, "nameEn": "Lucky Star", "descriptionEn": "A little luck."},
    2: {"gold": 100, "gem": 0, "price": 0, "nameEn": "Shield", "descriptionEn": "Keeps your combo."},
    3: {"gold": 0, "gem": 5, "price": 0.99, "nameEn": "Continue", "descriptionEn": "16 more seconds."},
    4: {"gold": 500, "gem": 0, "price": 0.5, "nameEn": "Special Start", "descriptionEn": "Start with up to three specials."},
    5: {"gold": 800, "gem": 0, "price": 1, "nameEn": "Score Boost", "descriptionEn": "+10 % on the final score."},
    6: {"gold": 0, "gem": 2, "price": 0.99, "nameEn": "More Time", "descriptionEn": "+15 seconds of game time."},
    7: {"gold": 300, "gem": 0, "price": 0.25, "nameEn": "Magic Bomb", "descriptionEn": "Magic bombs appear during the game."},
    8: {"gold": 0, "gem": 3, "price": 1.99, "nameEn": "Clock", "descriptionEn": "Clocks appear during the game."},
    9: {"gold": 1200, "gem": 0, "price": 2, "nameEn": "Colour Spread", "descriptionEn": "Colour spreads appear during the game."},
}
ITEMS_ON_SALE = (4, 5, 6, 7, 8, 9)

PACKS = [
    {"purchaseId": "1", "gold": 0, "gem": 10, "inAppPurchaseId": "jp.velto.plimbo.gem10",
     "price": "0.99", "fileName": "icn_gem01.png", "nameEn": "10 Gems", "nameTc": "10 顆寶石"},
    {"purchaseId": "2", "gold": 0, "gem": 55, "inAppPurchaseId": "jp.velto.plimbo.gem55",
     "price": "4.99", "fileName": "icn_gem02.png", "nameEn": "55 Gems", "nameTc": "55 顆寶石"},
    {"purchaseId": "3", "gold": 0, "gem": 120, "inAppPurchaseId": "jp.velto.plimbo.gem120",
     "price": "9.99", "fileName": "icn_gem03.png", "nameEn": "120 Gems", "nameTc": "120 顆寶石"},
    {"purchaseId": "4", "gold": 5000, "gem": 0, "inAppPurchaseId": "jp.velto.plimbo.coin5000",
     "price": "0.99", "fileName": "icn_coin01.png", "nameEn": "5,000 Coins", "nameTc": "5,000 金幣"},
    {"purchaseId": "5", "gold": 30000, "gem": 0, "inAppPurchaseId": "jp.velto.plimbo.coin30000",
     "price": "4.99", "fileName": "icn_coin02.png", "nameEn": "30,000 Coins", "nameTc": "30,000 金幣"},
]

FIRST_NAMES = ["Aiko", "Ben", "さくら", "Chloé", "민준", "Dmitri", "Emma", "健太", "Fatima", "Gus",
               "Hana", "Ivan", "지우", "Jun", "Kenji", "Lena", "Marta", "Noah", "大輔", "Olga"]
LAST_NAMES = ["Tanaka", "Smith", "佐藤", "Müller", "김", "Rossi", "Park", "Dubois", "鈴木", "Novak"]

GAME_TEAM = {"userId": "0", "name": "Plimbo Team", "picture": ""}

_NUMBER = re.compile(r"^-?[0-9]+$")
_CGD_ENTRY = re.compile(r"^([0-9]+):([0-9]+)$")


class Refusal(Exception):
    """An answer with a failure status and a message for the player."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message


class ControlError(ValueError):
    pass


def parse_int(fields, name, low=0, high=INT32_MAX):
    text = fields.get(name)
    if text is None or not _NUMBER.match(text):
        raise Refusal(STATUS_BAD_PARAMETER, "Parameter %s must be a whole number." % name)
    value = int(text)
    if not low <= value <= high:
        raise Refusal(STATUS_BAD_PARAMETER, "Parameter %s is out of range." % name)
    return value


def parse_cgd_list(text):
    """"{4:1,6:2}" -> {4: 1, 6: 2}: the owned count of each item after the game."""
    if text is None or not (text.startswith("{") and text.endswith("}")):
        raise Refusal(STATUS_BAD_PARAMETER, "Parameter cgdList must look like {4:1,6:2}.")
    inner = text[1:-1]
    counts = {}
    if not inner:
        return counts
    for entry in inner.split(","):
        match = _CGD_ENTRY.match(entry)
        if not match:
            raise Refusal(STATUS_BAD_PARAMETER, "Parameter cgdList must look like {4:1,6:2}.")
        item, count = int(match.group(1)), int(match.group(2))
        if item not in ITEMS or count > INT32_MAX:
            raise Refusal(STATUS_BAD_PARAMETER, "Parameter cgdList names an unknown item.")
        counts[item] = count
    return counts


def format_time(moment):
    return moment.strftime(TIME_FORMAT)


class Clock:
    """Local wall-clock time, or a frozen moment that a test sets."""

    def __init__(self):
        self.frozen = None

    def now(self):
        if self.frozen is not None:
            return self.frozen
        return datetime.datetime.now().replace(microsecond=0)


class Player:
    def __init__(self, user_id, name="", fbid="", picture="", seeded=False):
        self.user_id = user_id
        self.name = name
        self.fbid = fbid
        self.picture = picture  # a path under the server, or "" for none
        self.seeded = seeded
        self.udid = ""
        self.access_token = ""
        self.expired_date = ""
        self.heart = NEW_PLAYER["heart"]
        self.gold = NEW_PLAYER["gold"]
        self.gem = NEW_PLAYER["gem"]
        self.level = NEW_PLAYER["level"]
        self.exp = NEW_PLAYER["exp"]
        self.weekly_score = 0
        self.score_week = None
        self.high_score = 0
        self.items = {}
        self.friends = []
        self.inbox = []
        self.hearts_given = {}  # receiver id -> date of the last gift
        self.hearts_asked = {}  # receiver id -> date of the last request
        self.purchases = []
        self.games_played = 0
        self.liked = False
        self.rated = False
        self.time_interval = 0
        self.last_seen = None
        self.last_bonus_date = None
        self.bonus_day = 0
        self.forced_bonus_day = None

    def score(self, week):
        return self.weekly_score if self.score_week == week else 0

    def record_score(self, score, week):
        self.weekly_score = max(self.score(week), score)
        self.score_week = week
        self.high_score = max(self.high_score, score)

    def describe(self, week):
        return {
            "userId": self.user_id, "fbid": self.fbid, "name": self.name,
            "picture": self.picture, "seeded": self.seeded, "udid": self.udid,
            "accessToken": self.access_token, "expiredDate": self.expired_date,
            "heart": self.heart, "gold": self.gold, "gem": self.gem,
            "level": self.level, "exp": self.exp, "score": self.score(week),
            "highScore": self.high_score,
            "items": {str(item): count for item, count in sorted(self.items.items())},
            "friends": list(self.friends),
            "messages": [dict(message) for message in self.inbox],
            "heartsGiven": {key: str(value) for key, value in self.hearts_given.items()},
            "heartsAsked": {key: str(value) for key, value in self.hearts_asked.items()},
            "purchases": list(self.purchases), "gamesPlayed": self.games_played,
            "liked": self.liked, "rated": self.rated,
            "lastBonusDate": str(self.last_bonus_date) if self.last_bonus_date else None,
            "bonusDay": self.bonus_day,
        }


class GameState:
    def __init__(self, api_user, api_pass, friends=5, invitees=5, seed=1):
        self.lock = threading.Lock()
        self.api_user = api_user
        self.api_pass = api_pass
        self.clock = Clock()
        self.seed = seed
        self.latest_version = None
        self.popup = 0
        self.daily_bonus = True
        self.countdown = None
        self.friend_count = friends
        self.invitee_count = invitees
        self.seed_messages = True
        self._handlers = {
            "/resumeGame": self._resume_game,
            "/gameLogin": self._game_login,
            "/likeAndRate": self._like_and_rate,
            "/getFbFriendList": self._get_friend_list,
            "/getWorldRank": self._get_world_rank,
            "/getInviteFriendList": self._get_invite_friend_list,
            "/playGame": self._play_game,
            "/uploadScore": self._upload_score,
            "/getMessage": self._get_message,
            "/requestHeart": self._request_heart,
            "/giveHeart": self._give_heart,
            "/readMessage": self._read_message,
            "/getPurchaseItemList": self._get_purchase_item_list,
            "/buyPurchaseItem": self._buy_purchase_item,
            "/buyHeart": self._buy_heart,
            "/getCgdItemList": self._get_cgd_item_list,
            "/buyCgdItem": self._buy_cgd_item,
            "/getRequestHeartList": self._get_request_heart_list,
        }
        self.reset()

    # ----- set-up -------------------------------------------------------

    def reset(self, friends=None, invitees=None, seed_messages=None):
        if friends is not None:
            self.friend_count = friends
        if invitees is not None:
            self.invitee_count = invitees
        if seed_messages is not None:
            self.seed_messages = seed_messages
        self.players = {}
        self.by_udid = {}
        self.by_token = {}
        self.next_user_id = 10001
        self.next_message_id = 1
        self.next_bonus_id = 1
        rng = random.Random(self.seed)
        week = self._week()
        self.seeded_friend_ids = []
        for index in range(self.friend_count):
            friend = self._make_seeded_player(index, rng, week)
            self.players[friend.user_id] = friend
            self.seeded_friend_ids.append(friend.user_id)
        self.invitees = [self._make_invitee(index, rng) for index in range(self.invitee_count)]

    @staticmethod
    def _seeded_name(index):
        return "%s %s" % (FIRST_NAMES[index % len(FIRST_NAMES)],
                          LAST_NAMES[(index // len(FIRST_NAMES)) % len(LAST_NAMES)])

    @staticmethod
    def _seeded_picture(index):
        return ("/pictures/avatar-%d.png" % index, "/pictures/avatar-%d.jpg" % index,
                "", "/pictures/avatar-%d.png" % index)[index % 4]

    def _make_seeded_player(self, index, rng, week):
        friend = Player(str(20001 + index), name=self._seeded_name(index),
                        fbid="1000000%08d" % (index + 1),
                        picture=self._seeded_picture(index), seeded=True)
        friend.level = rng.randint(1, 60)
        friend.exp = rng.randint(0, 5000)
        # Every fifth friend has not played this week.
        score = 0 if index % 5 == 4 else rng.randint(1, 400) * 100
        friend.high_score = score + rng.randint(0, 200) * 100
        friend.weekly_score = score
        friend.score_week = week
        return friend

    def _make_invitee(self, index, rng):
        return {"id": "2000000%08d" % (index + 1),
                "name": self._seeded_name(index + 7),
                "picture": self._seeded_picture(index + 1),
                "level": rng.randint(0, 30)}

    def _new_user_id(self):
        user_id = str(self.next_user_id)
        self.next_user_id += 1
        return user_id

    def _create_player(self, name="", fbid="", picture=""):
        player = Player(self._new_user_id(), name=name, fbid=fbid, picture=picture)
        player.friends = list(self.seeded_friend_ids)
        self.players[player.user_id] = player
        if self.seed_messages:
            self._seed_inbox(player)
        return player

    def _seed_inbox(self, player):
        friends = [self.players[friend_id] for friend_id in player.friends[:2]]
        if friends:
            self._deliver(player, 1, friends[0], heart=1)
        if len(friends) > 1:
            self._deliver(player, 0, friends[1])
        self._deliver(player, 2, None, gem=5, bonus_name="Welcome gift",
                      text="A welcome gift of 5 gems.")
        self._deliver(player, 3, None, heart=1, gold=200, bonus_name="Weekly gift",
                      text="A weekly gift: 1 heart and 200 coins.")

    # ----- time ---------------------------------------------------------

    def _now(self):
        return self.clock.now()

    def _today(self):
        return self._now().date()

    def _week(self):
        year, week, _ = self._now().isocalendar()
        return (year, week)

    def _countdown_minutes(self):
        if self.countdown is not None:
            return self.countdown
        now = self._now()
        next_monday = datetime.datetime.combine(
            now.date() + datetime.timedelta(days=7 - now.weekday()), datetime.time())
        return math.ceil((next_monday - now).total_seconds() / 60)

    def _time_interval(self, local_time):
        """Device clock minus server clock, in seconds; 0 when unreadable."""
        try:
            device = datetime.datetime.strptime(local_time or "", TIME_FORMAT)
        except ValueError:
            return 0
        return int((device - self._now()).total_seconds())

    # ----- answer pieces --------------------------------------------------

    def _picture_url(self, picture, base_url):
        return base_url + picture if picture else ""

    def _friend_record(self, player, rank, msg_status, base_url, week):
        return {
            "userId": player.user_id,
            "id": player.fbid,
            "name": player.name,
            "friendPicture": self._picture_url(player.picture, base_url),
            "score": player.score(week),
            "highScore": player.high_score,
            "level": player.level,
            "rank": rank,
            "msgStatus": msg_status,
        }

    def _message_record(self, message, base_url):
        record = dict(message)
        record["senderImage"] = self._picture_url(message["senderImage"], base_url)
        return record

    def _deliver(self, receiver, msg_type, sender, heart=-1, gem=-1, gold=-1, cgd_id=0,
                 bonus_name="", text=None):
        sender_id = sender.user_id if sender else GAME_TEAM["userId"]
        sender_name = sender.name if sender else GAME_TEAM["name"]
        sender_picture = sender.picture if sender else GAME_TEAM["picture"]
        if text is None:
            text = {0: "%s asks you for a heart.", 1: "%s sent you a heart.",
                    4: "%s sent you a heart back."}.get(msg_type, "A message from %s.") % sender_name
        bonus_id = "0"
        if msg_type in (2, 3):
            bonus_id = str(self.next_bonus_id)
            self.next_bonus_id += 1
        message = {
            "msgType": msg_type,
            "msgId": str(self.next_message_id),
            "senderId": sender_id,
            "senderName": sender_name,
            "senderImage": sender_picture,
            "bonusId": bonus_id,
            "heart": heart,
            "gem": gem,
            "gold": gold,
            "cgdId": str(cgd_id),
            "bonusNameEn": bonus_name,
            "msgDate": format_time(self._now()),
            "msgEn": text,
        }
        self.next_message_id += 1
        receiver.inbox.append(message)
        return message

    def _grant_daily_bonus(self, player):
        """Grants the first bonus of the day; day 0 means none is due."""
        today = self._today()
        if not self.daily_bonus or player.last_bonus_date == today:
            return {"dailyId": "0", "gold": 0, "gem": 0, "cgdId": "0"}
        if player.forced_bonus_day is not None:
            day = player.forced_bonus_day
            player.forced_bonus_day = None
        elif player.last_bonus_date == today - datetime.timedelta(days=1):
            day = player.bonus_day % 7 + 1
        else:
            day = 1
        gold, gem, cgd_id = DAILY_BONUS[day]
        player.gold = min(INT32_MAX, player.gold + gold)
        player.gem = min(INT32_MAX, player.gem + gem)
        if cgd_id:
            player.items[cgd_id] = player.items.get(cgd_id, 0) + 1
        player.last_bonus_date = today
        player.bonus_day = day
        return {"dailyId": str(day), "gold": gold, "gem": gem, "cgdId": str(cgd_id)}

    def _version(self, fields):
        if self.latest_version is not None:
            return self.latest_version
        return fields.get("versionNum", "")

    def _player(self, fields, name="userId"):
        user_id = fields.get(name, "")
        player = self.players.get(user_id)
        if player is None:
            raise Refusal(STATUS_UNKNOWN_USER, "User not found.")
        return player

    def _friend(self, player, fields):
        receiver_id = fields.get("receiverId", "")
        if receiver_id == player.user_id:
            raise Refusal(STATUS_NOT_ALLOWED, "You cannot send to yourself.")
        receiver = self.players.get(receiver_id)
        if receiver is None:
            raise Refusal(STATUS_UNKNOWN_USER, "Friend not found.")
        return receiver

    @staticmethod
    def _ok(message="", **extra):
        answer = {"status": STATUS_OK, "message": message}
        answer.update(extra)
        return answer

    # ----- dispatch -------------------------------------------------------

    def knows(self, path):
        return path in self._handlers

    def answer(self, path, fields, base_url):
        """The JSON answer (a dict) for one request to one of the game paths."""
        with self.lock:
            if fields.get("api_user") != self.api_user or fields.get("api_pass") != self.api_pass:
                return {"status": STATUS_BAD_API_CREDENTIALS, "message": "Invalid API user or password."}
            try:
                answer = self._handlers[path](fields, base_url)
            except Refusal as refusal:
                return {"status": refusal.status, "message": refusal.message}
            player = self.players.get(fields.get("userId", ""))
            if player is not None:
                player.last_seen = self._now()
            return answer

    # ----- profile operations -------------------------------------------

    def _profile_bits(self, player, fields):
        return {
            "countdown": str(self._countdown_minutes()),
            "systemTime": format_time(self._now()),
            "timeInterval": player.time_interval,
            "heart": player.heart,
            "version": self._version(fields),
            "popup": self.popup,
        }

    def _game_login(self, fields, base_url):
        token = fields.get("accessToken", "")
        if token:
            player = self.players.get(self.by_token.get(token, ""))
            if player is None:
                number = len(self.by_token) + 1
                player = self._create_player(name="Player %d" % number, fbid="3%014d" % number,
                                             picture="/pictures/avatar-%d.png" % number)
                player.access_token = token
                self.by_token[token] = player.user_id
            player.expired_date = fields.get("expiredDate", "")
        else:
            udid = fields.get("udid", "")
            if not udid:
                raise Refusal(STATUS_BAD_PARAMETER, "Parameter udid is missing.")
            player = self.players.get(self.by_udid.get(udid, ""))
            if player is None:
                player = self._create_player()
                self.by_udid[udid] = player.user_id
        if not player.udid:
            player.udid = fields.get("udid", "")
        player.time_interval = self._time_interval(fields.get("local_time"))
        bonus = self._grant_daily_bonus(player)
        bits = self._profile_bits(player, fields)
        player.last_seen = self._now()
        week = self._week()
        user_info = {
            "exp": player.exp,
            "systemTime": bits["systemTime"],
            "countdown": bits["countdown"],
            "timeInterval": bits["timeInterval"],
            "level": player.level,
            "heart": player.heart,
            "userId": player.user_id,
            "score": player.score(week),
            "version": bits["version"],
            "popup": bits["popup"],
            "highScore": player.high_score,
            "gold": player.gold,
            "gem": player.gem,
        }
        return self._ok("Login succeeded.", userInfo=user_info, dialyBonus=bonus)

    def _resume_game(self, fields, base_url):
        player = self._player(fields)
        leave_date = format_time(player.last_seen or self._now())
        bonus = self._grant_daily_bonus(player)
        user_info = self._profile_bits(player, fields)
        user_info["leaveDate"] = leave_date
        return self._ok("", userInfo=user_info, dialyBonus=bonus)

    def _like_and_rate(self, fields, base_url):
        player = self._player(fields)
        is_like = fields.get("isLike")
        if is_like == "1":
            player.liked = True
            return self._ok("Thank you for your like!")
        if is_like == "0":
            player.rated = True
            return self._ok("Thank you for rating the game!")
        raise Refusal(STATUS_BAD_PARAMETER, "Parameter isLike must be 0 or 1.")

    # ----- lists ----------------------------------------------------------

    def _ranking_of(self, players, week):
        ordered = sorted(players, key=lambda p: (-p.score(week), int(p.user_id)))
        return {p.user_id: position for position, p in enumerate(ordered, start=1)}

    def _friends_of(self, player):
        return [self.players[friend_id] for friend_id in player.friends if friend_id in self.players]

    def _get_friend_list(self, fields, base_url):
        player = self._player(fields)
        week = self._week()
        today = self._today()
        members = [player] + self._friends_of(player)
        ranks = self._ranking_of(members, week)
        records = []
        for member in members:
            given = member is player or player.hearts_given.get(member.user_id) == today
            records.append(self._friend_record(member, ranks[member.user_id],
                                               1 if given else 0, base_url, week))
        system = {"systemTime": format_time(self._now()), "countdown": str(self._countdown_minutes())}
        messages = [self._message_record(message, base_url) for message in player.inbox]
        return self._ok("", fbFriendList=records, system=system, responseMsgList=messages)

    def _get_world_rank(self, fields, base_url):
        player = self._player(fields)
        week = self._week()
        today = self._today()
        ordered = sorted(self.players.values(), key=lambda p: (-p.score(week), int(p.user_id)))
        shown = ordered[:WORLD_RANK_SIZE]
        if player not in shown:
            shown.append(player)
        records = []
        for member in shown:
            rank = ordered.index(member) + 1
            given = member is player or player.hearts_given.get(member.user_id) == today
            records.append(self._friend_record(member, rank, 1 if given else 0, base_url, week))
        return self._ok("", fbFriendList=records)

    def _get_invite_friend_list(self, fields, base_url):
        self._player(fields)
        records = [{
            "id": invitee["id"],
            "name": invitee["name"],
            "friendPicture": self._picture_url(invitee["picture"], base_url),
            "score": 0,
            "highScore": 0,
            "level": invitee["level"],
            "rank": 0,
            "msgStatus": 0,
        } for invitee in self.invitees]
        return self._ok("", fbFriendList=records)

    def _get_request_heart_list(self, fields, base_url):
        player = self._player(fields)
        week = self._week()
        today = self._today()
        friends = self._friends_of(player)
        ranks = self._ranking_of([player] + friends, week)
        records = [self._friend_record(friend, ranks[friend.user_id],
                                       1 if player.hearts_asked.get(friend.user_id) == today else 0,
                                       base_url, week)
                   for friend in friends]
        return self._ok("", fbFriendList=records)

    def _get_message(self, fields, base_url):
        player = self._player(fields)
        return self._ok("", responseMsgList=[self._message_record(m, base_url) for m in player.inbox])

    def _get_purchase_item_list(self, fields, base_url):
        self._player(fields)
        records = [dict(pack, purchaseStatus=1) for pack in PACKS]
        return self._ok("", purchaseItemList=records)

    def _get_cgd_item_list(self, fields, base_url):
        player = self._player(fields)
        records = []
        for item_id in ITEMS_ON_SALE:
            item = ITEMS[item_id]
            records.append({
                "cgdId": str(item_id),
                "gold": item["gold"],
                "gem": item["gem"],
                "price": item["price"],
                "fileName": "icn_item%02d.png" % item_id,
                "nameEn": item["nameEn"],
                "descriptionEn": item["descriptionEn"],
                "cgdStatus": 1,
                "quantity": player.items.get(item_id, 0),
            })
        return self._ok("", cgdItemList=records)

    # ----- changes --------------------------------------------------------

    def _play_game(self, fields, base_url):
        player = self._player(fields)
        heart = parse_int(fields, "heart")
        counts = parse_cgd_list(fields.get("cgdList"))
        player.heart = heart
        player.items.update(counts)
        player.games_played += 1
        return self._ok("")

    def _upload_score(self, fields, base_url):
        player = self._player(fields)
        score = parse_int(fields, "score")
        exp = parse_int(fields, "exp")
        level = parse_int(fields, "level", low=1)
        gem = parse_int(fields, "gem")
        gold = parse_int(fields, "gold")
        heart = parse_int(fields, "heart")
        player.record_score(score, self._week())
        player.exp, player.level, player.gem, player.gold, player.heart = exp, level, gem, gold, heart
        return self._ok("")

    def _give_heart(self, fields, base_url):
        player = self._player(fields)
        receiver = self._friend(player, fields)
        today = self._today()
        if player.hearts_given.get(receiver.user_id) == today:
            raise Refusal(STATUS_ALREADY_DONE_TODAY,
                          "You have already sent a heart to %s today." % receiver.name)
        player.hearts_given[receiver.user_id] = today
        self._deliver(receiver, 1, player, heart=1)
        return self._ok("You sent a heart to %s." % receiver.name)

    def _request_heart(self, fields, base_url):
        player = self._player(fields)
        receiver = self._friend(player, fields)
        today = self._today()
        if player.hearts_asked.get(receiver.user_id) == today:
            raise Refusal(STATUS_ALREADY_DONE_TODAY,
                          "You have already asked %s for a heart today." % receiver.name)
        player.hearts_asked[receiver.user_id] = today
        self._deliver(receiver, 0, player)
        return self._ok("You asked %s for a heart." % receiver.name)

    def _read_message(self, fields, base_url):
        player = self._player(fields)
        msg_id = fields.get("msgId", "")
        message = next((m for m in player.inbox if m["msgId"] == msg_id), None)
        if message is None:
            raise Refusal(STATUS_NOT_FOUND, "Message not found.")
        heart = parse_int(fields, "heart")
        gem = parse_int(fields, "gem")
        gold = parse_int(fields, "gold")
        player.inbox.remove(message)
        player.heart, player.gem, player.gold = heart, gem, gold
        cgd_id = int(message["cgdId"])
        if cgd_id in ITEMS:
            player.items[cgd_id] = player.items.get(cgd_id, 0) + 1
        msg_type = message["msgType"]
        if msg_type == 0:
            sender = self.players.get(message["senderId"])
            if sender is not None:
                self._deliver(sender, 4, player, heart=1)
            return self._ok("You sent a heart to %s." % message["senderName"])
        if msg_type in (1, 4):
            return self._ok("You received a heart from %s." % message["senderName"])
        if msg_type in (2, 3):
            return self._ok("You received %s." % (message["bonusNameEn"] or "a gift"))
        return self._ok("Message read.")

    def _buy_purchase_item(self, fields, base_url):
        player = self._player(fields)
        purchase_id = fields.get("purchaseId", "")
        if not any(pack["purchaseId"] == purchase_id for pack in PACKS):
            raise Refusal(STATUS_NOT_FOUND, "Unknown purchase item.")
        gem = parse_int(fields, "gem")
        gold = parse_int(fields, "gold")
        player.gem, player.gold = gem, gold
        player.purchases.append({"purchaseId": purchase_id, "time": format_time(self._now())})
        return self._ok("Thank you for your purchase.")

    def _buy_heart(self, fields, base_url):
        player = self._player(fields)
        heart = parse_int(fields, "heart")
        gem = parse_int(fields, "gem")
        player.heart, player.gem = heart, gem
        return self._ok("")

    def _buy_cgd_item(self, fields, base_url):
        player = self._player(fields)
        cgd_id = parse_int(fields, "cgdId", low=1)
        if cgd_id not in ITEMS:
            raise Refusal(STATUS_NOT_FOUND, "Unknown item.")
        quantity = parse_int(fields, "cgdQuantity")
        gem = parse_int(fields, "gem")
        gold = parse_int(fields, "gold")
        player.items[cgd_id] = quantity
        player.gem, player.gold = gem, gold
        return self._ok("")

    # ----- control --------------------------------------------------------

    def describe(self, user_id=None):
        with self.lock:
            week = self._week()
            if user_id is not None:
                player = self.players.get(user_id)
                if player is None:
                    raise ControlError("no player with userId %r" % user_id)
                return {"player": player.describe(week)}
            return {
                "players": [p.describe(week) for p in self.players.values() if not p.seeded],
                "friends": [p.describe(week) for p in self.players.values() if p.seeded],
                "invitees": list(self.invitees),
                "config": self.config_snapshot(),
            }

    def config_snapshot(self):
        return {"latest_version": self.latest_version, "popup": self.popup,
                "daily_bonus": self.daily_bonus, "countdown": self.countdown,
                "now": format_time(self.clock.frozen) if self.clock.frozen else None}

    def configure(self, request):
        with self.lock:
            if "latest_version" in request:
                value = request["latest_version"]
                if value is not None and not isinstance(value, str):
                    raise ControlError("latest_version must be a string or null")
                self.latest_version = value
            if "popup" in request:
                if request["popup"] not in (0, 1):
                    raise ControlError("popup must be 0 or 1")
                self.popup = request["popup"]
            if "daily_bonus" in request:
                if not isinstance(request["daily_bonus"], bool):
                    raise ControlError("daily_bonus must be true or false")
                self.daily_bonus = request["daily_bonus"]
            if "countdown" in request:
                value = request["countdown"]
                if value is not None and (isinstance(value, bool) or not isinstance(value, int) or value < 0):
                    raise ControlError("countdown must be a whole number of minutes or null")
                self.countdown = value
            if "now" in request:
                value = request["now"]
                if value is None:
                    self.clock.frozen = None
                else:
                    try:
                        self.clock.frozen = datetime.datetime.strptime(value, TIME_FORMAT)
                    except (TypeError, ValueError):
                        raise ControlError("now must look like 2024-05-01 09:30:05, or be null")
            return self.config_snapshot()

    _SETTABLE = {"heart": (0, INT32_MAX), "gold": (0, INT32_MAX), "gem": (0, INT32_MAX),
                 "level": (1, INT32_MAX), "exp": (0, INT32_MAX), "score": (0, INT32_MAX),
                 "highScore": (0, INT32_MAX)}

    def set_player(self, request):
        with self.lock:
            player = self.players.get(request.get("userId"))
            if player is None:
                raise ControlError("no player with userId %r" % request.get("userId"))
            for key, (low, high) in self._SETTABLE.items():
                if key in request:
                    value = request[key]
                    if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
                        raise ControlError("%s must be a whole number from %d to %d" % (key, low, high))
            for key in self._SETTABLE:
                if key not in request:
                    continue
                if key == "score":
                    player.weekly_score, player.score_week = request[key], self._week()
                elif key == "highScore":
                    player.high_score = request[key]
                else:
                    setattr(player, key, request[key])
            if "name" in request:
                if not isinstance(request["name"], str):
                    raise ControlError("name must be a string")
                player.name = request["name"]
            if "items" in request:
                items = request["items"]
                if not isinstance(items, dict):
                    raise ControlError("items must be an object such as {\"7\": 2}")
                for key, count in items.items():
                    if not str(key).isdigit() or int(key) not in ITEMS:
                        raise ControlError("unknown item %r" % key)
                    if isinstance(count, bool) or not isinstance(count, int) or count < 0:
                        raise ControlError("item counts must be whole numbers of at least 0")
                    player.items[int(key)] = count
            if "next_bonus_day" in request:
                day = request["next_bonus_day"]
                if day not in DAILY_BONUS:
                    raise ControlError("next_bonus_day must be 1 to 7")
                player.forced_bonus_day = day
                player.last_bonus_date = None
            if "bonus_due" in request:
                if not isinstance(request["bonus_due"], bool):
                    raise ControlError("bonus_due must be true or false")
                player.last_bonus_date = None if request["bonus_due"] else self._today()
            return player.describe(self._week())

    def make_friends(self, request):
        """Makes two players friends of each other, as the social network does:
        each then lists the other among the friends it ranks and can ask for hearts."""
        with self.lock:
            pair = []
            for key in ("userId", "friendId"):
                player = self.players.get(request.get(key))
                if player is None:
                    raise ControlError("no player with %s %r" % (key, request.get(key)))
                pair.append(player)
            first, second = pair
            if first is second:
                raise ControlError("a player cannot be their own friend")
            for player, friend in ((first, second), (second, first)):
                if friend.user_id not in player.friends:
                    player.friends.append(friend.user_id)
            return {"friends": list(first.friends)}

    def add_message(self, request):
        with self.lock:
            receiver = self.players.get(request.get("userId"))
            if receiver is None:
                raise ControlError("no player with userId %r" % request.get("userId"))
            sender = None
            if request.get("senderId") not in (None, GAME_TEAM["userId"]):
                sender = self.players.get(request["senderId"])
                if sender is None:
                    raise ControlError("no player with senderId %r" % request["senderId"])
            numbers = {}
            for key, default in (("msgType", 1), ("heart", -1), ("gem", -1), ("gold", -1), ("cgdId", 0)):
                value = request.get(key, default)
                if isinstance(value, bool) or not isinstance(value, int) or not INT32_MIN <= value <= INT32_MAX:
                    raise ControlError("%s must be a whole number" % key)
                numbers[key] = value
            text = request.get("msgEn")
            bonus_name = request.get("bonusNameEn", "")
            if (text is not None and not isinstance(text, str)) or not isinstance(bonus_name, str):
                raise ControlError("msgEn and bonusNameEn must be strings")
            return self._deliver(receiver, numbers["msgType"], sender, heart=numbers["heart"],
                                 gem=numbers["gem"], gold=numbers["gold"], cgd_id=numbers["cgdId"],
                                 bonus_name=bonus_name, text=text)
