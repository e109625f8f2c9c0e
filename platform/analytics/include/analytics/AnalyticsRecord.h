#pragma once

#include <map>
#include <string>

namespace analytics {

using EventParams = std::map<std::string, std::string>;

// One call the client received, as it is kept in the history and written to the log.
struct AnalyticsRecord {
    std::string operation;  // the client's operation name, e.g. "logEvent"
    std::string value;      // its argument: a text, "on"/"off", seconds, a masked key or an event name
    EventParams params;     // the event's parameters, empty for the settings

    // One line: the operation, the quoted value and the parameters, e.g.
    // logEvent "Click_Rate" {"Section": "Add_Life_Button"}. Control characters are
    // escaped, so a record never spans lines.
    std::string toLine() const;

    bool operator==(const AnalyticsRecord& other) const {
        return operation == other.operation && value == other.value && params == other.params;
    }
};

}  // namespace analytics
