/*
 * Formats numbers, strings and colours for a text dump, escaping line breaks and quotes inside
 * strings.
 */
#include "engine/scene/DumpText.h"

#include <cmath>
#include <sstream>

namespace engine {

void writeDumpNumber(std::ostream& out, float value) {
    // Keeps two decimals at most: 2.999 prints as 3, and -0.001 as 0 because the integer cast
    // drops the sign.
    float rounded = std::round(value * 100) / 100;
    if (rounded == std::floor(rounded)) {
        out << static_cast<long long>(rounded);
        return;
    }
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(2);
    s << rounded;
    // The fraction is not zero here, so trimming stops before the point: 1.50 becomes 1.5.
    std::string text = s.str();
    while (!text.empty() && text.back() == '0') text.pop_back();
    out << text;
}

void writeDumpText(std::ostream& out, const std::string& text) {
    out << '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\t':
                out << "\\t";
                break;
            default:
                out << c;
        }
    }
    out << '"';
}

void writeDumpColor(std::ostream& out, const Color3B& color) {
    // Without the casts, channels held as bytes would print as characters.
    out << '(' << int(color.r) << ',' << int(color.g) << ',' << int(color.b) << ')';
}

}  // namespace engine
