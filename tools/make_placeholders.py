#!/usr/bin/env python3
"""Writes the placeholder resources of the game into assets/.

Every picture, font, sound and property list that the game's code asks for by name gets a
plain stand-in, so that every lookup succeeds on the desktop build: pictures of the size the
layout expects, each showing what it stands for (a board piece in its colour with its key's
symbol, a button raised as a button, else a flat fill), with a 1-pixel darker border that makes
neighbours distinguishable and its name in small writing along the bottom, so that a snapshot
of a screen reads as the game and still shows which picture lies where; silent
sounds, copies of DejaVu Sans under the game's font names, and the property lists with their
entries in the order the code indexes them. The script also writes tools/resource_inventory.txt,
the list of every name with its kind and size.

The output is deterministic: the same bytes on every run. The localisation files
(assets/Localized_*.txt) are written by hand and are not touched here.

    python3 tools/make_placeholders.py            # write assets/ and the inventory
    python3 tools/make_placeholders.py --check    # verify the committed files match

Python 3 standard library only.
"""

import argparse
import hashlib
import os
import shutil
import struct
import sys
import tempfile
import wave
import zlib
from functools import lru_cache
from math import cos, pi

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
INVENTORY = os.path.join(ROOT, "tools", "resource_inventory.txt")

LANGUAGES = ("en", "jp", "kr")  # the request codes that language-specific names carry

DEJAVU_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DEJAVU_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"
FONT_NAMES = ("DOVarav_o.ttf", "FZCuYuan-M03T.ttf")

# Files in assets/ that this script does not write.
HAND_WRITTEN = ("README.md", "Localized_en.txt", "Localized_jp.txt", "Localized_kr.txt")


# ----------------------------------------------------------------------------------------------
# The pictures. Each entry: (name, width, height, basis, what it is). The basis says where the
# size comes from: "layout" when the screens' placement rules fix or imply it, "guess" when it
# only has to look plausible.
# ----------------------------------------------------------------------------------------------

def numbered(pattern, first, last):
    return [pattern % i for i in range(first, last + 1)]


def per_language(pattern):
    return [pattern % lang for lang in LANGUAGES]


def group(names, width, height, basis, what):
    return [(name, width, height, basis, what) for name in names]


# The two property lists the board pieces read. Their order is the contract: a colour piece
# shows entry (colour - 1) * 3 + (symbol - 1) of the brick list; the item list holds the
# magic-bomb frames (six per colour, colours 1 to 5), then the four clock frames, then the
# colour-spread frames (four per colour).
BRICK_NAMES = ["brick_%d_%d.png" % (colour, symbol) for colour in range(1, 6) for symbol in range(1, 4)]
ITEM_NAMES = (
    ["item_201_%d_%02d.png" % (colour, frame) for colour in range(1, 6) for frame in range(6)]
    + ["item_202_%02d.png" % frame for frame in range(4)]
    + ["item_203_%d_%02d.png" % (colour, frame) for colour in range(1, 6) for frame in range(4)]
)
assert len(BRICK_NAMES) == 15 and len(ITEM_NAMES) == 54


def picture_table():
    p = []
    # Backdrops and screens
    p += group(["landing_bg01_android.png", "landing_bg02_android.png"], 320, 480, "layout",
               "day/night backdrop, drawn at scale 2 from the window's lower left corner")
    p += group(["game_bg01.png", "landing_bg02.png"], 640, 910, "layout",
               "play screen day/night backdrop, unscaled, bottom edge 50 above the window bottom")
    p += group(["loading_bg.png"], 640, 960, "layout", "loading screen background, lower left at (0, 0)")
    p += group(numbered("loading_vozid_%04d.png", 1, 18), 300, 300, "guess",
               "loading animation frame, bottom edge 20 above the window centre")
    p += group(["companyLogo.png"], 1000, 500, "guess", "company logo, shown at scale 0.4")
    p += group(numbered("landing_cloud0%d.png", 1, 1), 300, 120, "guess", "cloud")
    p += group(numbered("landing_cloud0%d.png", 2, 2), 240, 100, "guess", "cloud")
    p += group(numbered("landing_cloud0%d.png", 3, 3), 200, 80, "guess", "cloud")
    p += group(["landing_star.png"], 40, 40, "guess", "night star")
    p += group(numbered("landing_light%d.png", 1, 3), 320, 480, "guess",
               "sky light, top left corner at the window's top left")
    p += group(numbered("landing_pomble%d.png", 1, 7), 120, 120, "guess",
               "landing decoration piece (1 is reserved, 2 to 7 are shown)")
    p += group(["landing_veve.png", "landing_rura.png", "landing_vizuv.png", "landing_zizo.png",
                "landing_vozid.png"], 240, 280, "guess", "landing mascot")
    p += group(per_language("landing_name_%s.png"), 560, 220, "guess", "game title logo")
    # Common buttons
    p += group(["btn_01.png", "btn_02.png"], 240, 100, "guess", "landing social-login / guest button")
    p += group(["btn_05.png"], 260, 110, "guess", "landing PLAY button")
    p += group(["btn_03.png"], 220, 100, "guess", "status frame play button")
    p += group(["btn_back.png"], 150, 80, "guess", "back button, top left")
    p += group(["btn_04.png"], 180, 80, "guess", "bubble confirm / tutorial NEXT / ASK_FRIENDS button")
    p += group(["btn_07.png", "btn_15.png"], 150, 70, "layout",
               "message-box choice button (two fit between the 95-point margins), heart-shop BUY, LOGIN")
    p += group(["btn_08.png", "btn_09.png", "btn_14.png"], 260, 90, "guess",
               "large menu button (settings and pause entries, CONTINUE, GET_REWARD)")
    p += group(["btn_10.png", "btn_11.png"], 120, 60, "guess", "list row button (SEND, INVITE, ASK, BUY, OK, CLAIM)")
    p += group(["btn_16.png"], 300, 80, "guess", "add-more-friends row button")
    p += group(["btn_17.png", "btn_pause.png"], 70, 70, "guess", "in-game help / pause button")
    p += group(["btn_add.png"], 80, 84, "layout",
               "add button; the first-play guide frames a 52 x 44 part of it, 14 in and 20 up")
    p += group(["btn_addheart.png", "btn_addheart02.png"], 70, 70, "guess", "give-heart button (ready / given)")
    p += group(["btn_addppl.png"], 120, 90, "guess", "add-friends button")
    p += group(["btn_arw01.png", "btn_arw02.png"], 80, 70, "guess", "how-to-play page arrow")
    p += group(["btn_cross.png"], 70, 70, "guess", "close cross")
    p += group(["btn_fb.png", "btn_setting_small.png", "btn_sound01.png", "btn_sound02.png"], 80, 80, "guess",
               "landing top-right button (social page, settings, sound on/off)")
    p += group(["btn_msg.png"], 80, 80, "guess", "message button of the ranking bar")
    p += group(per_language("btn_friend_%s.png") + per_language("btn_world_%s.png"), 160, 90, "guess",
               "friends / world ranking tab button")
    p += group(["btn_word_aboutus_0%d_%s.png" % (i, lang) for i in range(1, 4) for lang in LANGUAGES],
               200, 50, "guess", "about-us link caption picture")
    # Popups
    p += group(["popmsg_02.png"], 540, 400, "guess", "message box")
    p += group(["popmsg_03.png"], 520, 300, "guess", "speech bubble")
    p += group(["popmsg_06.png"], 620, 520, "layout",
               "calendar / reward / continue panel: four 122-point day columns from x 60, two rows from 140 below the top")
    p += group(["popmsg_vozid01.png"], 220, 300, "guess", "tutorial guide mascot")
    p += group(["character01.png", "character02.png"], 300, 400, "guess", "bubble mascot / pause mascot")
    p += group(["zizo2.png", "vozid2.png"], 260, 300, "guess", "board screen mascots (scale 0.7 / 0.8)")
    p += group(["zizo3.png", "vozid3.png"], 200, 240, "guess", "end-of-game mascots")
    p += group(["loading_cicle_01.png"], 128, 128, "guess", "busy spinner, shown at scale 0.5")
    # Status frame, coin and gem bar, ranking bar
    p += group(["rank_topbar.png"], 400, 90, "layout",
               "coin and gem strip: plates at 25 and TW - 15, add buttons at 155 and 345")
    p += group(["bar_money_02.png", "bar_diamond_02.png"], 170, 60, "layout", "coin / gem plate")
    p += group(["table_ranking03.png"], 600, 150, "layout",
               "ranking bar plate: hearts 105 below its top, experience fill 93 up, so about 150 high")
    p += group(["bar_level_01b.png"], 320, 50, "layout", "experience bar frame")
    p += group(["bar_level_02b.png"], 220, 24, "layout", "experience bar fill, from x 110, scaled by the percentage")
    p += group(["bar_level_03.png"], 80, 80, "guess", "level badge")
    p += group(["heart01.png", "heart02.png"], 44, 40, "guess", "full / empty heart slot (pitch = width)")
    p += group(["bar_addheart02.png"], 90, 44, "layout", "heart plate; the first-play guide frames it as 90 x 44")
    p += group(["icn_number.png"], 40, 40, "guess", "unread / count badge")
    p += group(["table_ranking04.png"], 600, 640, "layout",
               "status frame content box: list view 112.5 to 590 below its top, 180 below the window top")
    p += group(["table_ranking05.png"], 600, 750, "layout", "content box for a 1136-high window (110 taller)")
    p += group(["table_ranking04b.png"], 600, 60, "guess", "content box bottom overlay")
    p += group(["table_setting.png"], 600, 740, "guess",
               "board of the board screens; content layer is 90 narrower and 155 lower")
    # Lists
    p += group(["table_rankingcurrent.png"], 526, 110, "layout",
               "list row template (never shown); width = the fixed 526-point list touch area")
    p += group(["table_rankingcurrent2.png"], 426, 130, "layout", "own row tap area: (row width - 100) x (row height + 20)")
    p += group(["line_ranking.png"], 500, 4, "guess", "row separator")
    p += group(["bar_weekly.png"], 460, 60, "guess", "weekly bar with the count-down")
    p += group(["icn_friend.png", "icn_world.png"], 60, 60, "guess", "friends / world icon")
    p += group(numbered("icon_badge_%d.png", 1, 3) + ["ranking_icon4.png"], 60, 60, "guess", "rank badge")
    p += group(["ranking_profilepic.png"] + numbered("ranking_profilepic_0%d.png", 0, 5)
               + numbered("ranking_profilepic02_0%d.png", 1, 5), 90, 90, "guess", "profile picture placeholder")
    p += group(["fb_photo_frame.png", "fb_photo_frame03.png"], 100, 100, "guess", "profile picture frame")
    p += group(["fb_photo_level.png"], 50, 34, "guess", "level plate under the picture")
    p += group(["ranking_guset.png"], 530, 330, "layout", "guest panel over the guest shade (content box height - 309 high)")
    p += group(["icn_facebook.png"], 40, 40, "guess", "social-network icon on the LOGIN button")
    p += group(["bar_worldrank01.png"] + per_language("bar_worldrank02_%s.png"), 526, 130, "guess",
               "world ranking banner (own rank / guest)")
    p += group(per_language("img_nomessage_%s.png"), 400, 200, "guess", "empty message list")
    p += group(["img_aboutus_bottom.png"], 510, 150, "guess", "about-us bottom picture (holder width)")
    # Shops, end of game, level up, daily bonus
    p += group(["table_shoparea01.png"], 480, 200, "guess", "offer / record panel")
    p += group(["table_shoparea02.png"], 480, 80, "guess", "best-score / level plate")
    p += group(["table_shoparea03.png"], 370, 100, "guess", "score plate, shown at scale 1.3")
    p += group(["icn_level.png"], 150, 150, "guess", "level badge (end of game at 0.5, level up at 1)")
    p += group(["icn_itemcredit.png", "icn_itemgem.png"], 120, 120, "guess", "coin / gem pack icon")
    p += group(numbered("icn_item0%d.png", 1, 9), 120, 120, "guess", "consumable item icon, ids 1 to 9")
    p += group(["icn_diamond.png", "icn_diamond02.png"], 60, 55, "guess", "gem icon")
    p += group(["heart03.png"], 60, 55, "guess", "heart on the heart-shop offer")
    p += group(["login_day_box.png"] + ["login_day%d_%s.png" % (d, lang) for d in range(1, 8) for lang in LANGUAGES]
               + ["login_g_day%d_%s.png" % (d, lang) for d in range(1, 8) for lang in LANGUAGES],
               122, 122, "layout", "daily-bonus day cell (the glow assumes 122-point cells)")
    p += group(["login_lock.png"], 50, 60, "layout", "day lock, left edge 65 into the cell")
    p += group(["login_gift_fx.png"], 200, 200, "guess", "turning glow")
    p += group(["login_pop_vozid.png", "continue_pop_vozid.png"], 250, 320, "guess", "popup mascot")
    # Play screen: board, pieces, keyboard, top bar
    p += group(["grid_cell.png"], 100, 100, "layout", "board cell background (cells are 100 board units)")
    p += group(BRICK_NAMES, 104, 104, "layout", "colour piece (brickName entry); pieces are 104 x 104")
    p += group(ITEM_NAMES, 104, 104, "layout", "item piece frame (itemName entry)")
    p += group(numbered("brick_91_%02d.png", 0, 11) + numbered("brick_92_%02d.png", 0, 12)
               + numbered("brick_93_%02d.png", 0, 11), 104, 104, "layout", "special piece animation frame")
    p += group(numbered("fx_bomb_%02d.png", 0, 14), 104, 104, "layout", "star effect frame (104 x 104 effect)")
    p += group(numbered("fx_spb_1_%02d.png", 0, 14), 264, 264, "guess",
               "bomb blast frame; at scale 1/0.85 it covers the 3 x 3 cells")
    p += group(numbered("fx_spb_2_%02d.png", 0, 14), 600, 88, "guess",
               "cross beam frame, anchored at the piece edge; 600 reaches across the board")
    p += group(numbered("fx_spb_3_%02d.png", 0, 19), 608, 260, "guess",
               "three-row blast frame; at scale 1.15 about the board's width and three rows")
    p += group(numbered("score_star_%02d.png", 1, 7), 104, 104, "layout", "score star frame (104 x 104 sprite)")
    p += group(["keyboard_base.png"], 640, 240, "layout", "keyboard base; its top 226 points are shown")
    p += group(["keyboard_silverpaper.png"], 640, 80, "layout", "keyboard cover; its top 60 points are shown")
    p += group(["keyboard_key1.png", "keyboard_key2.png"], 194, 200, "layout",
               "key (normal / pressed): three keys from x 15, 14 apart, fill the 640-point width")
    p += group(numbered("keyboard_hint%d.png", 1, 3), 100, 100, "guess", "key symbol (left, up, right)")
    p += group(["bar_ingame_top.png"], 620, 90, "guess", "in-game top bar, at (10, H - height)")
    p += group(["bar_ingame_score.png"], 240, 60, "layout", "score plate: its ten score slots need 180 points")
    p += group(["bar_ingame_time1.png"], 150, 40, "guess", "time / progress bar frame")
    p += group(["bar_ingame_time2.png"], 142, 30, "layout", "time / progress bar fill: 8 + 126 + 8 = 142 points")
    p += group(numbered("score_%d.png", 0, 9) + ["score_com.png"], 20, 30, "layout", "score digit (slots 20 apart)")
    p += group(["timesup_red.png"], 40, 960, "layout", "red edge strip, turned onto each window edge")
    p += group(numbered("bg_combo_%02d.jpg", 0, 8), 640, 960, "guess", "amazing-mode backdrop frame, top at the window top")
    p += group(["start_glow.png", "start_star.png"], 500, 500, "guess", "start show glow / turning star")
    p += group(["start_character.png"], 300, 300, "guess", "start show mascot")
    p += group(per_language("start_en_ready_%s.png") + per_language("start_%s.png"), 300, 100, "guess",
               "start show caption (ready / start)")
    p += group(["pop_word_combo.png"], 300, 100, "guess", "combo caption")
    p += group(per_language("pop_word_nomove_%s.png"), 400, 100, "guess", "no-move caption")
    p += group(per_language("pop_word_timesup_%s.png"), 400, 120, "guess", "time-up caption")
    p += group(["htp_arw_01.png"], 260, 60, "guess", "tutorial arrow along a three-piece row")
    p += group(["htp_arw_02.png"], 176, 176, "guess", "tutorial arrow over a two-by-two corner")
    p += group(["htp_arw_03.png"], 172, 60, "guess", "tutorial arrow along two pieces")
    p += group(["htp_finger01.png", "htp_finger02.png"], 100, 120, "guess", "tutorial finger (keys / pieces)")
    # Continue offer, how to play
    p += group(per_language("continue_timesup_%s.png"), 400, 80, "guess", "continue offer title")
    p += group(["continue_clock00.png", "continue_clock08.png"], 200, 200, "guess", "continue clock face / hand")
    p += group(numbered("continue_num%d.png", 0, 10), 100, 80, "guess", "continue clock number")
    p += group(numbered("htp_img_0%d.jpg", 1, 6)
               + ["htp_img_0%d_%s.jpg" % (i, lang) for i in range(7, 11) for lang in LANGUAGES],
               480, 300, "guess", "how-to-play page picture (pages are 510 wide)")
    # More-games panel, portrait and landscape
    for style in ("main01", "main02"):
        p += group(["cgn_btn_%s_%s_%s.png" % (style, state, press) for state in ("open", "close")
                    for press in ("off", "on")], 340, 112, "layout",
                   "more-games tab; its text box is 240 x 72 at (90, 56)")
    p += group(["cgn_img_bg02.png"], 640, 960, "layout", "more-games touch shield, the whole window")
    p += group(["cgn_img_bg01.png"], 640, 772, "layout", "more-games backdrop, from y 188 to the window top")
    p += group(["cgn_img_topBar.png"], 640, 94, "layout", "more-games top bar, above the 658-point view")
    p += group(["cgn_img_lowerBar.png"], 640, 20, "layout", "more-games lower bar, from y 188 to the view at 208")
    p += group(["cgn_btn_close_off.png", "cgn_btn_close_on.png"], 60, 60, "guess", "more-games close button")
    p += group(numbered("cgn_img_content_bg%02d.png", 1, 2), 640, 334, "layout",
               "more-games row, centred 167 below the container top")
    p += group(["cgn_img_content_appIcon.png"], 150, 150, "layout", "game icon placeholder (icons show 150 wide)")
    p += group(["cgn_icon_new.png"], 70, 40, "guess", "new badge")
    p += group(["cgn_btn_play_off.png", "cgn_btn_play_on.png", "cgn_btn_download_off.png",
                "cgn_btn_download_on.png"], 272, 68, "layout", "row button; its label box is 272 x 68 at (136, 34)")
    p += group(["cgn_land_img_bg02.png"], 960, 640, "guess", "landscape touch shield")
    p += group(["cgn_land_img_bg01.png"], 960, 553, "layout", "landscape backdrop, from y 87")
    p += group(["cgn_land_img_topBar.png"], 960, 85, "layout", "landscape top bar, above the 448-point view at 107")
    p += group(["cgn_land_img_lowerBar.png"], 960, 20, "layout", "landscape lower bar, from y 87 to the view at 107")
    p += group(numbered("cgn_land_img_content_bg%02d.png", 1, 2), 556, 448, "layout", "landscape row, 556 apart, 448 high")
    names = [entry[0] for entry in p]
    assert len(names) == len(set(names)), "a picture is listed twice"
    assert not any(name.startswith("missing") for name in names)
    return p


# The pictures the loading screen preloads before the first game: the play screen's own
# pictures that do not depend on the language (animation frames are built by the loading
# screen's animation preloading).
def image_file_names():
    return (["game_bg01.png", "landing_bg02.png", "landing_bg02_android.png", "grid_cell.png",
             "keyboard_base.png", "keyboard_silverpaper.png", "keyboard_key1.png", "keyboard_key2.png",
             "keyboard_hint1.png", "keyboard_hint2.png", "keyboard_hint3.png",
             "bar_ingame_top.png", "bar_ingame_score.png", "bar_ingame_time1.png", "bar_ingame_time2.png",
             "btn_pause.png", "btn_17.png"]
            + numbered("score_%d.png", 0, 9) + ["score_com.png"]
            + BRICK_NAMES
            + ["timesup_red.png", "start_glow.png", "start_star.png", "start_character.png",
               "pop_word_combo.png", "bg_combo_00.jpg", "htp_arw_01.png", "htp_arw_02.png", "htp_arw_03.png",
               "htp_finger01.png", "htp_finger02.png", "popmsg_vozid01.png", "popmsg_03.png", "btn_04.png",
               "popmsg_06.png", "continue_clock00.png", "continue_clock08.png", "icn_diamond.png",
               "continue_pop_vozid.png", "btn_cross.png", "btn_14.png",
               "landing_cloud01.png", "landing_cloud02.png", "landing_cloud03.png", "landing_star.png"])


PROPERTY_LISTS = (
    ("brickName.plist", lambda: BRICK_NAMES, "colour piece pictures, entry (colour - 1) * 3 + (symbol - 1)"),
    ("itemName.plist", lambda: ITEM_NAMES,
     "item frames: 0-29 magic bomb (6 per colour), 30-33 clock, 34-53 colour spread (4 per colour)"),
    ("imageFileName.plist", image_file_names, "pictures the loading screen preloads, in order"),
)

WAV_SOUNDS = (
    ("sfx_UI_btn.wav", "button click"),
    ("sfx_keyTapSuccess2.wav", "key accepted"),
    ("sfx_tileSp1.wav", "bomb special blast"),
    ("sfx_tileSp2.wav", "cross special blast"),
    ("sfx_tileClearMagicBomb.wav", "magic bomb item"),
    ("sfx_win.wav", "end of game"),
    ("sfx_levelup.wav", "level up"),
)
M4A_SOUNDS = (
    ("lumora_sfx_set3.m4a", "looping menu music"),
    ("sfx_timesup.m4a", "time-up warning music, played once"),
    ("sfx_tileCollidev3.m4a", "pieces landing after a clear"),
)
MP3_SOUNDS = tuple(("combo%d.mp3" % i, "combo %d%s" % (i, " and above" if i == 7 else "")) for i in range(1, 8))

# Font names that the code passes to labels but that are system fonts, not files.
SYSTEM_FONTS = (
    ("Arial", "about-us player id and description"),
    ("Helvetica", "more-games descriptions"),
    ("Helvetica-Bold", "more-games titles, names, tab and button labels"),
)


# ----------------------------------------------------------------------------------------------
# Colours
# ----------------------------------------------------------------------------------------------

def colours_for(name):
    """A flat fill derived from the name, kept in a mid range so the darker border shows."""
    digest = hashlib.sha256(name.encode("utf-8")).digest()
    fill = tuple(70 + digest[i] % 160 for i in range(3))
    border = tuple(value * 3 // 5 for value in fill)
    return fill, border


def text_colour(fill):
    """Dark writing on light fills, light writing on dark ones."""
    r, g, b = fill
    return (24, 24, 24) if 0.299 * r + 0.587 * g + 0.114 * b > 150 else (248, 248, 248)


# ----------------------------------------------------------------------------------------------
# The name written on each picture, in a 5 x 8 bitmap font of our own: letters, digits and the
# few signs that file names use. Rows from the top; the baseline is row 6, row 7 holds
# descenders. Characters not drawn here show as a filled box.
# ----------------------------------------------------------------------------------------------

GLYPHS = {
    "A": ".###. #...# #...# ##### #...# #...# #...#", "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".###. #...# #.... #.... #.... #...# .###.", "D": "####. #...# #...# #...# #...# #...# ####.",
    "E": "##### #.... #.... ####. #.... #.... #####", "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".###. #...# #.... #.### #...# #...# .####", "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.", "J": "..### ...#. ...#. ...#. ...#. #..#. .##..",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#", "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...#", "N": "#...# #...# ##..# #.#.# #..## #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.", "P": "####. #...# #...# ####. #.... #.... #....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.#", "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".#### #.... #.... .###. ....# ....# ####.", "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.", "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.", "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..", "Z": "##### ....# ...#. ..#.. .#... #.... #####",
    "a": "..... ..... .###. ....# .#### #...# .####", "b": "#.... #.... #.##. ##..# #...# #...# ####.",
    "c": "..... ..... .###. #.... #.... #...# .###.", "d": "....# ....# .##.# #..## #...# #...# .####",
    "e": "..... ..... .###. #...# ##### #.... .###.", "f": "..##. .#..# .#... ###.. .#... .#... .#...",
    "g": "..... ..... .#### #...# #...# .#### ....# .###.", "h": "#.... #.... #.##. ##..# #...# #...# #...#",
    "i": "..#.. ..... .##.. ..#.. ..#.. ..#.. .###.", "j": "...#. ..... ..##. ...#. ...#. ...#. #..#. .##..",
    "k": "#.... #.... #..#. #.#.. ##... #.#.. #..#.", "l": ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "m": "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#", "n": "..... ..... #.##. ##..# #...# #...# #...#",
    "o": "..... ..... .###. #...# #...# #...# .###.", "p": "..... ..... ####. #...# #...# ####. #.... #....",
    "q": "..... ..... .#### #...# #...# .#### ....# ....#", "r": "..... ..... #.##. ##..# #.... #.... #....",
    "s": "..... ..... .###. #.... .###. ....# ####.", "t": ".#... .#... ###.. .#... .#... .#..# ..##.",
    "u": "..... ..... #...# #...# #...# #..## .##.#", "v": "..... ..... #...# #...# #...# .#.#. ..#..",
    "w": "..... ..... #...# #...# #.#.# #.#.# .#.#.", "x": "..... ..... #...# .#.#. ..#.. .#.#. #...#",
    "y": "..... ..... #...# #...# #...# .#### ....# .###.", "z": "..... ..... ##### ...#. ..#.. .#... #####",
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.", "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####", "3": "##### ...#. ..#.. ...#. ....# #...# .###.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.", "5": "##### #.... ####. ....# ....# #...# .###.",
    "6": "..##. .#... #.... ####. #...# #...# .###.", "7": "##### ....# ...#. ..#.. .#... .#... .#...",
    "8": ".###. #...# #...# .###. #...# #...# .###.", "9": ".###. #...# #...# .#### ....# ...#. .##..",
    "_": "..... ..... ..... ..... ..... ..... ..... #####", ".": "..... ..... ..... ..... ..... .##.. .##..",
    "-": "..... ..... ..... ##### ..... ..... .....",
    ",": "..... ..... ..... ..... ..... .##.. ..#.. .#...",
}
GLYPH_WIDTH, GLYPH_HEIGHT = 5, 8
GLYPH_PITCH, LINE_PITCH = GLYPH_WIDTH + 1, GLYPH_HEIGHT + 1  # one blank column and row between
TEXT_MARGIN = 3  # kept clear inside the picture's edge
MAX_TEXT_SCALE = 6


@lru_cache(maxsize=None)
def glyph_cells(character):
    """The lit cells (column, row) of a character."""
    rows = GLYPHS.get(character, " ".join(["#####"] * 7)).split()
    return tuple((x, y) for y, row in enumerate(rows) for x, cell in enumerate(row) if cell == "#")


def wrap(text, per_line, split_words):
    """Lines of at most per_line characters, broken after an underscore or before the
    extension; a word longer than a line is split anywhere when split_words allows, else
    the text does not wrap (None)."""
    words, word = [], ""
    for character in text:
        if character == "." and word:
            words.append(word)
            word = ""
        word += character
        if character == "_":
            words.append(word)
            word = ""
    if word:
        words.append(word)
    lines = [""]
    for word in words:
        if len(word) > per_line and not split_words:
            return None
        while word:
            room = per_line - len(lines[-1])
            if len(word) <= room:
                lines[-1] += word
                word = ""
            elif lines[-1]:
                lines.append("")
            else:
                lines[-1], word = word[:per_line], word[per_line:]
                lines.append("")
    return [line for line in lines if line]


def shows_its_character(name):
    """Pictures that stand for one character (a score digit, a clock number) show it large:
    the game puts them side by side as a number."""
    return name.startswith(("score_", "continue_num")) and not name.startswith("score_star")


def text_layout(name, width, height):
    """The writing of the name that fits, as (scale, lines), at the largest scale the first
    of these allows: the whole name, the name without its extension, either with words split
    across lines, and last the name's last part (the number of a numbered series). None when
    not even that fits. The name is small (what the picture shows is its figure), but for a
    picture that stands for its character."""
    stem = name.rsplit(".", 1)[0]
    room_x, room_y = width - 2 * TEXT_MARGIN, height - 2 * TEXT_MARGIN
    choices = [(name, False), (stem, False), (name, True), (stem, True), (stem.rsplit("_", 1)[-1], True)]
    largest = 1
    if shows_its_character(name):
        choices = [(stem.rsplit("_", 1)[-1].replace("num", "").replace("com", ","), True)]
        largest = MAX_TEXT_SCALE
    for text, split_words in choices:
        for scale in range(largest, 0, -1):
            per_line = (room_x + scale) // (GLYPH_PITCH * scale)
            lines = wrap(text, per_line, split_words) if per_line >= 1 else None
            if lines and len(lines) * LINE_PITCH * scale - scale <= room_y:
                return scale, lines
    return None


def text_pixels(name, width, height):
    """The picture's pixels (x, y) that the writing covers, centred line by line."""
    layout = text_layout(name, width, height)
    if layout is None:
        return frozenset()
    scale, lines = layout
    text_height = len(lines) * LINE_PITCH * scale - scale
    # Large writing in the middle; small writing along the bottom edge, under the figure.
    top = (height - text_height) // 2 if scale > 1 else max(TEXT_MARGIN, height - TEXT_MARGIN - 1 - text_height)
    lit = set()
    for number, line in enumerate(lines):
        left = (width - (len(line) * GLYPH_PITCH * scale - scale)) // 2
        y0 = top + number * LINE_PITCH * scale
        for index, character in enumerate(line):
            x0 = left + index * GLYPH_PITCH * scale
            for cx, cy in glyph_cells(character):
                for dy in range(scale):
                    for dx in range(scale):
                        lit.add((x0 + cx * scale + dx, y0 + cy * scale + dy))
    return frozenset(lit)


# ----------------------------------------------------------------------------------------------
# Figures: what a picture stands for, drawn over its fill, so that a snapshot of a screen reads
# as the game. A figure is a function of the pixel (x, y) that gives its colour there, or None
# where the fill shows.
# ----------------------------------------------------------------------------------------------

PIECE_COLOURS = {1: (222, 64, 64), 2: (238, 194, 44), 3: (72, 172, 84), 4: (62, 112, 222), 5: (152, 84, 204)}
WHITE, DARK = (250, 250, 250), (40, 40, 40)


def up_arrow(u, v):
    """Whether (u, v), both -1 to 1 with v down, lies on an arrow pointing up."""
    if -0.85 <= v <= 0.0:
        return abs(u) <= (v + 0.85) / 0.85 * 0.8
    return 0.0 < v <= 0.85 and abs(u) <= 0.28


# The key symbols, 1 to 3: left, up, right.
KEY_SYMBOLS = {1: lambda u, v: up_arrow(v, u), 2: up_arrow, 3: lambda u, v: up_arrow(v, -u)}


def in_disc(u, v, radius=1.0):
    return u * u + v * v <= radius * radius


def diamond(u, v):
    return abs(u) + abs(v) <= 0.9


def cross_bars(u, v):
    return abs(u) <= 0.25 or abs(v) <= 0.25


def three_bars(u, v):
    return any(abs(v - middle) <= 0.16 for middle in (-0.6, 0.0, 0.6))


def clock(u, v):
    if not in_disc(u, v, 0.9):
        return None
    if in_disc(u, v, 0.9) and not in_disc(u, v, 0.75):
        return DARK
    if (abs(u) <= 0.09 and -0.6 <= v <= 0.05) or (abs(v) <= 0.09 and -0.05 <= u <= 0.45):
        return DARK
    return WHITE


def bomb(u, v):
    if abs(u - 0.35) <= 0.12 and -0.95 <= v <= -0.55:
        return (250, 170, 40)  # the fuse
    return DARK if in_disc(u, v + 0.1, 0.75) else None


def symbol_figure(width, height, shape, colour):
    """`shape` in a square of 0.6 of the picture's shorter side, a little above the middle
    (the name goes under it); `shape` answers True (in `colour`), a colour, or None/False."""
    side = 0.6 * min(width, height)
    centre_x, centre_y = width / 2, height / 2 - 0.06 * min(width, height)

    def paint(x, y):
        u, v = (x + 0.5 - centre_x) / (side / 2), (y + 0.5 - centre_y) / (side / 2)
        if abs(u) > 1 or abs(v) > 1:
            return None
        found = shape(u, v)
        if found is True:
            return colour
        return found or None
    return paint


def lighter(colour, share):
    return tuple(int(c + (255 - c) * share) for c in colour)


def darker(colour, share):
    return tuple(int(c * (1 - share)) for c in colour)


def button_figure(width, height, fill):
    """A raised button: a light edge at the top and left, a dark one at the bottom and right,
    a lighter upper half."""
    edge = max(2, min(width, height) // 14)

    def paint(x, y):
        if y < edge or x < edge:
            return lighter(fill, 0.55)
        if y >= height - edge or x >= width - edge:
            return darker(fill, 0.45)
        if y < height * 0.45:
            return lighter(fill, 0.22)
        return None
    return paint


def piece_colour_and_figure(name, width, height):
    """(fill, figure) of a board piece, or None for a picture that is no piece."""
    parts = name.rsplit(".", 1)[0].split("_")
    if parts[0] == "brick" and len(parts) == 3 and parts[1].isdigit() and int(parts[1]) in PIECE_COLOURS:
        colour, symbol = int(parts[1]), int(parts[2])
        return PIECE_COLOURS[colour], symbol_figure(width, height, KEY_SYMBOLS[symbol], WHITE)
    if parts[0] == "brick" and parts[1] in ("91", "92", "93"):
        shape = {"91": bomb, "92": cross_bars, "93": three_bars}[parts[1]]
        return (96, 96, 110), symbol_figure(width, height, shape, (250, 170, 40))
    if parts[0] == "item" and parts[1] == "201":
        return PIECE_COLOURS[int(parts[2])], symbol_figure(width, height, bomb, DARK)
    if parts[0] == "item" and parts[1] == "202":
        return (200, 200, 210), symbol_figure(width, height, clock, DARK)
    if parts[0] == "item" and parts[1] == "203":
        return PIECE_COLOURS[int(parts[2])], symbol_figure(width, height, diamond, WHITE)
    if name.startswith("keyboard_hint"):
        return (236, 236, 236), symbol_figure(width, height, KEY_SYMBOLS[int(parts[1][-1])], DARK)
    return None


def is_button(name):
    return name.startswith(("btn_", "cgn_btn_", "keyboard_key"))


def fill_and_figure(name, width, height):
    """The picture's fill, border and figure (None: the fill alone)."""
    fill, border = colours_for(name)
    piece = piece_colour_and_figure(name, width, height)
    if piece:
        fill, figure = piece
        return fill, darker(fill, 0.4), figure
    if is_button(name):
        return fill, border, button_figure(width, height, fill)
    return fill, border, None


class Placeholder:
    """What a placeholder picture shows: its fill, a 1-pixel border and its name."""

    def __init__(self, name, width, height):
        self.width, self.height = width, height
        self.fill, self.border, self.figure = fill_and_figure(name, width, height)
        self.ink = text_colour(self.fill)
        self.text = text_pixels(name, width, height)
        self.text_by_row = {}
        for x, y in self.text:
            self.text_by_row.setdefault(y, []).append(x)
        self.text_rows = frozenset(self.text_by_row)

    def rows(self):
        """The rows of the picture as RGB byte strings."""
        w, h = self.width, self.height
        edge_row = bytes(self.border) * w
        inner_row = edge_row if w <= 2 else bytes(self.border) + bytes(self.fill) * (w - 2) + bytes(self.border)
        out = []
        for y in range(h):
            if y == 0 or y == h - 1:
                out.append(edge_row)
                continue
            row = bytearray(inner_row)
            if self.figure:
                for x in range(1, w - 1):
                    colour = self.figure(x, y)
                    if colour:
                        row[3 * x:3 * x + 3] = bytes(colour)
            for x in self.text_by_row.get(y, ()):
                row[3 * x:3 * x + 3] = bytes(self.ink)
            out.append(bytes(row))
        return out

    def block_masks(self, x0, y0):
        """The border's and the writing's pixels of the 8 x 8 block at (x0, y0), as bits
        y * 8 + x; padding past the picture repeats its last row and column."""
        border_bits = ink_bits = 0
        for i in range(64):
            x, y = min(x0 + i % 8, self.width - 1), min(y0 + i // 8, self.height - 1)
            if x == 0 or y == 0 or x == self.width - 1 or y == self.height - 1:
                border_bits |= 1 << i
            elif (x, y) in self.text:
                ink_bits |= 1 << i
        return border_bits, ink_bits

    def is_flat(self, x0, y0):
        """Whether the 8 x 8 block at (x0, y0) is fill alone (padding past the edge repeats
        the last row and column, which are border)."""
        if x0 == 0 or y0 == 0 or x0 + 8 >= self.width or y0 + 8 >= self.height:
            return False
        return not any(y in self.text_rows for y in range(y0, y0 + 8)) or not any(
            (x, y) in self.text for y in range(y0, y0 + 8) for x in range(x0, x0 + 8))


# ----------------------------------------------------------------------------------------------
# PNG
# ----------------------------------------------------------------------------------------------

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_bytes(name, width, height):
    raw = b"".join(b"\x00" + row for row in Placeholder(name, width, height).rows())
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB, no interlace
    comment = b"Comment\x00placeholder for " + name.encode("utf-8")
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"tEXt", comment)
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


# ----------------------------------------------------------------------------------------------
# Baseline JPEG (colour, no subsampling). Placeholder pictures are flat apart from their border,
# so only blocks that touch the border need a DCT; every other block is its DC value alone.
# The Huffman tables are our own, tuned for that: a 1-bit code for "no DC change" and for
# end-of-block, so a flat block costs 2 bits per component.
# ----------------------------------------------------------------------------------------------

ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
]
JPEG_QUANT = 2  # one step for every coefficient: fine enough for flat colours, keeps AC in range

DC_SYMBOLS = list(range(12))
AC_SYMBOLS = [0x00] + [0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]
# (symbol, code length): one short code for the common symbol, the rest share one longer length.
DC_LENGTHS = [1] + [5] * 11
AC_LENGTHS = [1] + [9] * (len(AC_SYMBOLS) - 1)


def huffman_codes(symbols, lengths):
    """Canonical codes in the order the table lists them (as a decoder rebuilds them)."""
    codes, code, previous = {}, 0, lengths[0]
    for symbol, length in zip(symbols, lengths):
        code <<= length - previous
        codes[symbol] = (code, length)
        code += 1
        previous = length
    return codes


def huffman_segment(table_class, table_id, symbols, lengths):
    counts = [0] * 16
    for length in lengths:
        counts[length - 1] += 1
    body = bytes([(table_class << 4) | table_id]) + bytes(counts) + bytes(symbols)
    return b"\xff\xc4" + struct.pack(">H", len(body) + 2) + body


DC_CODES = huffman_codes(DC_SYMBOLS, DC_LENGTHS)
AC_CODES = huffman_codes(AC_SYMBOLS, AC_LENGTHS)
COSINES = [[cos((2 * x + 1) * u * pi / 16) for x in range(8)] for u in range(8)]


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.buffer = 0
        self.count = 0

    def write(self, value, length):
        self.buffer = (self.buffer << length) | (value & ((1 << length) - 1))
        self.count += length
        while self.count >= 8:
            self.count -= 8
            byte = (self.buffer >> self.count) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0x00)  # byte stuffing
        self.buffer &= (1 << self.count) - 1

    def finish(self):
        if self.count:
            self.write((1 << (8 - self.count)) - 1, 8 - self.count)  # pad with ones
        return bytes(self.out)


def magnitude(value):
    """The JPEG size category of a value and the bits that encode it."""
    size = abs(value).bit_length()
    bits = value if value >= 0 else value + (1 << size) - 1
    return size, bits


@lru_cache(maxsize=None)
def ycbcr(rgb):
    r, g, b = rgb
    return (0.299 * r + 0.587 * g + 0.114 * b,
            -0.168736 * r - 0.331264 * g + 0.5 * b + 128,
            0.5 * r - 0.418688 * g - 0.081312 * b + 128)


@lru_cache(maxsize=None)
def mask_dct(bits):
    """The DCT coefficients (natural order, unquantised) of the 8 x 8 block that is 1 where bit
    y * 8 + x of `bits` is set and 0 elsewhere. A placeholder's block is its fill plus such
    masks (border, writing) times their difference from the fill, and the masks repeat."""
    samples = [(bits >> i) & 1 for i in range(64)]
    rows = [[sum(samples[y * 8 + x] * COSINES[u][x] for x in range(8)) for u in range(8)] for y in range(8)]
    coefficients = [0.0] * 64
    for v in range(8):
        for u in range(8):
            total = sum(rows[y][u] * COSINES[v][y] for y in range(8))
            scale = (0.5 ** 0.5 if u == 0 else 1) * (0.5 ** 0.5 if v == 0 else 1) / 4
            coefficients[v * 8 + u] = total * scale
    return coefficients


@lru_cache(maxsize=None)
def block_coefficients(base, layers):
    """Quantised coefficients in zigzag order of a block of the level-shifted value `base`
    with each (difference, mask bits) of `layers` added."""
    coefficients = [0.0] * 64
    coefficients[0] = base * 8
    for difference, bits in layers:
        coefficients = [c + difference * m for c, m in zip(coefficients, mask_dct(bits))]
    return tuple(int(round(coefficients[i] / JPEG_QUANT)) for i in ZIGZAG)


@lru_cache(maxsize=None)
def block_code(coefficients, dc_difference):
    """The Huffman-coded bits of a block, as (value, length). Most blocks of a placeholder
    are the same flat block again, hence the cache."""
    code = [0, 0]

    def put(value, length):
        code[0] = (code[0] << length) | (value & ((1 << length) - 1))
        code[1] += length

    size, bits = magnitude(dc_difference)
    put(*DC_CODES[size])
    put(bits, size)
    run = 0
    last = 63
    while last and not coefficients[last]:
        last -= 1
    for i in range(1, last + 1):
        if coefficients[i] == 0:
            run += 1
            continue
        while run > 15:
            put(*AC_CODES[0xF0])
            run -= 16
        size, bits = magnitude(coefficients[i])
        put(*AC_CODES[(run << 4) | size])
        put(bits, size)
        run = 0
    if last < 63:
        put(*AC_CODES[0x00])
    return code[0], code[1]


def encode_block(writer, coefficients, previous_dc):
    writer.write(*block_code(coefficients, coefficients[0] - previous_dc))
    return coefficients[0]


def jpeg_bytes(name, width, height):
    picture = Placeholder(name, width, height)
    assert picture.figure is None, "the JPEG writer draws fill, border and writing only"
    fill, border, ink = ycbcr(picture.fill), ycbcr(picture.border), ycbcr(picture.ink)
    flat_blocks = [block_coefficients(fill[c] - 128, ()) for c in range(3)]

    writer = BitWriter()
    previous = [0, 0, 0]
    block_columns, block_rows = (width + 7) // 8, (height + 7) // 8
    for by in range(block_rows):
        for bx in range(block_columns):
            x0, y0 = bx * 8, by * 8
            blocks = flat_blocks
            if not picture.is_flat(x0, y0):
                border_bits, ink_bits = picture.block_masks(x0, y0)
                blocks = [block_coefficients(fill[c] - 128, ((border[c] - fill[c], border_bits),
                                                             (ink[c] - fill[c], ink_bits))) for c in range(3)]
            for c in range(3):
                previous[c] = encode_block(writer, blocks[c], previous[c])
    scan = writer.finish()

    jfif = b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
    quant = b"\x00" + bytes([JPEG_QUANT] * 64)
    frame = struct.pack(">BHHB", 8, height, width, 3) + b"".join(bytes([i, 0x11, 0]) for i in (1, 2, 3))
    scan_header = bytes([3]) + b"".join(bytes([i, 0x00]) for i in (1, 2, 3)) + b"\x00\x3f\x00"
    comment = b"placeholder for " + name.encode("utf-8")

    def segment(marker, body):
        return marker + struct.pack(">H", len(body) + 2) + body

    return (b"\xff\xd8" + segment(b"\xff\xe0", jfif) + segment(b"\xff\xfe", comment)
            + segment(b"\xff\xdb", quant) + segment(b"\xff\xc0", frame)
            + huffman_segment(0, 0, DC_SYMBOLS, DC_LENGTHS) + huffman_segment(1, 0, AC_SYMBOLS, AC_LENGTHS)
            + segment(b"\xff\xda", scan_header) + scan + b"\xff\xd9")


# ----------------------------------------------------------------------------------------------
# Sounds, property lists, fonts
# ----------------------------------------------------------------------------------------------

WAV_RATE = 22050


def write_wav(path):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(WAV_RATE)
        out.writeframes(b"\x00\x00" * (WAV_RATE // 10))  # 0.1 s of silence


def placeholder_audio_bytes(name):
    # The desktop audio stand-in only records which names are played; it never decodes these.
    return ("PLACEHOLDER AUDIO %s: not a real %s stream\n" % (name, name.rsplit(".", 1)[1].upper())).encode("ascii")


def plist_bytes(names):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<array>"]
    lines += ["\t<string>%s</string>" % name for name in names]
    lines += ["</array>", "</plist>", ""]
    return "\n".join(lines).encode("utf-8")


def font_licence_text():
    with open(DEJAVU_COPYRIGHT, encoding="utf-8") as source:
        text = source.read()
    # The stanza of the fonts themselves ("Files: *"), up to the packaging's own stanza.
    start = text.index("Files: *")
    end = text.index("\nFiles:", start + 1)
    stanza = text[start:end].rstrip("\n")
    lines = [line[1:] if line.startswith(" ") else line for line in stanza.splitlines()]
    lines = ["" if line == "." else line for line in lines]
    header = [
        "The font files in this folder are copies of DejaVu Sans (DejaVuSans.ttf from the Debian",
        "package fonts-dejavu-core), stored under the names the game asks for. They stand in for",
        "the game's own fonts and are not those fonts.",
        "",
    ]
    header += ["%s is a copy of DejaVu Sans (DejaVuSans.ttf)." % name for name in FONT_NAMES]
    header += ["", "DejaVu fonts: https://dejavu-fonts.github.io/", "", "Licence of the DejaVu and Bitstream Vera fonts:", ""]
    return ("\n".join(header + lines) + "\n").encode("utf-8")


# ----------------------------------------------------------------------------------------------
# Writing
# ----------------------------------------------------------------------------------------------

def write_bytes(path, data):
    with open(path, "wb") as out:
        out.write(data)


def inventory_lines():
    lines = [
        "# Every resource name the game's code can ask for, one per line, written by",
        "# tools/make_placeholders.py (do not edit by hand). Columns, separated by tabs:",
        "#   name  kind  size  basis  what it is",
        "# kind: picture, font, system-font (no file), sound, plist, localisation.",
        "# size: pictures in points (width x height); basis \"layout\" when the screens' placement",
        "# rules fix or imply the size, \"guess\" when it only has to look plausible.",
        "# All files lie directly in assets/. Language-specific names exist for en, jp and kr.",
    ]
    for name, width, height, basis, what in sorted(picture_table()):
        lines.append("\t".join((name, "picture", "%dx%d" % (width, height), basis, what)))
    for name in FONT_NAMES:
        lines.append("\t".join((name, "font", "-", "-", "copy of DejaVu Sans")))
    for name, what in SYSTEM_FONTS:
        lines.append("\t".join((name, "system-font", "-", "-", "no file: " + what)))
    for name, what in WAV_SOUNDS:
        lines.append("\t".join((name, "sound", "0.1 s", "-", "silent WAV: " + what)))
    for name, what in M4A_SOUNDS + MP3_SOUNDS:
        lines.append("\t".join((name, "sound", "-", "-", "placeholder bytes, not decodable: " + what)))
    for name, entries, what in PROPERTY_LISTS:
        lines.append("\t".join((name, "plist", "%d entries" % len(entries()), "-", what)))
    for lang in LANGUAGES:
        lines.append("\t".join(("Localized_%s.txt" % lang, "localisation", "-", "-", "hand-written texts")))
    return lines


def generate(assets, inventory):
    os.makedirs(assets, exist_ok=True)
    for name, width, height, _basis, _what in picture_table():
        data = jpeg_bytes(name, width, height) if name.endswith(".jpg") else png_bytes(name, width, height)
        write_bytes(os.path.join(assets, name), data)
    for name, _what in WAV_SOUNDS:
        write_wav(os.path.join(assets, name))
    for name, _what in M4A_SOUNDS + MP3_SOUNDS:
        write_bytes(os.path.join(assets, name), placeholder_audio_bytes(name))
    for name, entries, _what in PROPERTY_LISTS:
        write_bytes(os.path.join(assets, name), plist_bytes(entries()))
    for name in FONT_NAMES:
        shutil.copyfile(DEJAVU_FONT, os.path.join(assets, name))
    write_bytes(os.path.join(assets, "FONTS-LICENSE.txt"), font_licence_text())
    write_bytes(inventory, ("\n".join(inventory_lines()) + "\n").encode("utf-8"))


def png_content(data):
    """The chunks of a PNG with the picture data decompressed, so that a different zlib build
    producing other compressed bytes for the same pixels still compares equal."""
    chunks, position, pixels = [], 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IDAT":
            pixels += body
        else:
            chunks.append((kind, body))
        position += 12 + length
    return chunks, zlib.decompress(pixels)


def same_file(expected_path, actual_path):
    with open(expected_path, "rb") as expected, open(actual_path, "rb") as actual:
        a, b = expected.read(), actual.read()
    if a == b:
        return True
    if expected_path.endswith(".png"):
        try:
            return png_content(a) == png_content(b)
        except (struct.error, zlib.error):
            return False
    return False


def check():
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        fresh_assets = os.path.join(scratch, "assets")
        fresh_inventory = os.path.join(scratch, "resource_inventory.txt")
        generate(fresh_assets, fresh_inventory)
        expected = sorted(os.listdir(fresh_assets))
        for name in expected:
            committed = os.path.join(ASSETS, name)
            if not os.path.exists(committed):
                problems.append("missing from assets/: " + name)
            elif not same_file(os.path.join(fresh_assets, name), committed):
                problems.append("differs from what the script writes: assets/" + name)
        if not os.path.exists(INVENTORY) or not same_file(fresh_inventory, INVENTORY):
            problems.append("tools/resource_inventory.txt differs from what the script writes")
        known = set(expected) | set(HAND_WRITTEN)
        for name in sorted(os.listdir(ASSETS)):
            if name not in known:
                problems.append("unexpected file in assets/: " + name)
            if name.startswith("missing"):
                problems.append("assets/%s must not exist: tests rely on that picture being absent" % name)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print("run: python3 tools/make_placeholders.py", file=sys.stderr)
        return 1
    print("assets/ matches the placeholder script (%d generated files)" % len(expected))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="verify the committed files instead of writing")
    arguments = parser.parse_args()
    if arguments.check:
        return check()
    generate(ASSETS, INVENTORY)
    print("wrote the placeholders into %s and the list into %s" % (ASSETS, INVENTORY))
    return 0


if __name__ == "__main__":
    sys.exit(main())
