#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

// A reference-counted text, as carried in arrays and dictionaries.
class String : public Ref {
public:
    static String* create(const std::string& text);
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const std::string& getString() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    std::size_t length() const { return text_.size(); }
    // The leading decimal integer of the text, 0 when there is none (like atoi, without its overflow).
    int intValue() const;
    double doubleValue() const;
    bool isEqual(const String* other) const { return other && other->text_ == text_; }

    bool init(std::string text) {
        text_ = std::move(text);
        return true;
    }

private:
    std::string text_;
};

}  // namespace engine
