/*
 * Turns encoded picture bytes, from a file or from memory, into RGBA pixels held by the Image.
 * Both init methods end in decode, which picks the decoder by the leading bytes of the data, not
 * by the file name, and stores the result once that decoder has succeeded. A failure is logged
 * with its source and leaves the image empty. takeData moves the pixels out, so the image is empty
 * after it too.
 */
#include "engine/pictures/Image.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "pictures/DecodedPicture.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PngDecoder.h"
#include "pictures/TiffDecoder.h"

namespace engine {

namespace {

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ignored;
    // With an error_code argument the test returns false instead of throwing when the path cannot
    // be examined, so that case also ends as "no such file".
    if (!std::filesystem::is_regular_file(path, ignored)) {
        error = "no such file";
        return false;
    }
    // Opening at the end lets tellg give the size, so the limit is checked before the buffer
    // grows. The seek to 0 must then come before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::streamoff size = in.tellg();
    // A failed tellg gives -1, so the sign is tested before the cast to an unsigned type.
    if (size < 0 || static_cast<std::size_t>(size) > Image::kMaxFileSize) {
        error = "the file is too large";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

}  // namespace

// A failed init deletes the object at once, as nobody else holds it yet. On success the image is
// autoreleased, so a caller that wants to keep it must retain it.
Image* Image::createWithFile(const std::string& path) {
    auto* image = new Image();
    if (!image->initWithImageFile(path)) {
        delete image;
        return nullptr;
    }
    image->autorelease();
    return image;
}

Image* Image::createWithData(const uint8_t* data, std::size_t size, const PictureLimits& limits) {
    auto* image = new Image();
    if (!image->initWithImageData(data, size, limits)) {
        delete image;
        return nullptr;
    }
    image->autorelease();
    return image;
}

Image::Format Image::detectFormat(const uint8_t* data, std::size_t size) {
    if (!data) return Format::Unknown;
    if (PngDecoder::hasSignature(data, size)) return Format::Png;
    if (TiffDecoder::hasSignature(data, size)) return Format::Tiff;
    if (JpegDecoder::hasSignature(data, size)) return Format::Jpeg;
    return Format::Unknown;
}

bool Image::initWithImageFile(const std::string& path) {
    // decode clears as well, but an unreadable file returns before reaching it, and an earlier
    // picture must not survive that.
    clear();
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readWholeFile(path, bytes, error)) {
        log("Image: cannot load \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    return decode(bytes.data(), bytes.size(), PictureLimits{}, "\"" + path + "\"");
}

bool Image::initWithImageData(const uint8_t* data, std::size_t size, const PictureLimits& limits) {
    return decode(data, size, limits, std::to_string(size) + " bytes of data");
}

void Image::clear() {
    width_ = 0;
    height_ = 0;
    format_ = Format::Unknown;
    rgba_.clear();
}

std::vector<uint8_t> Image::takeData() {
    std::vector<uint8_t> data = std::move(rgba_);
    // Resets the size and format along with the buffer, so they do not describe pixels that have
    // moved away.
    clear();
    return data;
}

bool Image::decode(const uint8_t* data, std::size_t size, const PictureLimits& limits, const std::string& source) {
    clear();
    DecodedPicture picture;
    std::string error;
    Format format = detectFormat(data, size);
    bool ok = false;
    switch (format) {
        case Format::Png:
            ok = PngDecoder::decode(data, size, limits, picture, error);
            break;
        case Format::Jpeg:
            ok = JpegDecoder::decode(data, size, limits, picture, error);
            break;
        case Format::Tiff:
            ok = TiffDecoder::decode(data, size, limits, picture, error);
            break;
        case Format::Unknown:
            error = "not a picture in a known format";
            break;
    }
    if (!ok) {
        log("Image: cannot decode %s: %s", source.c_str(), error.c_str());
        return false;
    }
    width_ = picture.width;
    height_ = picture.height;
    format_ = format;
    rgba_ = std::move(picture.rgba);
    return true;
}

}  // namespace engine
