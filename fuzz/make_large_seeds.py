#!/usr/bin/env python3
"""Writes the fuzzers' seeds of the sizes real input reaches, beside the corpora's small ones.

- answer_reader: the friend list of a player with 5,000 friends, from the stand-in server;
- png, jpeg, tiff: a picture of 2048 x 2048 pixels each, the largest a download may be, and
  for jpeg also one whose last scan repeats 500 times (refused past the scan bound);
- settings_file: a settings file holding every key the game writes, and one whose value
  nests 100,000 levels deep (200 KB).

The pictures are smooth, so their files stay small. Needs cjpeg (libjpeg-turbo-progs).
Run from anywhere; it replaces only the seeds it writes (named "large-...").
"""

import os
import struct
import subprocess
import zlib

import make_seed_corpus as base

CORPUS = os.path.join(base.HERE, "corpus")
SIDE = 2048


def write_seed(target, name, data):
    with open(os.path.join(CORPUS, target, "large-" + name), "wb") as seed:
        seed.write(data)


def smooth_rgb_rows():
    """Rows of a picture smooth within every 8 x 8 block: a gentle two-way gradient."""
    for y in range(SIDE):
        yield bytes(channel for x in range(SIDE) for channel in (x // 8, y // 8, 90))


def png_picture():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", SIDE, SIDE, 8, 2, 0, 0, 0)
    # Each row filtered against the one above ("Up"), as an encoder picks for such a picture.
    filtered = []
    above = bytes(SIDE * 3)
    for row in smooth_rgb_rows():
        filtered.append(b"\x02" + bytes((a - b) & 0xFF for a, b in zip(row, above)))
        above = row
    raw = b"".join(filtered)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def tiff_picture():
    """A little-endian RGB TIFF in strips of 64 rows, each compressed with Deflate after the
    horizontal predictor (each sample less the one to its left)."""
    rows = []
    for row in smooth_rgb_rows():
        rows.append(row[:3] + bytes((row[i] - row[i - 3]) & 0xFF for i in range(3, len(row))))
    strips = [zlib.compress(b"".join(rows[at:at + 64]), 9) for at in range(0, SIDE, 64)]
    entries = 12
    ifd_at = 8
    ifd_size = 2 + entries * 12 + 4
    bits_at = ifd_at + ifd_size
    offsets_at = bits_at + 6
    counts_at = offsets_at + 4 * len(strips)
    data_at = counts_at + 4 * len(strips)
    offsets = []
    for strip in strips:
        offsets.append(data_at)
        data_at += len(strip)

    def entry(tag, kind, count, value):
        return struct.pack("<HHII", tag, kind, count, value)

    short, long_ = 3, 4
    ifd = struct.pack("<H", entries) + b"".join([
        entry(256, long_, 1, SIDE),  # width
        entry(257, long_, 1, SIDE),  # height
        entry(258, short, 3, bits_at),  # bits per sample: 8, 8, 8
        entry(259, short, 1, 8),  # Deflate
        entry(262, short, 1, 2),  # RGB
        entry(273, long_, len(strips), offsets_at),
        entry(277, short, 1, 3),  # samples per pixel
        entry(278, long_, 1, 64),  # rows per strip
        entry(279, long_, len(strips), counts_at),
        entry(284, short, 1, 1),  # samples interleaved
        entry(317, short, 1, 2),  # horizontal predictor
        entry(339, short, 1, 1),  # unsigned samples
    ]) + struct.pack("<I", 0)
    return (b"II*\x00" + struct.pack("<I", ifd_at) + ifd + struct.pack("<HHH", 8, 8, 8) +
            struct.pack("<%dI" % len(strips), *offsets) + struct.pack("<%dI" % len(strips), *map(len, strips)) +
            b"".join(strips))


def jpeg_picture():
    ppm = b"P6 %d %d 255\n" % (SIDE, SIDE) + b"".join(smooth_rgb_rows())
    return subprocess.run(["cjpeg", "-progressive", "-quality", "85"], input=ppm, stdout=subprocess.PIPE,
                          check=True).stdout


def with_last_scan_repeated(jpeg, times):
    """The last scan (a refinement, all end-of-band runs on a smooth picture) again and again."""
    scan = jpeg.rindex(b"\xff\xda")
    assert jpeg.endswith(b"\xff\xd9")
    return jpeg[:-2] + jpeg[scan:-2] * times + b"\xff\xd9"


def settings_file():
    entries = [
        '"KEYISGAMEPLAYEDONCE": 1', '"KEYISINGAMEWHENLASTQUIT": false', '"KEYISLIKESHOWN": 1',
        '"KEYISRATESHOWN": 0', '"KEYISSYSLOCALTIMEINTERVALSET": true', '"KEY_DEFAULT_LANGUAGE": 1',
        '"extratimelife": 3', '"firstlaunchkey": 1', '"keylatestplayerranking": 12',
        '"lastHeartUpdateDay": 10', '"lastHeartUpdateHour": 9', '"lastHeartUpdateMin": 41',
        '"lastHeartUpdateMon": 4', '"lastHeartUpdateSec": 7', '"lastHeartUpdateYear": 124',
        '"shouldKillAndroidApp": 0', '"storePurchaseSerial": 41', '"storePurchaseStarted": "pack-3"',
        '"syslocaltimeinterval": -32400', '"volume": 0.75',
        '"storePurchaseRecords": "%s"' % ";".join("%d,pack-%d,GPA.%04d-%04d" % (n, n % 6, n, n * 7)
                                                  for n in range(1, 41)),
    ]
    return ("{" + ", ".join(entries) + "}\n").encode("ascii")


def deep_settings_file():
    return b'{"firstlaunchkey": 1, "deep": ' + b"[" * 100000 + b"]" * 100000 + b"}\n"


def friend_list_answer():
    with base.stand_in_server("--friends", "5000") as (url, context):
        # The login makes the player whose friends the list names.
        for kind, path, fields in sorted(base.OPERATIONS, key=lambda op: op[0] != 1):
            if kind in (1, 3):
                answer = base.game_server_answer(url, context, path, fields)
        return bytes([3]) + answer


def main():
    write_seed("answer_reader", "03-getFbFriendList-5000", friend_list_answer())
    write_seed("png", "2048", png_picture())
    write_seed("tiff", "2048", tiff_picture())
    jpeg = jpeg_picture()
    write_seed("jpeg", "2048-progressive", jpeg)
    write_seed("jpeg", "2048-scan-repeated", with_last_scan_repeated(jpeg, 500))
    write_seed("settings_file", "full", settings_file())
    write_seed("settings_file", "deep", deep_settings_file())


if __name__ == "__main__":
    main()
