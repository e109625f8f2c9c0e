#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Array;
class Node;
class Sprite;
}  // namespace engine

// The sky behind the board, status-frame and play screens: by day a bright picture with six
// clouds drifting leftwards on a parallax node, by night a dark picture with seven twinkling
// stars. The clock decides when the owner is built; afterwards only switchBackground changes
// the sky (the owners call it 1 s after the app returns to the foreground).
//
// Each owning screen keeps one of these as a member: it adds its nodes to the owner, which
// holds it, so it keeps only a plain pointer to the owner.
class DayNightBackdrop {
public:
    struct Settings {
        int backdropTag;
        int cloudTag;
        std::string dayPicture;
        std::string nightPicture;
        // The pictures a switch puts up, when they differ from the build's.
        std::string daySwitchPicture;
        std::string nightSwitchPicture;
        engine::Vec2 anchor;
        engine::Vec2 position;
        float scale;
    };

    // Tags 1009 (backdrop) and 1008 (clouds), the landing pictures at scale 2 from the
    // window's lower left corner.
    static Settings boardScreenSettings();

    explicit DayNightBackdrop(Settings settings);
    ~DayNightBackdrop();
    DayNightBackdrop(const DayNightBackdrop&) = delete;
    DayNightBackdrop& operator=(const DayNightBackdrop&) = delete;

    // Adds the backdrop to `owner` at z-order 0, then the clouds by day or the stars by night.
    // False when the backdrop picture cannot be loaded: the sky is then left out, and the
    // other operations do nothing.
    bool build(engine::Node* owner);
    // Seven stars, each fading in and out with its own random waits, into the star list.
    void addBgStar();
    // A new cloud node under the cloud tag, drifting 12 window widths left in 130 s, again
    // and again.
    void addBgCloud();
    // Brings the sky in line with the clock; nothing when the time of day has not changed.
    void switchBackground();

    bool isDay() const { return day_; }
    // The star sprites shown now (empty by day).
    engine::Array* getStarList() const { return stars_; }
    engine::Sprite* getBackdrop() const;

private:
    void showPicture(const std::string& picture);
    void removeStars();

    engine::Node* owner_ = nullptr;
    Settings settings_;
    bool day_ = false;
    engine::Array* stars_ = nullptr;  // retained
};
