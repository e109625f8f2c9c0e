#pragma once

#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

namespace ranking_testing {

// A friend record as the server client hands it over, without a picture; its best score is
// the week's plus `bestAbove`.
inline engine::Dictionary* friendRecord(const char* id, const char* name, int score, int level = 1, int rank = 1,
                                        int given = 0, int bestAbove = 0) {
    engine::Dictionary* record = engine::Dictionary::create();
    record->setObject(engine::String::create(id), "id");
    record->setObject(engine::String::create(std::string("fb-") + id), "fbid");
    record->setObject(engine::String::create(name), "name");
    record->setObject(engine::String::create(""), "image");
    record->setObject(engine::Integer::create(score), "score");
    record->setObject(engine::Integer::create(score + bestAbove), "highscore");
    record->setObject(engine::Integer::create(level), "level");
    record->setObject(engine::Integer::create(rank), "rank");
    record->setObject(engine::Integer::create(given), "msgstatus");
    return record;
}

}  // namespace ranking_testing
