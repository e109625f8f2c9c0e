#include "pictures/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "pictures/ByteOrder.h"

namespace engine {

namespace {

// Everything libpng's callbacks and the jump back from an error touch. It lives in the
// caller's frame, so nothing in it is lost or left half-destroyed by the jump.
struct PngSession {
    PictureLimits limits;
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    char message[256] = "";
    DecodedPicture* out = nullptr;
    std::vector<png_bytep> rows;
};

void onPngError(png_structp png, png_const_charp message) {
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    std::snprintf(session->message, sizeof session->message, "%s", message);
    png_longjmp(png, 1);
}

// A warning leaves the picture usable: what could cost memory or time (a chunk claiming
// more bytes than allowed, say) is set up as an error instead (see limitPngReader).
void onPngWarning(png_structp, png_const_charp) {}

// No chunk but the pixels themselves may take more than this.
constexpr png_alloc_size_t kMaxChunkBytes = 1024 * 1024;

// What a few bytes of a picture from outside may make the reader spend. The picture's size
// is checked against the limits right after its header (runPngDecode). Ancillary chunks
// (texts, colour profiles, suggested palettes, unknown ones) are skipped unread: nothing
// here uses them, and so they can neither allocate nor fail the picture; those longer than
// the chunk limit never reach libpng (withoutLongAncillaryChunks). The limits libpng
// reports as "benign" errors (a critical chunk longer than allowed, say) stop the reading.
void limitPngReader(png_structp png) {
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_benign_errors(png, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static const png_byte kTransparency[] = {'t', 'R', 'N', 'S', '\0'};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kTransparency, 1);
}

// libpng refuses a chunk longer than its allocation limit as soon as it reads the chunk's
// length, before it would skip an ancillary one: a picture with a long text chunk (a few MB
// of metadata from an editor) would fail whole. Such chunks are cut out of the bytes libpng
// reads; the copy is made only when there is one, and is empty otherwise. Critical chunks are
// left in whatever their length, as is anything from a chunk that runs past the data on.
std::vector<uint8_t> withoutLongAncillaryChunks(const uint8_t* data, std::size_t size) {
    constexpr std::size_t kChunkFrame = 12;  // length, type, then the checksum after the data
    std::vector<uint8_t> kept;
    std::size_t copiedUpTo = 0;
    std::size_t at = PngDecoder::kSignatureSize;
    while (size - at >= kChunkFrame) {
        const std::size_t length = bigEndian(data + at, 4);
        if (length > size - at - kChunkFrame) break;
        const std::size_t next = at + kChunkFrame + length;
        const bool ancillary = (data[at + 4] & 0x20) != 0;
        if (ancillary && length > kMaxChunkBytes) {
            kept.insert(kept.end(), data + copiedUpTo, data + at);
            copiedUpTo = next;
        }
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        at = next;
    }
    if (copiedUpTo > 0) kept.insert(kept.end(), data + copiedUpTo, data + size);
    return kept;
}

void readPngBytes(png_structp png, png_bytep target, png_size_t length) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    if (length > session->size - session->position) png_error(png, "the data ends before the picture does");
    std::memcpy(target, session->data + session->position, length);
    session->position += length;
}

void fail(PngSession& session, const char* message) {
    std::snprintf(session.message, sizeof session.message, "%s", message);
}

// Every libpng call that may jump back on an error runs here. The function keeps only plain
// locals, so the jump skips no destructor; the results go to the caller's session.
__attribute__((noinline)) bool runPngDecode(png_structp png, png_infop info, PngSession& session) {
    if (setjmp(png_jmpbuf(png))) return false;
    limitPngReader(png);
    png_set_read_fn(png, &session, readPngBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0) {
        fail(session, "the picture has no pixels");
        return false;
    }
    if (!session.limits.admits(width, height)) {
        fail(session, "the picture is too large");
        return false;
    }
    // Palettes, grey, low bit depths, 16 bits and transparency keys all end up as RGBA8.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != stride) {
        fail(session, "unexpected row layout");
        return false;
    }
    session.out->rgba.assign(stride * height, 0);
    session.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) session.rows[y] = session.out->rgba.data() + stride * y;
    png_read_image(png, session.rows.data());
    png_read_end(png, nullptr);
    session.out->width = static_cast<int>(width);
    session.out->height = static_cast<int>(height);
    return true;
}

}  // namespace

bool PngDecoder::hasSignature(const uint8_t* data, std::size_t size) {
    return data && size > kSignatureSize && png_sig_cmp(data, 0, kSignatureSize) == 0;
}

bool PngDecoder::decode(const uint8_t* data, std::size_t size, const PictureLimits& limits, DecodedPicture& out,
                        std::string& error) {
    out = DecodedPicture{};
    if (!hasSignature(data, size)) {
        error = "not PNG data";
        return false;
    }
    PngSession session;
    session.limits = limits;
    session.data = data;
    session.size = size;
    std::vector<uint8_t> shortened;
    session.out = &out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info) {
        try {
            shortened = withoutLongAncillaryChunks(data, size);
            if (!shortened.empty()) {
                session.data = shortened.data();
                session.size = shortened.size();
            }
            ok = runPngDecode(png, info, session);
        } catch (const std::bad_alloc&) {
            fail(session, "out of memory");
        }
    } else {
        fail(session, "cannot start the PNG reader");
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (!ok) {
        error = session.message;
        out = DecodedPicture{};
    }
    return ok;
}

}  // namespace engine
