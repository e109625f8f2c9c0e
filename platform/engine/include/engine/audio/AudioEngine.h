#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The sound of the game, as a stand-in without a sound device: it keeps the state a player
// would hear (which music plays, paused or not, which looping effects run, the volumes) and
// a log of every call, which tests read. File names are not looked up: a name that names no
// file plays "silently" here as on a device; a missing (null or empty) name changes nothing
// but is logged all the same.
//
// An effect that does not loop is over as soon as it starts (the stand-in has no clock for
// its length); a looping one plays until it is stopped. Main thread only.
class AudioEngine {
public:
    // One call, as logged.
    struct Call {
        std::string operation;
        std::string file;
        bool flag = false;  // loop for play calls, release of the data for stopBackgroundMusic
        unsigned effectId = 0;
        float volume = 0;

        // "playEffect click.wav -> 3", "stopBackgroundMusic release", "setEffectsVolume 0.5", ...
        std::string text() const;
    };

    // The log keeps the most recent calls only, so a long session cannot grow it without end.
    static constexpr std::size_t kHistoryLimit = 1000;

    static AudioEngine* getInstance();

    // --- background music ---
    void preloadBackgroundMusic(const char* file);
    void playBackgroundMusic(const char* file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Plays the current music again from its start.
    void rewindBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    bool isBackgroundMusicPaused() const { return musicPlaying_ && musicPaused_; }
    // The music loaded (empty once stopped with its data released).
    const std::string& getBackgroundMusicFile() const { return musicFile_; }
    bool isBackgroundMusicLooping() const { return musicLoops_; }
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);

    // --- effects ---
    void preloadEffect(const char* file);
    void unloadEffect(const char* file);
    bool isEffectPreloaded(const std::string& file) const { return preloaded_.count(file) > 0; }
    // The id of the new effect, or 0 for a missing name.
    unsigned playEffect(const char* file, bool loop = false);
    void stopEffect(unsigned effectId);
    void pauseEffect(unsigned effectId);
    void resumeEffect(unsigned effectId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    bool isEffectPlaying(unsigned effectId) const;
    bool isEffectPaused(unsigned effectId) const;
    std::size_t playingEffectCount() const;
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // --- the log ---
    const std::vector<Call>& history() const { return history_; }
    std::vector<std::string> historyText() const;
    void clearHistory() { history_.clear(); }

    // Silence, default volumes, no log: the state of a new process.
    void reset();

private:
    AudioEngine() = default;

    struct Effect {
        std::string file;
        bool paused = false;
    };

    void record(const char* operation, std::string file = {}, bool flag = false, unsigned effectId = 0,
                float volume = 0);
    static std::string nameOf(const char* file) { return file ? file : ""; }

    std::string musicFile_;
    bool musicLoops_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    std::set<std::string> preloaded_;
    std::map<unsigned, Effect> loopingEffects_;
    unsigned nextEffectId_ = 1;
    std::vector<Call> history_;
};

}  // namespace engine
