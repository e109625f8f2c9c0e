package com.qv.AndroidBridge;

import org.gameengine.standin.CallLog;
import org.gameengine.standin.Device;
import org.gameengine.standin.Device.Outcome;

/**
 * The app's platform bridge, as a desktop stand-in: the static methods the library calls
 * (each records its call in the {@link CallLog} and answers as a device would) and the
 * native callbacks through which platform results return to the library. Results of
 * social-network, store and post operations come back later, through {@link Device}.
 */
public final class AndroidBridge {
    private static final String NAME = "AndroidBridge";

    private AndroidBridge() {}

    // --- social network ---

    public static boolean isFacebookCurrentlyLoggedIn() {
        CallLog.record(NAME + ".isFacebookCurrentlyLoggedIn");
        return Device.isLoggedIn();
    }

    public static boolean isFacebookLoggingIn() {
        CallLog.record(NAME + ".isFacebookLoggingIn");
        return Device.isLoggingIn();
    }

    public static void loginFacebook() {
        CallLog.record(NAME + ".loginFacebook");
        Outcome outcome = Device.loginOutcome();
        Device.setLoggingIn(true);
        switch (outcome) {
            case SUCCESS -> Device.post("loginSuccessWithInfo", () -> {
                Device.setLoggingIn(false);
                Device.setLoggedIn(true);
                loginSuccessWithInfo(Device.LOGIN_TOKEN, Device.LOGIN_USER_NAME, Device.LOGIN_USER_ID,
                                     Device.LOGIN_EXPIRY);
            });
            case FAIL, CANCEL -> Device.post("facebookDidLoginFailed", () -> {
                Device.setLoggingIn(false);
                facebookDidLoginFailed();
            });
            case NONE -> { }  // the login stays under way
        }
    }

    public static void logoutFacebook() {
        CallLog.record(NAME + ".logoutFacebook");
        Device.post("facebookDidLogoutSuccess", () -> {
            Device.setLoggedIn(false);
            facebookDidLogoutSuccess();
        });
    }

    /** Opens the stored session: it reports a login when one is open, a failure otherwise. */
    public static void openFacebookSession() {
        CallLog.record(NAME + ".openFacebookSession");
        if (Device.isLoggedIn()) {
            Device.post("loginSuccessWithInfo", () -> loginSuccessWithInfo(
                    Device.LOGIN_TOKEN, Device.LOGIN_USER_NAME, Device.LOGIN_USER_ID, Device.LOGIN_EXPIRY));
        } else {
            Device.post("facebookDidLoginFailed", AndroidBridge::facebookDidLoginFailed);
        }
    }

    public static void shareFacebookWithDict(String action, String link, String path) {
        CallLog.record(NAME + ".shareFacebookWithDict", action, link, path);
    }

    public static void postToFriendWallWithFacebookID(String friendId, String link, String description,
                                                      String name) {
        CallLog.record(NAME + ".postToFriendWallWithFacebookID", friendId, link, description, name);
        switch (Device.wallPostOutcome()) {
            case SUCCESS -> Device.post("postToFacebookWallDidSuccess", AndroidBridge::postToFacebookWallDidSuccess);
            case FAIL -> Device.post("postToFacebookWallDidFail", AndroidBridge::postToFacebookWallDidFail);
            case CANCEL -> Device.post("postToFacebookWallDidCancel", AndroidBridge::postToFacebookWallDidCancel);
            case NONE -> { }
        }
    }

    public static void publishInstall() {
        CallLog.record(NAME + ".publishInstall");
    }

    // --- device and app ---

    public static String getAndroidUDID() {
        CallLog.record(NAME + ".getAndroidUDID");
        return Device.deviceId();
    }

    /** The full version text, after the given prefix. */
    public static String getAppVersion(String prefix) {
        CallLog.record(NAME + ".getAppVersion", prefix);
        return (prefix == null ? "" : prefix) + "Version " + Device.appVersionNumber();
    }

    public static String getAppVersionNumOnly() {
        CallLog.record(NAME + ".getAppVersionNumOnly");
        return Device.appVersionNumber();
    }

    // --- pages; nothing is opened on the desktop ---

    public static void openURLWithAddressStr(String address) {
        CallLog.record(NAME + ".openURLWithAddressStr", address);
    }

    public static void openPlimboFacebookPage(String appLink, String webAddress) {
        CallLog.record(NAME + ".openPlimboFacebookPage", appLink, webAddress);
    }

    public static void openVeltoFacebookPage(String appLink, String webAddress) {
        CallLog.record(NAME + ".openVeltoFacebookPage", appLink, webAddress);
    }

    // --- notifications ---

    public static void setLocalPushWithWeeklyCountDownMinute(int minutes, int language) {
        CallLog.record(NAME + ".setLocalPushWithWeeklyCountDownMinute", minutes, language);
    }

    public static void registerServerPush() {
        CallLog.record(NAME + ".registerServerPush");
    }

    // --- store ---

    public static void setUpInAppBilling() {
        CallLog.record(NAME + ".setUpInAppBilling");
        if (!Device.isBillingAvailable()) {
            Device.post("androidInAppBillingFailedSetup", AndroidBridge::androidInAppBillingFailedSetup);
        }
    }

    /** The prices come back later, in the order of the ids, unless billing is unavailable. */
    public static void getProductInfoWithProductIDs(String[] productIds) {
        CallLog.record(NAME + ".getProductInfoWithProductIDs", (Object) productIds);
        if (!Device.isBillingAvailable()) return;
        String[] prices = Device.pricesOf(productIds == null ? new String[0] : productIds);
        Device.post("getPurchaseListSuccessWithInfo", () -> getPurchaseListSuccessWithInfo(prices));
    }

    public static void startPuchasingProgressWithProductID(String productId) {
        CallLog.record(NAME + ".startPuchasingProgressWithProductID", productId);
        Outcome outcome = Device.isBillingAvailable() ? Device.purchaseOutcome() : Outcome.FAIL;
        switch (outcome) {
            case SUCCESS -> Device.post("inAppPurchaseDidSuccess", AndroidBridge::inAppPurchaseDidSuccess);
            case FAIL, CANCEL -> Device.post("inAppPurchaseDidFail", AndroidBridge::inAppPurchaseDidFail);
            case NONE -> { }
        }
    }

    // --- app lifecycle ---

    public static void quitApp() {
        CallLog.record(NAME + ".quitApp");
        Device.requestQuit();
    }

    public static void appToBackground() {
        CallLog.record(NAME + ".appToBackground");
        Device.requestBackground();
    }

    // --- callbacks implemented by the library ---

    public static native void loginSuccessWithInfo(String token, String username, String userid, String expirydate);

    public static native void facebookDidLoginFailed();

    public static native void facebookDidLogoutSuccess();

    public static native void getPurchaseListSuccessWithInfo(String[] prices);

    public static native void inAppPurchaseDidSuccess();

    public static native void inAppPurchaseDidFail();

    public static native void androidInAppBillingFailedSetup();

    public static native void postToFacebookWallDidSuccess();

    public static native void postToFacebookWallDidFail();

    public static native void postToFacebookWallDidCancel();
}
