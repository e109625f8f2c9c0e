package org.gameengine.host;

import org.gameengine.standin.Device;

/** One frame of the host: the platform's pending callbacks first, then a pass of the engine. */
final class Frames {
    static final int PER_SECOND = 60;
    static final float STEP = 1.0f / PER_SECOND;

    private Frames() {}

    static void render() {
        Device.deliverPending();
        EngineRenderer.nativeRender(STEP);
    }
}
