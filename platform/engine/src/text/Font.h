#pragma once

#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace engine {

// The measuring side of a TrueType or OpenType font, loaded once per file and shared.
//
// `named` never fails. "System font" names without a file extension ("Helvetica",
// "Helvetica-Bold", "Arial") map to the fallback font; so does, with one log line, a font file
// that is missing or is not a font. The fallback is the first of a fixed list of Debian font
// files that loads; when none does, text is measured with a fixed width per character.
class Font {
public:
    // The fallback's candidates, regular and bold, in the order tried.
    static const std::vector<std::string>& fallbackPaths(bool bold);
    // Replaces the candidates (for a host with other fonts, or a test without any), and
    // forgets every loaded font.
    static void setFallbackPaths(std::vector<std::string> regular, std::vector<std::string> bold);
    static void restoreDefaultFallbackPaths();

    static const Font& named(const std::string& fontName);
    // Forgets every loaded font (tests that count log lines start from here).
    static void purgeCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Points from one baseline to the next at this size.
    float lineHeight(float fontSize) const;
    // How far a character moves the pen; line breaks and carriage returns take no room.
    float advance(char32_t character, float fontSize) const;
    float kerning(char32_t left, char32_t right, float fontSize) const;

    bool isFixedWidth() const { return face_ == nullptr; }
    // The font file measured with; "" for fixed-width measuring.
    const std::string& getPath() const { return path_; }
    // The FreeType face, null for fixed-width measuring; the renderer draws glyphs from it.
    // Measuring reads unscaled metrics only, so the size the renderer sets on it is harmless.
    FT_FaceRec_* getFace() const { return face_; }

    // Fixed-width measuring, in fractions of the font size.
    static constexpr float kFixedAdvance = 0.6f;
    static constexpr float kFixedLineHeight = 1.2f;

private:
    Font(FT_FaceRec_* face, std::string path);
    friend class FontRegistry;

    FT_FaceRec_* face_;
    std::string path_;
    float unitsPerEm_ = 1;
    float height_ = 0;
    bool hasKerning_ = false;
    mutable std::unordered_map<char32_t, long> advances_;  // in font units
};

}  // namespace engine
