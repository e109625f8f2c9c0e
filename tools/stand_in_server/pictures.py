"""Test pictures served under /pictures/, made here so the server needs no files.

The PNG is written with zlib and struct. The JPEG comes from a tiny baseline
encoder: every 8x8 block is one solid colour, so each block needs only its DC
coefficient and an end-of-block code, which keeps the encoder short while the
result is an ordinary baseline JFIF file any decoder reads.
"""

import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _png_chunk(kind, data):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def make_png(width, height, pixel_at):
    """RGB, 8 bits per channel; pixel_at(x, y) returns an (r, g, b) tuple."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter type None for every row
        for x in range(width):
            rows.extend(pixel_at(x, y))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (PNG_SIGNATURE + _png_chunk(b"IHDR", header)
            + _png_chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + _png_chunk(b"IEND", b""))


# Luminance DC table of the JPEG standard's examples: categories 0 to 11.
_DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
_DC_VALUES = list(range(12))
# Only end-of-block is ever coded. A second symbol (ZRL) keeps the lone
# one-bit code from being all ones, which decoders reject.
_AC_BITS = [1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
_AC_VALUES = [0x00, 0xF0]
# With every quantiser 8 the quantised DC of a flat block is the level-shifted
# sample itself (the 2-D DCT's DC term of a flat block is 8 times the sample).
_QUANTISER = 8


def _huffman_codes(bits, values):
    codes = {}
    code = 0
    index = 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[index]] = (code, length)
            code += 1
            index += 1
        code <<= 1
    return codes


class _BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.accumulator = 0
        self.count = 0

    def write(self, value, length):
        for shift in range(length - 1, -1, -1):
            self.accumulator = (self.accumulator << 1) | ((value >> shift) & 1)
            self.count += 1
            if self.count == 8:
                self._emit_byte()

    def _emit_byte(self):
        self.out.append(self.accumulator)
        if self.accumulator == 0xFF:
            self.out.append(0x00)  # byte stuffing inside entropy-coded data
        self.accumulator = 0
        self.count = 0

    def flush(self):
        while self.count:
            self.write(1, 1)  # pad with one bits
        return bytes(self.out)


def _segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


def _ycbcr(rgb):
    r, g, b = rgb
    y = 0.299 * r + 0.587 * g + 0.114 * b
    cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b
    cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b
    return [max(0, min(255, round(v))) for v in (y, cb, cr)]


def _dc_bits(difference):
    magnitude = abs(difference)
    category = magnitude.bit_length()
    if difference >= 0:
        return category, difference
    return category, difference + (1 << category) - 1


def make_jpeg(blocks_wide, blocks_high, colour_of_block):
    """Baseline JPEG of solid 8x8 blocks; colour_of_block(bx, by) gives (r, g, b)."""
    width, height = 8 * blocks_wide, 8 * blocks_high
    dc_codes = _huffman_codes(_DC_BITS, _DC_VALUES)
    ac_codes = _huffman_codes(_AC_BITS, _AC_VALUES)

    jfif = b"JFIF\x00" + bytes([1, 1, 0]) + struct.pack(">HH", 1, 1) + bytes([0, 0])
    quant = bytes([0]) + bytes([_QUANTISER] * 64)
    frame = bytes([8]) + struct.pack(">HH", height, width) + bytes([3])
    for component_id in (1, 2, 3):
        frame += bytes([component_id, 0x11, 0])
    dc_table = bytes([0x00]) + bytes(_DC_BITS) + bytes(_DC_VALUES)
    ac_table = bytes([0x10]) + bytes(_AC_BITS) + bytes(_AC_VALUES)
    scan = bytes([3])
    for component_id in (1, 2, 3):
        scan += bytes([component_id, 0x00])
    scan += bytes([0, 63, 0])

    writer = _BitWriter()
    previous_dc = [0, 0, 0]
    for by in range(blocks_high):
        for bx in range(blocks_wide):
            for component, sample in enumerate(_ycbcr(colour_of_block(bx, by))):
                dc = sample - 128
                category, extra = _dc_bits(dc - previous_dc[component])
                previous_dc[component] = dc
                writer.write(*dc_codes[category])
                if category:
                    writer.write(extra, category)
                writer.write(*ac_codes[0x00])

    return (b"\xff\xd8" + _segment(0xE0, jfif) + _segment(0xDB, quant)
            + _segment(0xC0, frame) + _segment(0xC4, dc_table + ac_table)
            + _segment(0xDA, scan) + writer.flush() + b"\xff\xd9")


def _pack_bits(data):
    """PackBits as literal runs of at most 128 bytes: plain, but what decoders read."""
    out = bytearray()
    for start in range(0, len(data), 128):
        chunk = data[start:start + 128]
        out.append(len(chunk) - 1)
        out.extend(chunk)
    return bytes(out)


def make_tiff(width, height, pixel_at, big_endian=False, pack_bits=False):
    """Baseline RGB TIFF, 8 bits per sample, one strip per row."""
    order = ">" if big_endian else "<"
    rows = [bytes(b for x in range(width) for b in pixel_at(x, y)) for y in range(height)]
    strips = [_pack_bits(row) if pack_bits else row for row in rows]
    entry_count = 10
    directory_at = 8
    extra_at = directory_at + 2 + 12 * entry_count + 4
    bits_at = extra_at
    offsets_at = bits_at + 6
    counts_at = offsets_at + 4 * height
    data_at = counts_at + 4 * height
    offsets = []
    for strip in strips:
        offsets.append(data_at)
        data_at += len(strip)

    def entry(tag, kind, count, value):
        if kind == 3 and count == 1:
            return struct.pack(order + "HHIHH", tag, kind, count, value, 0)
        return struct.pack(order + "HHII", tag, kind, count, value)

    entries = [
        entry(256, 3, 1, width), entry(257, 3, 1, height), entry(258, 3, 3, bits_at),
        entry(259, 3, 1, 32773 if pack_bits else 1), entry(262, 3, 1, 2),
        entry(273, 4, height, offsets_at), entry(277, 3, 1, 3), entry(278, 3, 1, 1),
        entry(279, 4, height, counts_at), entry(284, 3, 1, 1),
    ]
    header = (b"MM" if big_endian else b"II") + struct.pack(order + "HI", 42, directory_at)
    return (header + struct.pack(order + "H", entry_count) + b"".join(entries) + struct.pack(order + "I", 0)
            + struct.pack(order + "HHH", 8, 8, 8)
            + b"".join(struct.pack(order + "I", offset) for offset in offsets)
            + b"".join(struct.pack(order + "I", len(strip)) for strip in strips)
            + b"".join(strips))


_AVATAR_COLOURS = [
    (230, 80, 70), (70, 160, 230), (90, 200, 110), (240, 200, 60),
    (170, 100, 220), (250, 140, 40), (60, 190, 190), (200, 200, 200),
]


def _avatar_colour(number):
    return _AVATAR_COLOURS[number % len(_AVATAR_COLOURS)]


def avatar_png(number):
    colour = _avatar_colour(number)
    return make_png(16, 16, lambda x, y: colour if (x // 4 + y // 4) % 2 == 0 else (255, 255, 255))


def avatar_jpeg(number):
    colour = _avatar_colour(number)
    return make_jpeg(2, 2, lambda bx, by: colour if (bx + by) % 2 == 0 else (255, 255, 255))


SMALL_PNG = make_png(16, 16, lambda x, y: (x * 16, y * 16, 128))
SMALL_TIFF = make_tiff(16, 16, lambda x, y: (x * 16, 128, y * 16))
SMALL_TIFF_PACKED = make_tiff(16, 16, lambda x, y: (y * 16, x * 16, 64), big_endian=True, pack_bits=True)
# A picture whose header claims 4096 x 4096 (64 MiB of pixels) over a few hundred bytes:
# more than any screen shows, refused before it is decoded.
OVERSIZED_PNG = (PNG_SIGNATURE + _png_chunk(b"IHDR", struct.pack(">IIBBBBB", 4096, 4096, 8, 2, 0, 0, 0))
                 + _png_chunk(b"IDAT", zlib.compress(bytes(4096 * 3 + 1), 9)) + _png_chunk(b"IEND", b""))
SMALL_JPEG = make_jpeg(2, 2, lambda bx, by: [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)][by * 2 + bx])

# name -> (content type, body); anything else under /pictures/ answers 404.
FIXED_PICTURES = {
    "small.png": ("image/png", SMALL_PNG),
    "small.jpg": ("image/jpeg", SMALL_JPEG),
    "small.tif": ("image/tiff", SMALL_TIFF),
    "small-packed.tif": ("image/tiff", SMALL_TIFF_PACKED),
    "truncated.tif": ("image/tiff", SMALL_TIFF[:len(SMALL_TIFF) // 2]),
    "not-a-picture.png": ("image/png", b"This text is not a picture.\n"),
    "oversized.png": ("image/png", OVERSIZED_PNG),
    "truncated.jpg": ("image/jpeg", b"\xff\xd8"),
    "corrupt.png": ("image/png", PNG_SIGNATURE + b"\x00\x00\x00\x0dIHDRgarbage that does not decode"),
    "corrupt.jpg": ("image/jpeg", b"\xff\xd8\xff\xe0 garbage that does not decode"),
}


def picture_for(name):
    """(content type, body) for a picture name, or None for a missing one."""
    if name in FIXED_PICTURES:
        return FIXED_PICTURES[name]
    stem, dot, extension = name.rpartition(".")
    if dot and stem.startswith("avatar-") and stem[7:].isdigit():
        number = int(stem[7:])
        if extension == "png":
            return "image/png", avatar_png(number)
        if extension == "jpg":
            return "image/jpeg", avatar_jpeg(number)
    return None
