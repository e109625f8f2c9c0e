package org.gameengine.host;

import com.qv.AndroidBridge.AndroidBridge;
import java.io.IOException;
import java.io.PrintStream;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.GeneralSecurityException;
import java.util.List;
import java.util.Locale;
import org.gameengine.standin.CallLog;
import org.gameengine.standin.Device;

/**
 * Runs a scenario script against the loaded library, one command a line, as fast as it
 * can with a fixed step per frame, and writes each command and its results to the trace.
 * Lines starting with # are comments (the "#@" lines of a header are what the main job's runner,
 * tools/run_main_job.py, provides before the app starts: a settings file, the environment).
 * Commands:
 *
 * <pre>
 * touch X Y                   press and release at frame pixel (X, Y); 2 frames
 * drag X1 Y1 X2 Y2 [STEPS]    press, move in STEPS (10) steps, release; STEPS + 2 frames
 * back                        the back key; 1 frame
 * wait N / waits S            N frames / S seconds of frames
 *                             (no command runs more than an hour of frames)
 * sleep S                     S real seconds (at most 60) with no frames: the library's
 *                             own threads (picture loads, HTTP transfers) go on meanwhile
 * waitfor S LINE              frames until a line of the scene dump reads LINE (its
 *                             indentation aside), at most S seconds of them, paced at a
 *                             quarter of real time so that answers over the network can
 *                             arrive; fails once S seconds have passed without it
 * pause / resume              the app goes to the background / comes back; no frames
 *                             are rendered and no input is taken in the background
 * fire METHOD ARGS...         calls the library's platform callback METHOD
 * set WHAT VALUE...           sets how the device answers (see {@link #set})
 * dump                        writes the running scene to the trace
 * snapshot FILE.png           draws the running scene at the design size into FILE.png
 *                             (a relative name lies in the working directory; missing
 *                             folders on the way are made)
 * calls                       writes the Java calls made since the last "calls"
 * expect TEXT                 fails unless the last dump contains TEXT
 * expect-call TEXT            fails unless some Java call so far contains TEXT
 * server JSON                 posts JSON to the local stand-in game server's control path
 *                             (only under tools/run_main_job.py, which names the server)
 * include FILE                runs the commands of FILE (relative to the folder of the
 *                             file that names it) as if they stood here; a quit in it
 *                             ends the whole script
 * quit                        ends the script
 * </pre>
 */
final class Scenario {
    private static final int DEFAULT_DRAG_STEPS = 10;
    private static final float MAX_SLEEP_SECONDS = 60;
    /** waitfor looks at the scene every tenth of a second of frames ... */
    private static final int WAIT_FOR_STEP_FRAMES = Frames.PER_SECOND / 10;
    /** ... and lets a quarter of that pass in real time meanwhile. */
    private static final long WAIT_FOR_STEP_MILLIS = 25;
    /** Deeper than this, an include names itself somewhere on the way. */
    private static final int MAX_INCLUDE_DEPTH = 8;
    /** An hour of frames: a script asking for more in one command is wrong, not patient. */
    static final long MAX_FRAMES_PER_COMMAND = 60L * 60 * Frames.PER_SECOND;

    /** A mistake in the script (exit 2), unlike a failed expectation (exit 1). */
    static final class ScriptError extends RuntimeException {
        private static final long serialVersionUID = 1L;

        ScriptError(String message) {
            super(message);
        }
    }

    /** The library misbehaved: a callback it lacks, an expectation it did not meet. */
    static final class Failure extends RuntimeException {
        private static final long serialVersionUID = 1L;

        Failure(String message) {
            super(message);
        }
    }

    private final PrintStream trace;
    private long frames;
    private boolean inBackground;
    private boolean quitReported;
    private String lastDump;
    private int callsShown;

    /** The folder of the file being run: an include names its file from there. */
    private Path folder;
    private int includeDepth;

    Scenario(PrintStream trace, Path folder) {
        this.trace = trace;
        this.folder = folder;
    }

    int run(List<String> lines) {
        try {
            runLines(lines);
        } catch (ScriptError bad) {
            trace.println("error: " + bad.getMessage());
            return DesktopHost.EXIT_USAGE;
        } catch (Failure failed) {
            trace.println("FAIL: " + failed.getMessage());
            return DesktopHost.EXIT_FAILED;
        }
        trace.println("end: " + frames + " frames");
        return DesktopHost.EXIT_OK;
    }

    /** Runs the lines in order; false once one of them quits. Errors name their line. */
    private boolean runLines(List<String> lines) {
        for (int i = 0; i < lines.size(); i++) {
            String line = lines.get(i).strip();
            if (line.isEmpty() || line.startsWith("#")) continue;
            trace.println("> " + line);
            try {
                if (!execute(line)) return false;
            } catch (ScriptError | IllegalArgumentException bad) {
                throw new ScriptError("line " + (i + 1) + ": " + bad.getMessage());
            } catch (Failure failed) {
                throw new Failure("line " + (i + 1) + ": " + failed.getMessage());
            }
        }
        return true;
    }

    private boolean include(List<String> args) {
        expectCount(args, 1, 1, "include FILE");
        String name = text(args.get(0));
        if (includeDepth == MAX_INCLUDE_DEPTH) {
            throw new ScriptError("includes nest deeper than " + MAX_INCLUDE_DEPTH + " (does " + name + " include itself?)");
        }
        Path file = folder.resolve(name);
        List<String> lines;
        try {
            lines = DesktopHost.utf8Lines(Files.readAllBytes(file));
        } catch (IOException unreadable) {
            throw new ScriptError("cannot read " + name + ": " + unreadable.getMessage());
        } catch (IllegalArgumentException notText) {
            throw new ScriptError(name + " " + notText.getMessage());
        }
        Path outer = folder;
        folder = file.toAbsolutePath().getParent();
        includeDepth++;
        try {
            return runLines(lines);
        } catch (ScriptError bad) {
            throw new ScriptError(name + " " + bad.getMessage());
        } catch (Failure failed) {
            throw new Failure(name + " " + failed.getMessage());
        } finally {
            includeDepth--;
            folder = outer;
        }
    }

    /** Runs one command; false ends the script. */
    private boolean execute(String line) {
        List<String> words = ScriptTokens.split(line);
        String command = words.get(0) == null ? "null" : words.get(0);
        List<String> args = words.subList(1, words.size());
        switch (command) {
            case "touch" -> touch(args);
            case "drag" -> drag(args);
            case "back" -> back(args);
            case "wait" -> renderFrames(withinFrameLimit(command, count(args, 1, "frames")));
            case "waits" -> renderFrames(withinFrameLimit(command, seconds(args)));
            case "sleep" -> sleep(args);
            case "waitfor" -> waitFor(restOf(line, command));
            case "pause" -> pause(args);
            case "resume" -> resume(args);
            case "fire" -> fire(args);
            case "set" -> set(args);
            case "dump" -> dump(args);
            case "snapshot" -> snapshot(args);
            case "calls" -> calls(args);
            case "expect" -> expectInDump(restOf(line, command));
            case "expect-call" -> expectCall(restOf(line, command));
            case "server" -> server(restOf(line, command));
            case "include" -> {
                return include(args);
            }
            case "quit" -> {
                return false;
            }
            default -> throw new ScriptError("unknown command " + command);
        }
        return true;
    }

    // --- frames and input ---

    private void renderFrames(int count) {
        if (inBackground) {
            trace.println("  (in the background: no frames)");
            return;
        }
        for (int i = 0; i < count; i++) {
            Frames.render();
            frames++;
            reportDeviceEvents();
        }
    }

    /** Frames run faster than real time, work on the library's threads does not. */
    private void sleep(List<String> args) {
        expectCount(args, 1, 1, "sleep S");
        float seconds = number(args.get(0));
        if (seconds < 0 || seconds > MAX_SLEEP_SECONDS) {
            throw new ScriptError("sleep takes 0 to " + (int) MAX_SLEEP_SECONDS + " seconds, not " + args.get(0));
        }
        DesktopHost.sleep(Math.round(seconds * 1e9));
    }

    private void waitFor(String rest) {
        String[] parts = rest.split("\\s+", 2);
        if (parts.length < 2) throw new ScriptError("expected: waitfor S LINE");
        long frameBound = withinFrameLimit("waitfor", seconds(List.of(parts[0])));
        String wanted = parts[1].strip();
        if (inBackground) throw new Failure("waitfor in the background: no frames run there");
        for (long waited = 0; ; waited += WAIT_FOR_STEP_FRAMES) {
            String scene = EngineRenderer.nativeDumpScene();
            lastDump = scene == null ? "" : scene;
            if (hasLine(lastDump, wanted)) {
                trace.println("  after " + waited + " frames");
                return;
            }
            if (waited >= frameBound) throw new Failure("no line of the scene reads " + wanted + " after " + parts[0] + " s");
            renderFrames(WAIT_FOR_STEP_FRAMES);
            DesktopHost.sleep(WAIT_FOR_STEP_MILLIS * 1_000_000L);
        }
    }

    private static boolean hasLine(String dump, String wanted) {
        for (String line : dump.split("\n")) {
            if (line.strip().equals(wanted)) return true;
        }
        return false;
    }

    private void reportDeviceEvents() {
        List<String> errors = Device.takeDeliveryErrors();
        if (!errors.isEmpty()) throw new Failure(String.join("; ", errors));
        if (Device.isQuitRequested() && !quitReported) {
            quitReported = true;
            trace.println("  the app asked to quit (recorded; the scenario goes on)");
        }
    }

    private boolean inputIgnoredInBackground() {
        if (inBackground) trace.println("  (in the background: input ignored)");
        return inBackground;
    }

    private void touch(List<String> args) {
        expectCount(args, 2, 2, "touch X Y");
        float x = number(args.get(0));
        float y = number(args.get(1));
        if (inputIgnoredInBackground()) return;
        EngineRenderer.nativeTouchesBegin(0, x, y);
        renderFrames(1);
        EngineRenderer.nativeTouchesEnd(0, x, y);
        renderFrames(1);
    }

    private void drag(List<String> args) {
        expectCount(args, 4, 5, "drag X1 Y1 X2 Y2 [STEPS]");
        float x1 = number(args.get(0));
        float y1 = number(args.get(1));
        float x2 = number(args.get(2));
        float y2 = number(args.get(3));
        int steps = args.size() == 5 ? positive(args.get(4)) : DEFAULT_DRAG_STEPS;
        withinFrameLimit("drag", steps + 2L);
        if (inputIgnoredInBackground()) return;
        EngineRenderer.nativeTouchesBegin(0, x1, y1);
        renderFrames(1);
        for (int i = 1; i <= steps; i++) {
            float t = (float) i / steps;
            EngineRenderer.nativeTouchesMoved(0, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
            renderFrames(1);
        }
        EngineRenderer.nativeTouchesEnd(0, x2, y2);
        renderFrames(1);
    }

    private void back(List<String> args) {
        expectCount(args, 0, 0, "back");
        if (inputIgnoredInBackground()) return;
        EngineRenderer.nativeKeyBack();
        renderFrames(1);
    }

    private void pause(List<String> args) {
        expectCount(args, 0, 0, "pause");
        if (inBackground) {
            trace.println("  (already in the background)");
            return;
        }
        inBackground = true;
        EngineRenderer.nativeOnPause();
        reportDeviceEvents();
    }

    private void resume(List<String> args) {
        expectCount(args, 0, 0, "resume");
        if (!inBackground) {
            trace.println("  (not in the background)");
            return;
        }
        inBackground = false;
        EngineRenderer.nativeOnResume();
        reportDeviceEvents();
    }

    // --- platform callbacks ---

    private void fire(List<String> args) {
        if (args.isEmpty() || args.get(0) == null) throw new ScriptError("fire needs a callback name");
        Method callback = findCallback(args.get(0));
        Object[] values = callbackArguments(callback, args.subList(1, args.size()));
        try {
            callback.invoke(null, values);
        } catch (InvocationTargetException thrown) {
            Throwable cause = thrown.getCause();
            if (cause instanceof UnsatisfiedLinkError) {
                throw new Failure("the library does not implement " + callback.getName());
            }
            throw new Failure(callback.getName() + " threw " + cause);
        } catch (IllegalAccessException impossible) {
            throw new IllegalStateException(impossible);
        }
    }

    private static Method findCallback(String name) {
        for (Method method : AndroidBridge.class.getDeclaredMethods()) {
            int modifiers = method.getModifiers();
            if (method.getName().equals(name) && Modifier.isNative(modifiers) && Modifier.isStatic(modifiers)) {
                return method;
            }
        }
        throw new ScriptError("no platform callback " + name);
    }

    /** Strings take one word each; a String[] takes all the words left. */
    private static Object[] callbackArguments(Method callback, List<String> words) {
        Class<?>[] types = callback.getParameterTypes();
        Object[] values = new Object[types.length];
        int next = 0;
        for (int i = 0; i < types.length; i++) {
            if (types[i] == String[].class) {
                values[i] = words.subList(next, words.size()).toArray(new String[0]);
                next = words.size();
            } else if (types[i] == String.class) {
                if (next >= words.size()) throw new ScriptError(callback.getName() + " needs " + types.length + " texts");
                values[i] = words.get(next++);
            } else {
                throw new ScriptError(callback.getName() + " takes a " + types[i].getSimpleName());
            }
        }
        if (next < words.size()) throw new ScriptError("too many arguments for " + callback.getName());
        return values;
    }

    // --- the device's answers ---

    /**
     * set login|purchase|wallpost success|fail|cancel|none, set billing on|off,
     * set loggedin on|off, set installed PACKAGE on|off, set price PRODUCT TEXT,
     * set deviceid TEXT, set appversion TEXT.
     */
    private void set(List<String> args) {
        if (args.isEmpty() || args.get(0) == null) throw new ScriptError("set needs a setting");
        String what = args.get(0);
        List<String> values = args.subList(1, args.size());
        switch (what) {
            case "login" -> Device.setLoginOutcome(outcome(values));
            case "purchase" -> Device.setPurchaseOutcome(outcome(values));
            case "wallpost" -> Device.setWallPostOutcome(outcome(values));
            case "billing" -> Device.setBillingAvailable(onOff(values));
            case "loggedin" -> Device.setLoggedIn(onOff(values));
            case "installed" -> {
                expectCount(values, 2, 2, "set installed PACKAGE on|off");
                Device.setInstalled(text(values.get(0)), onOff(values.subList(1, 2)));
            }
            case "price" -> {
                expectCount(values, 2, 2, "set price PRODUCT TEXT");
                Device.setPrice(text(values.get(0)), text(values.get(1)));
            }
            case "deviceid" -> {
                expectCount(values, 1, 1, "set deviceid TEXT");
                Device.setDeviceId(values.get(0));
            }
            case "appversion" -> {
                expectCount(values, 1, 1, "set appversion TEXT");
                Device.setAppVersionNumber(values.get(0));
            }
            default -> throw new ScriptError("unknown setting " + what);
        }
    }

    private static Device.Outcome outcome(List<String> values) {
        expectCount(values, 1, 1, "success|fail|cancel|none");
        try {
            return Device.Outcome.valueOf(text(values.get(0)).toUpperCase(Locale.ROOT));
        } catch (IllegalArgumentException unknown) {
            throw new ScriptError("not an outcome: " + values.get(0));
        }
    }

    private static boolean onOff(List<String> values) {
        expectCount(values, 1, 1, "on|off");
        return switch (text(values.get(0))) {
            case "on" -> true;
            case "off" -> false;
            default -> throw new ScriptError("not on or off: " + values.get(0));
        };
    }

    // --- the stand-in server ---

    private void server(String request) {
        if (!ServerControl.isAvailable()) {
            throw new Failure("no stand-in server to control (the main job, tools/run_main_job.py, names it)");
        }
        try {
            ServerControl.post(request);
        } catch (IOException | GeneralSecurityException refused) {
            throw new Failure("the stand-in server refused the control request: " + refused.getMessage());
        }
        trace.println("  ok");
    }

    // --- looking ---

    private void dump(List<String> args) {
        expectCount(args, 0, 0, "dump");
        String scene = EngineRenderer.nativeDumpScene();
        lastDump = scene == null ? "" : scene;
        if (lastDump.isEmpty()) trace.println("  (no scene)");
        for (String line : lastDump.split("\n")) {
            if (!line.isEmpty()) trace.println("  " + line);
        }
    }

    private void snapshot(List<String> args) {
        expectCount(args, 1, 1, "snapshot FILE.png");
        String file = text(args.get(0));
        if (!file.toLowerCase(Locale.ROOT).endsWith(".png")) {
            throw new ScriptError("snapshot writes a .png file, not " + file);
        }
        Path path = Path.of(file).toAbsolutePath();
        try {
            Path folder = path.getParent();
            if (folder != null) Files.createDirectories(folder);
        } catch (IOException unwritable) {
            throw new Failure("cannot make the folder of " + file + ": " + unwritable);
        }
        if (!EngineRenderer.nativeSnapshot(path.toString())) throw new Failure("cannot write the snapshot " + file);
        trace.println("  wrote " + file);
    }

    private void calls(List<String> args) {
        expectCount(args, 0, 0, "calls");
        List<String> entries = CallLog.entries();
        if (entries.size() <= callsShown) trace.println("  (no new calls)");
        for (int i = callsShown; i < entries.size(); i++) trace.println("  " + entries.get(i));
        callsShown = entries.size();
    }

    private void expectInDump(String text) {
        if (lastDump == null) throw new Failure("expect before any dump");
        if (!lastDump.contains(text)) throw new Failure("the last dump does not contain: " + text);
        trace.println("  ok");
    }

    private void expectCall(String text) {
        if (!CallLog.contains(text)) throw new Failure("no Java call contains: " + text);
        trace.println("  ok");
    }

    // --- words ---

    /** The line after its first word as written, quotes and all: TEXT is taken verbatim. */
    private static String restOf(String line, String command) {
        int end = 0;
        while (end < line.length() && !Character.isWhitespace(line.charAt(end))) end++;
        String rest = line.substring(end).strip();
        if (rest.isEmpty()) throw new ScriptError(command + " needs a text");
        return rest;
    }

    private static void expectCount(List<String> args, int min, int max, String form) {
        if (args.size() < min || args.size() > max) throw new ScriptError("expected: " + form);
    }

    private static String text(String word) {
        if (word == null) throw new ScriptError("null is not allowed here");
        return word;
    }

    private static float number(String word) {
        try {
            float value = Float.parseFloat(text(word));
            if (Float.isFinite(value)) return value;
        } catch (NumberFormatException ignored) {
            // reported below
        }
        throw new ScriptError("not a number: " + word);
    }

    private static int positive(String word) {
        try {
            int value = Integer.parseInt(text(word));
            if (value > 0) return value;
        } catch (NumberFormatException ignored) {
            // reported below
        }
        throw new ScriptError("not a positive whole number: " + word);
    }

    private static int count(List<String> args, int required, String what) {
        expectCount(args, required, required, "a number of " + what);
        try {
            int value = Integer.parseInt(text(args.get(0)));
            if (value >= 0) return value;
        } catch (NumberFormatException ignored) {
            // reported below
        }
        throw new ScriptError("not a number of " + what + ": " + args.get(0));
    }

    /** Frames for S seconds; a long, so that no number of seconds wraps or saturates. */
    private static long seconds(List<String> args) {
        expectCount(args, 1, 1, "a number of seconds");
        float value = number(args.get(0));
        if (value < 0) throw new ScriptError("negative seconds: " + args.get(0));
        return Math.round((double) value * Frames.PER_SECOND);
    }

    private static int withinFrameLimit(String command, long frames) {
        if (frames > MAX_FRAMES_PER_COMMAND) {
            throw new ScriptError(command + " takes at most " + MAX_FRAMES_PER_COMMAND + " frames, not " + frames);
        }
        return (int) frames;
    }
}
