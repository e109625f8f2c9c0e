#pragma once

// The more-games panel's layout: 1 is landscape, any other value portrait.
enum CGNOrientation {
    CGNOrientationPortrait = 0,
    CGNOrientationLandscape = 1,
};
