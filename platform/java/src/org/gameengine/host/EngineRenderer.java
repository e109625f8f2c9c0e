package org.gameengine.host;

/**
 * The engine's renderer as the host sees it: the natives through which the host drives
 * the library. All of them are called on one thread, the host's rendering thread.
 * nativeInit belongs to the game (it creates the application on the first call); the
 * others are the engine's.
 */
public final class EngineRenderer {
    private EngineRenderer() {}

    /** The drawing surface was created with this size in pixels. */
    public static native void nativeInit(int width, int height);

    /** One pass of the engine's main loop, {@code dt} seconds after the last. */
    public static native void nativeRender(float dt);

    /** Touches in frame pixels: origin at the top left, y down. */
    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMoved(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int id, float x, float y);

    public static native void nativeKeyBack();

    /** The app went to the background. */
    public static native void nativeOnPause();

    /** The app came back to the foreground. */
    public static native void nativeOnResume();

    /** The running scene as text, "" while none runs. */
    public static native String nativeDumpScene();

    /**
     * Draws the running scene at the design size (black while none runs) and writes it to
     * {@code path} as a PNG; false, with the reason in the library's log, when it cannot.
     */
    public static native boolean nativeSnapshot(String path);

    /** Where the app's resources are. */
    public static native void nativeSetAssetsPath(String path);
}
