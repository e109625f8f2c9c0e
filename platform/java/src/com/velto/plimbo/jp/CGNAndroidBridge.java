package com.velto.plimbo.jp;

import org.gameengine.standin.CallLog;
import org.gameengine.standin.Device;

/**
 * The cross-game bridge, as a desktop stand-in: the installed-app test answers from
 * {@link Device}; opening an address or an app is only recorded.
 */
public final class CGNAndroidBridge {
    private static final String NAME = "CGNAndroidBridge";

    private CGNAndroidBridge() {}

    public static boolean isAppInstalled(String packageName) {
        CallLog.record(NAME + ".isAppInstalled", packageName);
        return Device.isInstalled(packageName);
    }

    public static void openURL(String url) {
        CallLog.record(NAME + ".openURL", url);
    }

    public static void openApp(String packageName) {
        CallLog.record(NAME + ".openApp", packageName);
    }
}
