#include "pictures/TiffDecoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace engine {

namespace {

// The bytes libtiff reads, through its client I/O: mapped as they are, never copied. The
// first error libtiff reports on them is kept as the reason of the failure.
struct MemoryFile {
    const uint8_t* data = nullptr;
    toff_t size = 0;
    toff_t position = 0;
    std::string firstError;
};

MemoryFile& fileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t readBytes(thandle_t handle, void* into, tmsize_t length) {
    MemoryFile& file = fileOf(handle);
    if (length <= 0 || file.position >= file.size) return 0;
    toff_t count = std::min<toff_t>(file.size - file.position, static_cast<toff_t>(length));
    std::memcpy(into, file.data + file.position, count);
    file.position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t refuseWriting(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& file = fileOf(handle);
    toff_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.size : 0;
    // A move back comes as a wrapped-around unsigned offset; landing before the start fails.
    toff_t target = base + offset;
    if (whence != SEEK_SET && static_cast<int64_t>(offset) < 0 && target > base) return static_cast<toff_t>(-1);
    file.position = target;
    return target;
}

int closeNothing(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle) { return fileOf(handle).size; }

int mapWhole(thandle_t handle, void** base, toff_t* size) {
    MemoryFile& file = fileOf(handle);
    *base = const_cast<uint8_t*>(file.data);
    *size = file.size;
    return 1;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// Errors go to the picture's own reason, warnings nowhere; neither reaches stderr.
int onTiffError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto& file = *static_cast<MemoryFile*>(user);
    if (file.firstError.empty()) {
        char message[512];
        std::vsnprintf(message, sizeof message, format, args);
        file.firstError = std::string(module ? module : "TIFF") + ": " + message;
    }
    return 1;
}

int onTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

using OpenOptions = std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)>;

// No single allocation of libtiff's may exceed a whole picture at the limit in 16 bits
// per sample, the largest it decodes a strip or tile into.
OpenOptions openOptions(MemoryFile& file, const PictureLimits& limits) {
    OpenOptions options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    if (!options) return options;
    uint64_t largest = std::max<uint64_t>(limits.maxPixels * 8, 1u << 20);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(std::min<uint64_t>(largest, 1ull << 40)));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onTiffError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onTiffWarning, nullptr);
    return options;
}

// Strips or tiles that lie apart never add up to more than the data, so neither may ones
// that all point at the same few bytes: a small file cannot claim a huge amount of work.
bool storedBytesFitTheData(TIFF* tiff, toff_t size) {
    const uint32_t count = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        int failed = 0;
        total += TIFFGetStrileByteCountWithErr(tiff, i, &failed);
        if (failed || total > size) return false;
    }
    return count > 0;
}

uint16_t colourSamples(TIFF* tiff) {
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    switch (photometric) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_PALETTE:
            return 1;
        case PHOTOMETRIC_SEPARATED:
            return 4;
        default:
            return 3;
    }
}

// libtiff hands alpha back premultiplied: it multiplies a straight alpha in itself and
// passes an associated one on as stored. Marked as associated, a straight alpha passes as
// stored too, so only alpha that was stored premultiplied needs dividing out afterwards.
// One sample beside the colours, unnamed or not described, counts as straight alpha.
bool alphaComesPremultiplied(TIFF* tiff) {
    uint16_t samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    bool described = TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) && extraCount > 0;
    if (described && extraKinds[0] == EXTRASAMPLE_ASSOCALPHA) return true;
    if (described ? extraKinds[0] == EXTRASAMPLE_UNASSALPHA || extraCount == 1
                  : samples == colourSamples(tiff) + 1) {
        std::vector<uint16_t> kinds(described ? extraKinds : nullptr, described ? extraKinds + extraCount : nullptr);
        if (kinds.empty()) kinds.push_back(0);
        kinds[0] = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<uint16_t>(kinds.size()), kinds.data());
    }
    return false;
}

uint8_t unpremultiplied(uint32_t colour, uint32_t alpha) {
    return static_cast<uint8_t>(std::min<uint32_t>(255, (colour * 255 + alpha / 2) / alpha));
}

void toRgba(const std::vector<uint32_t>& raster, bool premultiplied, std::vector<uint8_t>& rgba) {
    rgba.resize(raster.size() * 4);
    uint8_t* out = rgba.data();
    for (uint32_t pixel : raster) {
        uint32_t alpha = TIFFGetA(pixel);
        uint32_t red = TIFFGetR(pixel), green = TIFFGetG(pixel), blue = TIFFGetB(pixel);
        if (premultiplied && alpha > 0 && alpha < 255) {
            red = unpremultiplied(red, alpha);
            green = unpremultiplied(green, alpha);
            blue = unpremultiplied(blue, alpha);
        }
        *out++ = static_cast<uint8_t>(red);
        *out++ = static_cast<uint8_t>(green);
        *out++ = static_cast<uint8_t>(blue);
        *out++ = static_cast<uint8_t>(alpha);
    }
}

std::string failureOf(const MemoryFile& file, const char* otherwise) {
    return file.firstError.empty() ? otherwise : file.firstError;
}

bool readPicture(TIFF* tiff, const MemoryFile& file, const PictureLimits& limits, DecodedPicture& out,
                 std::string& error) {
    uint32_t width = 0;
    uint32_t height = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) ||
        width == 0 || height == 0) {
        error = "the picture has no pixels";
        return false;
    }
    if (!limits.admits(width, height)) {
        error = "the picture is too large";
        return false;
    }
    if (!storedBytesFitTheData(tiff, file.size)) {
        error = "TIFF strips or tiles missing, or claiming more bytes than the data holds";
        return false;
    }
    const bool premultiplied = alphaComesPremultiplied(tiff);
    char refusal[1024] = "";
    if (!TIFFRGBAImageOK(tiff, refusal)) {
        error = std::string("unsupported TIFF layout: ") + refusal;
        return false;
    }
    std::vector<uint32_t> raster(static_cast<std::size_t>(width) * height);
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1)) {
        error = failureOf(file, "corrupt TIFF data");
        return false;
    }
    toRgba(raster, premultiplied, out.rgba);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

}  // namespace

bool TiffDecoder::hasSignature(const uint8_t* data, std::size_t size) {
    return data && size > 2 && ((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M'));
}

bool TiffDecoder::decode(const uint8_t* data, std::size_t size, const PictureLimits& limits, DecodedPicture& out,
                         std::string& error) {
    out = DecodedPicture{};
    if (!hasSignature(data, size)) {
        error = "not TIFF data";
        return false;
    }
    MemoryFile file;
    file.data = data;
    file.size = size;
    bool ok = false;
    try {
        OpenOptions options = openOptions(file, limits);
        TIFF* tiff = options ? TIFFClientOpenExt("picture", "r", &file, readBytes, refuseWriting, seekTo, closeNothing,
                                                 sizeOf, mapWhole, unmapNothing, options.get())
                             : nullptr;
        if (!tiff) {
            error = failureOf(file, "not TIFF data, or its directory is cut short");
        } else {
            ok = readPicture(tiff, file, limits, out, error);
            TIFFClose(tiff);
        }
    } catch (const std::bad_alloc&) {
        // The worker thread decodes too, where an escaping exception would end the process.
        error = "out of memory";
        ok = false;
    }
    if (!ok) out = DecodedPicture{};
    return ok;
}

}  // namespace engine
