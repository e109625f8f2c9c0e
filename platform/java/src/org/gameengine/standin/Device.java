package org.gameengine.standin;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Queue;
import java.util.Set;

/**
 * What the stand-ins know of "the device": its identifiers, the installed apps, the store,
 * the social-network session and how the next platform operations turn out. Platform
 * results never arrive during the call that starts them: the stand-ins post them here
 * and the host delivers them before its next frame, on the rendering thread, as a device
 * would.
 *
 * <p>System properties set the starting values: {@code game.deviceId},
 * {@code game.appVersion}, {@code game.installedPackages} (comma-separated).
 */
public final class Device {
    /** How a platform operation started by the app turns out. NONE: no answer ever comes. */
    public enum Outcome { SUCCESS, FAIL, CANCEL, NONE }

    public static final String DEFAULT_PRICE = "¥100";
    public static final String LOGIN_TOKEN = "desktop-access-token";
    public static final String LOGIN_USER_NAME = "Desktop Player";
    public static final String LOGIN_USER_ID = "100000000000001";
    public static final String LOGIN_EXPIRY = "2099-12-31";

    private record Pending(String name, Runnable callback) {}

    private static String deviceId;
    private static String appVersionNumber;
    private static final Set<String> installedPackages = new HashSet<>();
    private static final Map<String, String> prices = new HashMap<>();
    private static Outcome loginOutcome;
    private static Outcome purchaseOutcome;
    private static Outcome wallPostOutcome;
    private static boolean billingAvailable;
    private static boolean loggedIn;
    private static boolean loggingIn;
    private static boolean quitRequested;
    private static boolean backgroundRequested;
    private static final Queue<Pending> pending = new ArrayDeque<>();
    private static final List<String> deliveryErrors = new ArrayList<>();

    static {
        // Not reset(): the calls recorded before the first use of the device stay.
        resetState();
    }

    private Device() {}

    /** Back to the state of a freshly started device, with an empty call log. */
    public static synchronized void reset() {
        resetState();
        CallLog.clear();
    }

    private static void resetState() {
        deviceId = System.getProperty("game.deviceId", "desktop-0001");
        appVersionNumber = System.getProperty("game.appVersion", BuildDefaults.APP_VERSION_NUMBER);
        installedPackages.clear();
        String installed = System.getProperty("game.installedPackages", "");
        for (String name : installed.split(",")) {
            if (!name.isBlank()) installedPackages.add(name.trim());
        }
        prices.clear();
        loginOutcome = Outcome.SUCCESS;
        purchaseOutcome = Outcome.SUCCESS;
        wallPostOutcome = Outcome.SUCCESS;
        billingAvailable = true;
        loggedIn = false;
        loggingIn = false;
        quitRequested = false;
        backgroundRequested = false;
        pending.clear();
        deliveryErrors.clear();
    }

    // --- identifiers and installed apps ---

    public static synchronized String deviceId() { return deviceId; }

    public static synchronized void setDeviceId(String id) { deviceId = id; }

    public static synchronized String appVersionNumber() { return appVersionNumber; }

    public static synchronized void setAppVersionNumber(String version) { appVersionNumber = version; }

    public static synchronized boolean isInstalled(String packageName) {
        return packageName != null && installedPackages.contains(packageName);
    }

    public static synchronized void setInstalled(String packageName, boolean installed) {
        if (installed) {
            installedPackages.add(packageName);
        } else {
            installedPackages.remove(packageName);
        }
    }

    // --- store ---

    /** The store's price text for a product; products without a price set cost DEFAULT_PRICE. */
    public static synchronized String priceOf(String productId) {
        return prices.getOrDefault(productId, DEFAULT_PRICE);
    }

    public static synchronized void setPrice(String productId, String price) { prices.put(productId, price); }

    public static synchronized boolean isBillingAvailable() { return billingAvailable; }

    public static synchronized void setBillingAvailable(boolean available) { billingAvailable = available; }

    public static synchronized Outcome purchaseOutcome() { return purchaseOutcome; }

    public static synchronized void setPurchaseOutcome(Outcome outcome) { purchaseOutcome = outcome; }

    // --- social network ---

    public static synchronized boolean isLoggedIn() { return loggedIn; }

    public static synchronized void setLoggedIn(boolean value) { loggedIn = value; }

    public static synchronized boolean isLoggingIn() { return loggingIn; }

    public static synchronized void setLoggingIn(boolean value) { loggingIn = value; }

    public static synchronized Outcome loginOutcome() { return loginOutcome; }

    public static synchronized void setLoginOutcome(Outcome outcome) { loginOutcome = outcome; }

    public static synchronized Outcome wallPostOutcome() { return wallPostOutcome; }

    public static synchronized void setWallPostOutcome(Outcome outcome) { wallPostOutcome = outcome; }

    // --- what the app asked of the device ---

    public static synchronized void requestQuit() { quitRequested = true; }

    public static synchronized boolean isQuitRequested() { return quitRequested; }

    public static synchronized void requestBackground() { backgroundRequested = true; }

    public static synchronized boolean isBackgroundRequested() { return backgroundRequested; }

    // --- callbacks into the library ---

    /** Queues a callback into the library for the next delivery. */
    public static synchronized void post(String name, Runnable callback) {
        pending.add(new Pending(name, callback));
    }

    public static synchronized int pendingCount() { return pending.size(); }

    /** The names of the callbacks waiting for delivery, oldest first. */
    public static synchronized List<String> pendingNames() {
        return pending.stream().map(Pending::name).toList();
    }

    /**
     * Delivers the callbacks queued before this call, oldest first; those they queue wait
     * for the next delivery. A callback the library does not implement is skipped and
     * reported by {@link #takeDeliveryErrors()}. Returns the number delivered.
     */
    public static int deliverPending() {
        List<Pending> batch;
        synchronized (Device.class) {
            batch = new ArrayList<>(pending);
            pending.clear();
        }
        int delivered = 0;
        for (Pending callback : batch) {
            try {
                callback.callback().run();
                delivered++;
            } catch (UnsatisfiedLinkError missing) {
                synchronized (Device.class) {
                    deliveryErrors.add("the library does not implement " + callback.name());
                }
            }
        }
        return delivered;
    }

    public static synchronized List<String> takeDeliveryErrors() {
        List<String> errors = new ArrayList<>(deliveryErrors);
        deliveryErrors.clear();
        return errors;
    }

    /** The prices of the products, in the order asked for. */
    public static synchronized String[] pricesOf(String[] productIds) {
        return Arrays.stream(productIds).map(Device::priceOf).toArray(String[]::new);
    }
}
