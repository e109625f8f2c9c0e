#!/usr/bin/env python3
"""Checks the localisation files assets/Localized_{en,jp,kr}.txt.

The game reads these files with a simple line parser (below, mirrored exactly): a line that
holds "//", "/*" or "*/" anywhere is skipped, so is a line without "=", and the key and the
value are cut around the first "=" and stripped of their quotes. A text that happens to hold a
comment marker, an unbalanced quote or a carriage return therefore vanishes or changes without
any error at run time. This check makes such lines fail here instead, and also verifies that

  - every line is a comment line or an entry written as  "KEY" = "text";
  - the parser yields exactly the key and text that the line shows;
  - the three files hold the same keys, each once, none with an empty text;
  - every key of tools/localisation_keys.txt is present, and no other key;
  - texts used as printf formats hold exactly the conversions the code passes, in order,
    and no other text holds a conversion;
  - the texts that the code copies into fixed-size areas fit them.

    python3 tools/check_localisation.py        (exit status 0 when everything holds)
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LANGUAGES = ("en", "jp", "kr")
KEY_LIST = os.path.join(ROOT, "tools", "localisation_keys.txt")

COMMENT_MARKERS = ("/*", "//", "*/")
ENTRY = re.compile(r'^"([^"]+)" = "(.*)";$')

# Texts the code uses as printf formats, with the conversions it passes, in order.
FORMATS = {
    "WEEK_TIME_LEFT_CON_1": ["%d", "%d"],  # days, hours
    "WEEK_TIME_LEFT_CON_2": ["%d", "%d"],  # days, minutes
    "WEEK_TIME_LEFT_CON_3": ["%d", "%d"],  # hours, minutes
    "WEEK_TIME_LEFT_CON_4": ["%d"],        # minutes
    "%s x 1": ["%s"],                      # the item title
}
CONVERSION = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t|L)?[diouxXeEfFgGaAcspn%]")

# Texts copied into fixed-size areas: at most this many bytes (UTF-8) before the final zero.
BYTE_LIMITS = {
    "HOME": 9,                   # settings back caption
    "BACK": 9,
    "LOGIN_TO_FACEBOOK": 29,     # settings account entry
    "LOGOUT_FROM_FACEBOOK": 29,
}
COUNT_DOWN_LIMIT = 31            # weekly count-down text
REWARD_TEXT_LIMIT = 59           # daily-bonus item reward text ("%s x 1" with the item title)
ITEM_IDS = range(1, 10)
# The widest arguments the count-down formats get: two-digit days, hours up to 23, minutes up
# to 59, and a negative minute count once the week has ended.
COUNT_DOWN_ARGUMENTS = {
    "WEEK_TIME_LEFT_CON_1": [(99, 23)],
    "WEEK_TIME_LEFT_CON_2": [(99, 59)],
    "WEEK_TIME_LEFT_CON_3": [(23, 59)],
    "WEEK_TIME_LEFT_CON_4": [(59,), (-59,), (-1439,)],
}


def parse_line(line):
    """The game's parse of one line: (key, value), or None when the line is skipped."""
    if any(marker in line for marker in COMMENT_MARKERS):
        return None
    position = line.find("=")
    if position < 0:
        return None
    # The raw key drops the character just before "="; with "=" first, the whole line is the key.
    key = (line[:position - 1] if position > 0 else line).strip(" \t")
    value = line[position + 1:].strip(" \t")
    key = key.lstrip('"').rstrip('"')
    value = value.lstrip('"').rstrip(";").rstrip('"')
    return key, value.replace("\\n", "\n")


def is_comment_line(line):
    stripped = line.lstrip(" \t")
    return stripped.startswith("//") or stripped.startswith("/*")


def read_key_list(problems):
    keys = []
    with open(KEY_LIST, encoding="utf-8") as source:
        for number, line in enumerate(source.read().split("\n"), 1):
            if not line.strip() or line.startswith("#"):
                continue
            key, tab, reason = line.partition("\t")
            if not tab or not reason.strip():
                problems.append("%s:%d: expected KEY<tab>reason" % (os.path.basename(KEY_LIST), number))
            keys.append(key)
    seen = set()
    for key in keys:
        if key in seen:
            problems.append("%s: %s listed twice" % (os.path.basename(KEY_LIST), key))
        seen.add(key)
    return keys


def read_localisation(lang, problems):
    """The file's entries in order, after checking every line."""
    name = "Localized_%s.txt" % lang
    with open(os.path.join(ROOT, "assets", name), "rb") as source:
        data = source.read()
    if data.startswith(b"\xef\xbb\xbf"):
        problems.append("%s: starts with a byte-order mark, which would become part of the first key" % name)
    if b"\r" in data:
        problems.append("%s: holds carriage returns, which the parser keeps inside the texts" % name)
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        problems.append("%s: not UTF-8 (%s)" % (name, error))
        return []
    entries = []
    for number, line in enumerate(text.split("\n"), 1):
        where = "%s:%d" % (name, number)
        if line == "" or is_comment_line(line):
            continue
        match = ENTRY.match(line)
        if not match:
            problems.append('%s: not an entry of the form "KEY" = "text";: %r' % (where, line))
            continue
        key, written = match.group(1), match.group(2)
        parsed = parse_line(line)
        if parsed is None:
            problems.append("%s: the parser skips this entry (it holds a comment marker): %s" % (where, key))
            continue
        intended = written.replace("\\n", "\n")
        if parsed != (key, intended):
            problems.append("%s: the parser reads %r, not %r" % (where, parsed, (key, intended)))
            continue
        if not intended.strip():
            problems.append("%s: %s has an empty text" % (where, key))
        entries.append((key, intended, where))
    return entries


def check_conversions(key, text, where, problems):
    found = CONVERSION.findall(text)
    expected = FORMATS.get(key, [])
    if found != expected:
        problems.append("%s: %s holds the conversions %s, the code passes %s" % (where, key, found, expected))
    elif "%" in CONVERSION.sub("", text):
        problems.append("%s: %s holds a stray %%" % (where, key))


def check_sizes(texts, lang, problems):
    name = "Localized_%s.txt" % lang
    for key, limit in BYTE_LIMITS.items():
        if key in texts and len(texts[key].encode("utf-8")) > limit:
            problems.append("%s: %s is longer than %d bytes" % (name, key, limit))
    for key, cases in COUNT_DOWN_ARGUMENTS.items():
        if key not in texts or CONVERSION.findall(texts[key]) != FORMATS[key]:
            continue
        for arguments in cases:
            shown = texts[key] % arguments
            if len(shown.encode("utf-8")) > COUNT_DOWN_LIMIT:
                problems.append("%s: %s with %s gives %r, longer than %d bytes"
                                % (name, key, arguments, shown, COUNT_DOWN_LIMIT))
    pattern = texts.get("%s x 1")
    if pattern is not None and CONVERSION.findall(pattern) == ["%s"]:
        for item in ITEM_IDS:
            title = texts.get("CGD_TITLE_%d" % item)
            if title is not None and len((pattern % title).encode("utf-8")) > REWARD_TEXT_LIMIT:
                problems.append("%s: the reward text of item %d is longer than %d bytes" % (name, item, REWARD_TEXT_LIMIT))


def main():
    problems = []
    listed = read_key_list(problems)
    key_sets = {}
    for lang in LANGUAGES:
        entries = read_localisation(lang, problems)
        texts = {}
        for key, text, where in entries:
            if key in texts:
                problems.append("%s: %s is defined again (the first definition wins)" % (where, key))
                continue
            texts[key] = text
            check_conversions(key, text, where, problems)
        check_sizes(texts, lang, problems)
        key_sets[lang] = set(texts)
        name = "Localized_%s.txt" % lang
        for key in listed:
            if key not in texts:
                problems.append("%s: missing %s" % (name, key))
        for key in sorted(set(texts) - set(listed)):
            problems.append("%s: %s is not in tools/localisation_keys.txt" % (name, key))
    first = LANGUAGES[0]
    for lang in LANGUAGES[1:]:
        for key in sorted(key_sets[first] ^ key_sets[lang]):
            problems.append("Localized_%s.txt and Localized_%s.txt differ in key %s" % (first, lang, key))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    print("localisation files: %d keys in each of %s" % (len(listed), ", ".join(LANGUAGES)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
