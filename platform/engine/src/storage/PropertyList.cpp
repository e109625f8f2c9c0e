/*
 * Reads an XML property list and builds the matching engine objects by walking down the element
 * tree. One element that cannot be converted fails the whole read: a null passes up through the
 * containers, so callers get a complete tree or nothing. The array and dictionary loaders add a
 * check of the top object's kind. A null result comes with a log line giving the reason.
 */
#include "engine/storage/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/Array.h"
#include "engine/base/Bool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Double.h"
#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "storage/ResourcePath.h"

namespace engine {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Builds engine objects from the elements of one document; the first problem found is kept
// for the log line and makes the whole read fail.
class PlistReader {
public:
    Ref* read(const XMLDocument& document) {
        const XMLElement* root = document.RootElement();
        // The <plist> wrapper is optional: a document whose root is already a <dict> or <array> is
        // read the same way.
        if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
        // RootElement() is null for a document without elements, and fail then leaves out the line
        // number.
        if (!root) return fail(document.RootElement(), "no value in the property list");
        return value(root);
    }

    const std::string& problem() const { return problem_; }

private:
    Ref* fail(const XMLElement* at, const std::string& what) {
        if (problem_.empty()) {
            problem_ = what;
            if (at) problem_ += " (line " + std::to_string(at->GetLineNum()) + ")";
        }
        return nullptr;
    }

    static std::string textOf(const XMLElement* element) {
        // GetText gives null for an element without text, so <string/> becomes an empty string.
        const char* text = element->GetText();
        return text ? text : "";
    }

    // The element's name alone picks the object's kind. Containers call back into this method for
    // their children, so nesting needs no extra state.
    Ref* value(const XMLElement* element) {
        const char* name = element->Name();
        if (std::strcmp(name, "dict") == 0) return dictionary(element);
        if (std::strcmp(name, "array") == 0) return array(element);
        // Dates and data stay as the text in the file; neither is decoded.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0)
            return String::create(textOf(element));
        if (std::strcmp(name, "integer") == 0) return integer(element);
        if (std::strcmp(name, "real") == 0) return real(element);
        if (std::strcmp(name, "true") == 0) return Bool::create(true);
        if (std::strcmp(name, "false") == 0) return Bool::create(false);
        return fail(element, std::string("unknown element <") + name + ">");
    }

    Ref* integer(const XMLElement* element) {
        std::string text = textOf(element);
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise reject a good number.
        errno = 0;
        char* end = nullptr;
        long long number = std::strtoll(text.c_str(), &end, 10);
        // What follows the digits may only be whitespace: "12" with a line break after it passes,
        // "12px" does not.
        if (text.empty() || errno == ERANGE || !isBlank(end)) return fail(element, "bad integer \"" + text + "\"");
        return Integer::create(number);
    }

    Ref* real(const XMLElement* element) {
        std::string text = textOf(element);
        char* end = nullptr;
        double number = std::strtod(text.c_str(), &end);
        if (text.empty() || !isBlank(end)) return fail(element, "bad real \"" + text + "\"");
        return Double::create(number);
    }

    static bool isBlank(const char* rest) {
        while (*rest == ' ' || *rest == '\t' || *rest == '\n' || *rest == '\r') ++rest;
        return *rest == '\0';
    }

    Ref* array(const XMLElement* element) {
        Array* result = Array::create();
        for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            Ref* item = value(child);
            // The child has already recorded its problem, so null is passed up without a second
            // message.
            if (!item) return nullptr;
            result->addObject(item);
        }
        return result;
    }

    // Keys and values are siblings in the XML, so the loop takes them in pairs:
    // <key>a</key><integer>1</integer> is one entry.
    Ref* dictionary(const XMLElement* element) {
        Dictionary* result = Dictionary::create();
        for (const XMLElement* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
            if (std::strcmp(key->Name(), "key") != 0) return fail(key, "a dictionary value without a key");
            const XMLElement* item = key->NextSiblingElement();
            if (!item) return fail(key, "key \"" + textOf(key) + "\" has no value");
            // Two keys in a row fail here, because value() does not know <key> as a kind of value.
            Ref* object = value(item);
            if (!object) return nullptr;
            result->setObject(object, textOf(key));
            // Together with the loop's own step this moves past the value to the next key.
            key = item;
        }
        return result;
    }

    std::string problem_;
};

}  // namespace

Ref* PropertyList::objectFromFile(const std::string& name) {
    std::string path = resolveResourcePath(name);
    XMLDocument document;
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        log("PropertyList: cannot read \"%s\": %s", name.c_str(), document.ErrorStr());
        return nullptr;
    }
    PlistReader reader;
    Ref* object = reader.read(document);
    // Reached when the XML itself is well formed but its contents are not a usable property list.
    if (!object) log("PropertyList: cannot read \"%s\": %s", name.c_str(), reader.problem().c_str());
    return object;
}

Array* PropertyList::arrayFromFile(const std::string& name) {
    Ref* object = objectFromFile(name);
    // objectFromFile has already logged the reason; only a wrong kind of object needs a line of
    // its own.
    if (!object) return nullptr;
    auto* array = dynamic_cast<Array*>(object);
    if (!array) log("PropertyList: \"%s\" does not hold an array", name.c_str());
    return array;
}

Dictionary* PropertyList::dictionaryFromFile(const std::string& name) {
    Ref* object = objectFromFile(name);
    if (!object) return nullptr;
    auto* dictionary = dynamic_cast<Dictionary*>(object);
    if (!dictionary) log("PropertyList: \"%s\" does not hold a dictionary", name.c_str());
    return dictionary;
}

}  // namespace engine
