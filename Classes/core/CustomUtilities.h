#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class BaseAlertLayer;

// Small operations many screens share. Static only; never instantiated.
class CustomUtilities : public engine::Node {
public:
    // A window exactly 1136 points high. Under the fixed 640 x 960 design size: never.
    static bool isIphone5();

    static engine::Color3B getBrownColor();
    static engine::Color3B getOrangeColor();
    static engine::Color3B getGrayColor();
    static engine::Color3B getWhiteColor();
    static engine::Color3B getLightGrayColor();

    // The local hour (of engine::WallClock) lies in 6..17: day pictures, else night ones.
    static bool isDayTime();

    // The message box for a failed server request, at (0, 0), unattached and autoreleased:
    // "-1" (exactly) says there is no connection, any other code is a server error shown
    // with the code. Null when the box cannot be built. The caller sets the delegate, adds
    // it at z-order 10000 and keeps its own buttons off until the box's close callback.
    // Defined with the box (BaseAlertLayer.cpp): these utilities stay free of it.
    static BaseAlertLayer* noConnectionAlert(const char* code);
    // The message box for an answer the server refused: its message under the connection
    // title, its status as the code. Built, placed and handed over as noConnectionAlert.
    static BaseAlertLayer* refusedAnswerAlert(const char* message, const char* status);

    // The black, 140-alpha shade over the whole window that popups put behind themselves;
    // added to `parent` at (0, 0). False when it cannot be made.
    static bool addDimmedWindow(engine::Node* parent);

private:
    CustomUtilities() = default;
};
