#include "pictures/JpegDecoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <csetjmp>
#include <jerror.h>
#include <jpeglib.h>

namespace engine {

namespace {

// A progressive picture may repeat a scan any number of times, and each repeat costs a pass
// over every block of the picture: 30 KB of repeats on a 2048-pixel picture took 3 s where
// the picture itself took 11 ms. Encoders write ten scans or so; past this bound the picture
// is refused, which keeps the worst decode at some ten times a sound one.
constexpr int kMaxScans = 100;

// The library's error manager comes first, so the library's pointer to it leads here.
struct JpegErrors {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool endedEarly;
};

// The cast holds because the address of a standard-layout struct is also that of its first member,
// so manager must stay first.
JpegErrors& errorsOf(j_common_ptr info) { return *reinterpret_cast<JpegErrors*>(info->err); }

void onJpegError(j_common_ptr info) {
    JpegErrors& errors = errorsOf(info);
    (*info->err->format_message)(info, errors.message);
    // libjpeg requires that error_exit does not return; its default handler ends the process. The
    // jump needs runJpegDecode to be still active, as its frame holds the setjmp.
    std::longjmp(errors.jump, 1);
}

// Warnings are not printed; the ones that say the data stopped short make the picture fail.
void onJpegMessage(j_common_ptr info, int level) {
    // libjpeg passes -1 for warnings and 0 or more for trace messages, which are dropped here.
    if (level >= 0) return;
    int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) errorsOf(info).endedEarly = true;
}

void fail(JpegErrors& errors, const char* message) {
    std::snprintf(errors.message, sizeof errors.message, "%s", message);
}

// Called by the library as it reads, each scan's number known from its header on.
void onJpegProgress(j_common_ptr info) {
    if (!info->is_decompressor || reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans) return;
    JpegErrors& errors = errorsOf(info);
    std::snprintf(errors.message, sizeof errors.message, "the picture has more than %d scans", kMaxScans);
    std::longjmp(errors.jump, 1);
}

uint8_t clampByte(unsigned value) { return static_cast<uint8_t>(value > 255 ? 255 : value); }

// Writes one decoded row of 1, 3 or 4 (CMYK) components as RGBA.
void convertRow(const uint8_t* in, int components, bool invertedCmyk, int width, uint8_t* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        if (components == 1) {
            out[0] = out[1] = out[2] = in[x];
        } else if (components == 3) {
            std::memcpy(out, in + x * 3, 3);
        } else {
            const uint8_t* p = in + x * 4;
            // After this step 255 means no ink, for the colours as for black, so light is colour
            // times black over 255. Inverted values 200 and 128 give 200 * 128 / 255 = 100; the
            // same inks stored plainly as 55 and 127 are first turned into 200 and 128 and also
            // give 100.
            unsigned k = invertedCmyk ? p[3] : 255u - p[3];
            for (int c = 0; c < 3; ++c) {
                unsigned ink = invertedCmyk ? p[c] : 255u - p[c];
                out[c] = clampByte(ink * k / 255);
            }
        }
        out[3] = 255;
    }
}

// Every library call that may jump back on an error runs here, with plain locals only, so
// the jump skips no destructor; the results go to the caller's objects.
__attribute__((noinline)) bool runJpegDecode(jpeg_decompress_struct& info, JpegErrors& errors, const uint8_t* data,
                                             std::size_t size, const PictureLimits& limits, DecodedPicture& out,
                                             std::vector<uint8_t>& row) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    // Set after the creation, which clears the field.
    errors.progress.progress_monitor = onJpegProgress;
    info.progress = &errors.progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        fail(errors, "no picture in the JPEG data");
        return false;
    }
    if (info.image_width == 0 || info.image_height == 0) {
        fail(errors, "the picture has no pixels");
        return false;
    }
    if (!limits.admits(info.image_width, info.image_height)) {
        fail(errors, "the picture is too large");
        return false;
    }
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (cmyk) {
        info.out_color_space = JCS_CMYK;
    } else if (info.jpeg_color_space == JCS_GRAYSCALE) {
        info.out_color_space = JCS_GRAYSCALE;
    } else {
        info.out_color_space = JCS_RGB;
    }
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    const int components = info.output_components;
    if (components != 1 && components != 3 && components != 4) {
        fail(errors, "unsupported colour layout");
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    out.rgba.assign(stride * static_cast<std::size_t>(height), 0);
    row.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    // Adobe writes CMYK with the inks inverted.
    const bool invertedCmyk = cmyk && info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rowPointer = row.data();
        std::size_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, &rowPointer, 1) != 1) break;
        convertRow(row.data(), components, invertedCmyk, width, out.rgba.data() + stride * y);
    }
    jpeg_finish_decompress(&info);
    if (errors.endedEarly) {
        fail(errors, "the data ends before the picture does");
        return false;
    }
    out.width = width;
    out.height = height;
    return true;
}

}  // namespace

bool JpegDecoder::hasSignature(const uint8_t* data, std::size_t size) {
    return data && size > 2 && data[0] == 0xFF && data[1] == 0xD8;
}

bool JpegDecoder::decode(const uint8_t* data, std::size_t size, const PictureLimits& limits, DecodedPicture& out,
                         std::string& error) {
    out = DecodedPicture{};
    if (!hasSignature(data, size)) {
        error = "not JPEG data";
        return false;
    }
    jpeg_decompress_struct info;
    // Zeroing leaves info.mem null, so jpeg_destroy_decompress has nothing to free if the library
    // fails before setting up its memory manager.
    std::memset(&info, 0, sizeof info);
    JpegErrors errors;
    std::memset(&errors, 0, sizeof errors);
    // The defaults are filled in first, then two handlers replaced. All this precedes
    // jpeg_create_decompress, which can already report an error through info.err.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegMessage;
    std::vector<uint8_t> row;
    bool ok = false;
    try {
        ok = runJpegDecode(info, errors, data, size, limits, out, row);
    } catch (const std::bad_alloc&) {
        fail(errors, "out of memory");
    }
    jpeg_destroy_decompress(&info);
    if (!ok) {
        error = errors.message;
        // Rows may already have been written when decoding failed, so the caller gets an empty
        // picture instead of a partial one.
        out = DecodedPicture{};
    }
    return ok;
}

}  // namespace engine
