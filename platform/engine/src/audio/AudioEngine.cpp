/*
 * Keeps track of the music and effects asked for, without producing sound itself. Requests go
 * through record into a history of bounded length and change the state that the queries read.
 * Music is one file name with playing, paused and loop flags. Effects go by the id that playEffect
 * returns, and only looping ones are kept in loopingEffects_, so a one-shot counts as neither
 * playing nor paused.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {
// Limits a volume to the range 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
float clampVolume(float volume) { return std::min(1.0f, std::max(0.0f, volume)); }
}  // namespace

// Writes only the parts that apply to the call. A looping playEffect of a.ogg with id 3 reads
// "playEffect a.ogg loop -> 3", and stopping it reads "stopEffect 3". The flag means release for
// stopBackgroundMusic and loop elsewhere.
std::string AudioEngine::Call::text() const {
    std::ostringstream out;
    out << operation;
    if (!file.empty()) out << ' ' << file;
    if (flag) out << (operation == "stopBackgroundMusic" ? " release" : " loop");
    if (operation.rfind("set", 0) == 0) out << ' ' << volume;
    if (effectId) out << (operation == "playEffect" ? " -> " : " ") << effectId;
    return out.str();
}

AudioEngine* AudioEngine::getInstance() {
    // Never destroyed: objects torn down at exit (screens, the game's own singletons) still
    // use it from their destructors, after function-local statics made later are gone.
    static AudioEngine* const engine = new AudioEngine();
    return engine;
}

void AudioEngine::record(const char* operation, std::string file, bool flag, unsigned effectId, float volume) {
    // The oldest call makes room for the new one, so the log does not grow past kHistoryLimit.
    if (history_.size() >= kHistoryLimit) history_.erase(history_.begin());
    Call call;
    call.operation = operation;
    call.file = std::move(file);
    call.flag = flag;
    call.effectId = effectId;
    call.volume = volume;
    history_.push_back(std::move(call));
}

// --- background music ---

void AudioEngine::preloadBackgroundMusic(const char* file) { record("preloadBackgroundMusic", nameOf(file)); }

void AudioEngine::playBackgroundMusic(const char* file, bool loop) {
    std::string name = nameOf(file);
    record("playBackgroundMusic", name, loop);
    // A request with an empty name is logged but leaves the current music as it is.
    if (name.empty()) return;
    musicFile_ = name;
    musicLoops_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", "", releaseData);
    musicPlaying_ = false;
    musicPaused_ = false;
    // Without releaseData the file name stays, so rewindBackgroundMusic can start the music again
    // after a stop. With it, a rewind finds no file and changes nothing.
    if (releaseData) {
        musicFile_.clear();
        musicLoops_ = false;
    }
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Pausing stopped music has no effect, so musicPaused_ implies musicPlaying_.
    if (musicPlaying_) musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

void AudioEngine::rewindBackgroundMusic() {
    record("rewindBackgroundMusic");
    if (musicFile_.empty()) return;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before logging, so the history shows the volume in force and not the one asked for.
    musicVolume_ = clampVolume(volume);
    record("setBackgroundMusicVolume", {}, false, 0, musicVolume_);
}

// --- effects ---

void AudioEngine::preloadEffect(const char* file) {
    std::string name = nameOf(file);
    record("preloadEffect", name);
    if (!name.empty()) preloaded_.insert(name);
}

void AudioEngine::unloadEffect(const char* file) {
    std::string name = nameOf(file);
    record("unloadEffect", name);
    preloaded_.erase(name);
}

unsigned AudioEngine::playEffect(const char* file, bool loop) {
    std::string name = nameOf(file);
    // An empty name gets id 0 and uses up no number. A one-shot does take a number, although it is
    // not kept below.
    unsigned id = name.empty() ? 0 : nextEffectId_++;
    record("playEffect", name, loop, id);
    if (id && loop) loopingEffects_[id] = Effect{name};
    return id;
}

void AudioEngine::stopEffect(unsigned effectId) {
    record("stopEffect", {}, false, effectId);
    // Erasing an id that is not in the map, such as 0 or that of a one-shot, does nothing.
    loopingEffects_.erase(effectId);
}

void AudioEngine::pauseEffect(unsigned effectId) {
    record("pauseEffect", {}, false, effectId);
    auto it = loopingEffects_.find(effectId);
    if (it != loopingEffects_.end()) it->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned effectId) {
    record("resumeEffect", {}, false, effectId);
    auto it = loopingEffects_.find(effectId);
    if (it != loopingEffects_.end()) it->second.paused = false;
}

void AudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& entry : loopingEffects_) entry.second.paused = true;
}

void AudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& entry : loopingEffects_) entry.second.paused = false;
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects");
    loopingEffects_.clear();
}

bool AudioEngine::isEffectPlaying(unsigned effectId) const {
    auto it = loopingEffects_.find(effectId);
    return it != loopingEffects_.end() && !it->second.paused;
}

bool AudioEngine::isEffectPaused(unsigned effectId) const {
    auto it = loopingEffects_.find(effectId);
    return it != loopingEffects_.end() && it->second.paused;
}

std::size_t AudioEngine::playingEffectCount() const {
    return static_cast<std::size_t>(std::count_if(loopingEffects_.begin(), loopingEffects_.end(),
                                                  [](const auto& entry) { return !entry.second.paused; }));
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record("setEffectsVolume", {}, false, 0, effectsVolume_);
}

// --- the log ---

std::vector<std::string> AudioEngine::historyText() const {
    std::vector<std::string> lines;
    lines.reserve(history_.size());
    for (const Call& call : history_) lines.push_back(call.text());
    return lines;
}

// Assigns a fresh engine over this one, so its address, and with it pointers from getInstance,
// stays valid. Effect ids start over too, so an id from before the reset may later belong to
// another effect.
void AudioEngine::reset() { *this = AudioEngine(); }

}  // namespace engine
