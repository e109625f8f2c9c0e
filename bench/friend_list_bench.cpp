// Reading a friends' ranking of 5,000 records into engine records, beside a bare RapidJSON
// parse of the same bytes: the reader should cost at most twice the bare parse. Run with
// --benchmark_enable_random_interleaving=true --benchmark_repetitions=10 on a busy machine.
#include <benchmark/benchmark.h>
#include "server/RapidJsonDocument.h"

#include <random>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "server/AnswerReader.h"

namespace {

constexpr int kFriends = 5000;

// An answer shaped like the game server's: the friends, the system values and a few
// pending messages, with names in several scripts.
std::string friendListAnswer() {
    static const char* const kNames[] = {"Aiko Tanaka", "Ben Carter", "Chloé Martin", "\xEB\xB0\x95\xEC\xA7\x80\xEB\xAF\xBC",
                                         "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E"};
    std::mt19937 random(1);
    std::string body = R"({"status":1,"message":"","fbFriendList":[)";
    for (int i = 0; i < kFriends; ++i) {
        int score = static_cast<int>(random() % 100000);
        if (i) body += ',';
        body += R"({"userId":")" + std::to_string(20001 + i) + R"(","id":")" + std::to_string(100000000000001LL + i) +
                R"(","name":")" + kNames[i % 5] + R"(","friendPicture":"https://localhost:8443/pictures/avatar-)" +
                std::to_string(i % 8) + R"(.png","score":)" + std::to_string(score) +
                R"(,"highScore":)" + std::to_string(score + 1000) + R"(,"level":)" + std::to_string(1 + i % 60) +
                R"(,"rank":)" + std::to_string(i + 1) + R"(,"msgStatus":)" + std::to_string(i % 2) + "}";
    }
    body += R"(],"system":{"systemTime":"2024-05-01 09:30:05","countdown":"3210"},"responseMsgList":[)";
    for (int i = 0; i < 4; ++i) {
        if (i) body += ',';
        body += R"({"msgType":1,"msgId":")" + std::to_string(i + 1) +
                R"(","senderId":"20001","senderName":"Aiko Tanaka","senderImage":"","bonusId":"0","heart":1,)"
                R"("gem":-1,"gold":-1,"cgdId":"0","bonusNameEn":"","msgDate":"2024-05-01 09:00:00","msgEn":"A heart"})";
    }
    return body + "]}";
}

const std::string& answer() {
    static const std::string body = friendListAnswer();
    return body;
}

void BM_BareRapidJsonParse(benchmark::State& state) {
    const std::string& body = answer();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(body.data(), body.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_BareRapidJsonParse)->Unit(benchmark::kMicrosecond);

// Parse, records, the sort by score and freeing them again, as one answer costs.
void BM_ReadFriendList(benchmark::State& state) {
    const std::string& body = answer();
    for (auto _ : state) {
        {
            AnswerContents contents = AnswerReader::readFriendList(body.data(), body.size());
            benchmark::DoNotOptimize(contents.records.get());
        }
        engine::AutoreleasePool::shared().drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ReadFriendList)->Unit(benchmark::kMicrosecond);

// The reading alone: the records are freed outside the timed part, as a receiver keeps them
// in its caches until a later answer replaces them.
void BM_ReadFriendListKeepingRecords(benchmark::State& state) {
    const std::string& body = answer();
    for (auto _ : state) {
        AnswerContents contents = AnswerReader::readFriendList(body.data(), body.size());
        benchmark::DoNotOptimize(contents.records.get());
        state.PauseTiming();
        contents = AnswerContents{};
        engine::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ReadFriendListKeepingRecords)->Unit(benchmark::kMicrosecond);

// The floor the engine containers set: the same 5,000 records of five texts and four
// integers built and freed without any JSON, for comparison with the two above.
void BM_EngineRecordsAlone(benchmark::State& state) {
    static const std::string kTextKeys[] = {"id", "fbid", "name", "image"};
    static const std::string kIntegerKeys[] = {"score", "highscore", "level", "rank", "msgstatus"};
    for (auto _ : state) {
        auto* records = new engine::Array();
        for (int i = 0; i < kFriends; ++i) {
            auto* record = new engine::Dictionary();
            for (const std::string& key : kTextKeys) {
                auto* text = new engine::String();
                text->init(key == "image" ? "https://localhost:8443/pictures/avatar-1.png" : "100000000000001");
                record->setObject(text, key);
                text->release();
            }
            for (const std::string& key : kIntegerKeys) {
                auto* integer = new engine::Integer();
                integer->init(i);
                record->setObject(integer, key);
                integer->release();
            }
            records->addObject(record);
            record->release();
        }
        benchmark::DoNotOptimize(records);
        records->release();
    }
}
BENCHMARK(BM_EngineRecordsAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
