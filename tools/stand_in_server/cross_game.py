"""The cross-game network's one path, /request.do, for the cross-game client's tests.

A separate server in production, with its own API user and password and its own answer
formats; here it shares the stand-in's HTTPS listener, faults and request log. The form
field "action" picks the operation: "getCrossGame" (the panel's texts and the list of the
maker's games) or "clickCrossGameBtn" (the report of a play or install press). The README
beside this file lists the answers and the control operation "cross_game".
"""

import copy
import threading

PATH = "/request.do"
CONTROL_OPERATION = "cross_game"

STATUS_OK = 1
STATUS_BAD_API_CREDENTIALS = 2
STATUS_BAD_FIELD = 3
STATUS_UNKNOWN_GAME = 5

DEFAULT_UI_TEXT = {"header": "Our Other Games", "footer": "More!", "btnPlay": "Open",
                   "btnInstall": "Get", "enable": 1}
DEFAULT_GAME_COUNT = 3
# Icons are served by the stand-in's picture path; "{base}" becomes the server's address.
ICON_URL = "{base}/pictures/avatar-%d.png"

GAME_LIST_FIELDS = ("device", "lang", "gameId")
CLICK_FIELDS = ("lang", "currentGameId", "clickGameId", "type", "device", "udid")


class ControlError(ValueError):
    pass


def seeded_game(index):
    """The index-th game of the default list: ids G001, G002, ..., every other one new."""
    number = index + 1
    return {
        "gameId": "G%03d" % number,
        "name": "Game %d" % number,
        "description": "The description of game %d." % number,
        "link": "https://play.example.com/store/apps/details?id=com.example.game%d" % number,
        "icon": ICON_URL % (100 + number),
        "scheme": "game%d://" % number,
        "packageName": "com.example.game%d" % number,
        "isNew": 1 if index % 2 == 0 else 0,
    }


def _with_base(value, base_url):
    if isinstance(value, dict):
        return {key: _with_base(item, base_url) for key, item in value.items()}
    if isinstance(value, list):
        return [_with_base(item, base_url) for item in value]
    if isinstance(value, str):
        return value.replace("{base}", base_url)
    return value


class CrossGameState:
    def __init__(self, api_user, api_pass):
        self.lock = threading.Lock()
        self.api_user = api_user
        self.api_pass = api_pass
        self.reset()

    def reset(self):
        with self.lock:
            self.games = [seeded_game(index) for index in range(DEFAULT_GAME_COUNT)]
            # None leaves the key out of the answer; anything else is sent as it stands.
            self.ui_text = dict(DEFAULT_UI_TEXT)
            self.send_game_list = True
            self.clicks = []

    def knows(self, path):
        return path == PATH

    # ----- answers --------------------------------------------------------

    def answer(self, fields, base_url):
        """The JSON answer (a dict) for one form, whose first value of each name counts."""
        with self.lock:
            if self.api_pass is None or fields.get("api_user") != self.api_user \
                    or fields.get("api_pass") != self.api_pass:
                return {"status": STATUS_BAD_API_CREDENTIALS, "message": "Invalid API user or password."}
            action = fields.get("action")
            if action == "getCrossGame":
                return self._game_list(fields, base_url)
            if action == "clickCrossGameBtn":
                return self._click(fields)
            return {"status": STATUS_BAD_FIELD, "message": "Unknown action."}

    @staticmethod
    def _missing(fields, names):
        return [name for name in names if name not in fields]

    def _game_list(self, fields, base_url):
        missing = self._missing(fields, GAME_LIST_FIELDS)
        if missing:
            return {"status": STATUS_BAD_FIELD, "message": "Missing " + ", ".join(missing) + "."}
        answer = {"status": STATUS_OK, "message": ""}
        if self.ui_text is not None:
            answer["uiText"] = copy.deepcopy(self.ui_text)
        if self.send_game_list:
            # The asking game is not offered to itself.
            answer["gameList"] = [_with_base(game, base_url) for game in self.games
                                  if not (isinstance(game, dict) and game.get("gameId") == fields["gameId"])]
        return answer

    def _click(self, fields):
        missing = self._missing(fields, CLICK_FIELDS)
        if missing:
            return {"status": STATUS_BAD_FIELD, "message": "Missing " + ", ".join(missing) + "."}
        if fields["type"] not in ("0", "1"):
            return {"status": STATUS_BAD_FIELD, "message": "type must be 0 or 1."}
        known = {game.get("gameId") for game in self.games if isinstance(game, dict)}
        if fields["clickGameId"] not in known:
            return {"status": STATUS_UNKNOWN_GAME, "message": "No such game."}
        self.clicks.append({name: fields[name] for name in CLICK_FIELDS})
        return {"status": STATUS_OK, "message": "Thank you."}

    # ----- control --------------------------------------------------------

    def control(self, request):
        """Op "cross_game": optional "games" (a list sent as it stands), "game_count" (that
        many default games), "ui_text" (an object, any other JSON value, or null to leave it
        out), "game_list" (false leaves "gameList" out). Returns the state."""
        with self.lock:
            if "games" in request:
                if not isinstance(request["games"], list):
                    raise ControlError("games must be a list")
                self.games = copy.deepcopy(request["games"])
            if "game_count" in request:
                count = request["game_count"]
                if isinstance(count, bool) or not isinstance(count, int) or not 0 <= count <= 1000:
                    raise ControlError("game_count must be a whole number from 0 to 1000")
                self.games = [seeded_game(index) for index in range(count)]
            if "ui_text" in request:
                self.ui_text = copy.deepcopy(request["ui_text"])
            if "game_list" in request:
                if not isinstance(request["game_list"], bool):
                    raise ControlError("game_list must be true or false")
                self.send_game_list = request["game_list"]
            return {"cross_game": {"games": copy.deepcopy(self.games), "ui_text": copy.deepcopy(self.ui_text),
                                   "game_list": self.send_game_list, "clicks": copy.deepcopy(self.clicks)}}
