package org.gameengine.host;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.io.StringReader;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CoderResult;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Collectors;
import org.gameengine.standin.Device;

/**
 * Runs the game's native library on the desktop, as the Android activity would: loads it,
 * names the assets folder, creates the drawing surface (nativeInit) and runs frames.
 * Without a scenario it runs in real time at 60 frames a second (a fixed step per frame,
 * sleeping between frames) until the app asks to quit or --frames have run. With
 * --scenario it runs the script as fast as it can, with the same fixed step, and writes
 * a trace.
 *
 * <p>Exit codes: 0 success, 1 a scenario expectation or the library failed, 2 bad usage,
 * a bad script, a missing assets folder or a library that cannot be loaded.
 */
public final class DesktopHost {
    static final int EXIT_OK = 0;
    static final int EXIT_FAILED = 1;
    static final int EXIT_USAGE = 2;

    private static final String USAGE = String.join("\n",
            "usage: DesktopHost --lib LIBRARY.so [--assets DIR] [--size WxH]",
            "                   [--scenario FILE [--trace FILE]] [--frames N]");

    record Options(String library, String assets, int width, int height, String scenario, String trace,
                   long maxFrames) {}

    private DesktopHost() {}

    public static void main(String[] args) {
        System.exit(run(args));
    }

    static int run(String[] args) {
        if (args.length == 1 && (args[0].equals("--help") || args[0].equals("-h"))) {
            System.out.println(USAGE);
            return EXIT_OK;
        }
        Options options;
        try {
            options = parse(args);
        } catch (IllegalArgumentException bad) {
            System.err.println("DesktopHost: " + bad.getMessage());
            System.err.println(USAGE);
            return EXIT_USAGE;
        }
        if (!assetsFolderIsThere(options)) return EXIT_USAGE;
        try {
            loadLibrary(options.library());
        } catch (UnsatisfiedLinkError | SecurityException failed) {
            System.err.println("DesktopHost: cannot load " + options.library() + ": " + failed.getMessage());
            return EXIT_USAGE;
        }
        try {
            return options.scenario() == null ? runRealTime(options) : runScenario(options);
        } catch (UnsatisfiedLinkError missing) {
            System.err.println("DesktopHost: the library does not implement " + missing.getMessage());
            return EXIT_FAILED;
        }
    }

    /**
     * Loads the game's library for the classes of this jar. (The library belongs to the class
     * loader of the caller of System.load, so native code that creates a VM loads it through
     * here too.)
     */
    public static void loadLibrary(String path) {
        System.load(new File(path).getAbsolutePath());
    }

    static Options parse(String[] args) {
        String library = null;
        String assets = null;
        int width = 640;
        int height = 960;
        String scenario = null;
        String trace = null;
        long maxFrames = 0;
        for (int i = 0; i < args.length; i++) {
            String name = args[i];
            if (i + 1 >= args.length) throw new IllegalArgumentException(name + " needs a value");
            String value = args[++i];
            switch (name) {
                case "--lib" -> library = value;
                case "--assets" -> assets = value;
                case "--size" -> {
                    String[] parts = value.split("x");
                    if (parts.length != 2) throw new IllegalArgumentException("--size takes WxH, not " + value);
                    width = positive(parts[0], "--size");
                    height = positive(parts[1], "--size");
                }
                case "--scenario" -> scenario = value;
                case "--trace" -> trace = value;
                case "--frames" -> maxFrames = positive(value, "--frames");
                default -> throw new IllegalArgumentException("unknown option " + name);
            }
        }
        if (library == null) throw new IllegalArgumentException("--lib is required");
        return new Options(library, assets, width, height, scenario, trace, maxFrames);
    }

    private static int positive(String text, String option) {
        try {
            int value = Integer.parseInt(text.trim());
            if (value > 0) return value;
        } catch (NumberFormatException ignored) {
            // reported below
        }
        throw new IllegalArgumentException(option + " takes positive numbers, not " + text);
    }

    /** Whether the named assets folder is there: without it every picture fails, much later. */
    static boolean assetsFolderIsThere(Options options) {
        if (options.assets() == null || new File(options.assets()).isDirectory()) return true;
        System.err.println("DesktopHost: no assets folder " + new File(options.assets()).getAbsolutePath());
        return false;
    }

    private static void start(Options options) {
        if (options.assets() != null) EngineRenderer.nativeSetAssetsPath(new File(options.assets()).getAbsolutePath());
        EngineRenderer.nativeInit(options.width(), options.height());
    }

    private static int runRealTime(Options options) {
        start(options);
        final long frameNanos = 1_000_000_000L / Frames.PER_SECOND;
        long nextFrame = System.nanoTime();
        for (long frame = 0; options.maxFrames() <= 0 || frame < options.maxFrames(); frame++) {
            Frames.render();
            for (String error : Device.takeDeliveryErrors()) System.err.println("DesktopHost: " + error);
            if (Device.isQuitRequested()) break;
            nextFrame += frameNanos;
            long wait = nextFrame - System.nanoTime();
            if (wait > 0) {
                sleep(wait);
            } else if (-wait > 1_000_000_000L) {
                nextFrame = System.nanoTime();  // far behind (a debugger, a stall): do not race to catch up
            }
        }
        return EXIT_OK;
    }

    /** Sleeps, keeping an interruption for the caller to see. */
    static void sleep(long nanos) {
        try {
            Thread.sleep(nanos / 1_000_000L, (int) (nanos % 1_000_000L));
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    // The lines of a scenario as Files.readAllLines splits them; a byte that is not UTF-8 is
    // refused with the number of its line, so that the writer can find it.
    static List<String> utf8Lines(byte[] bytes) {
        CharsetDecoder decoder = StandardCharsets.UTF_8.newDecoder()
                .onMalformedInput(CodingErrorAction.REPORT)
                .onUnmappableCharacter(CodingErrorAction.REPORT);
        ByteBuffer in = ByteBuffer.wrap(bytes);
        CharBuffer out = CharBuffer.allocate(bytes.length + 1);
        CoderResult result = decoder.decode(in, out, true);
        if (result.isError()) {
            int line = 1;
            for (int i = 0; i < in.position(); i++) {
                if (bytes[i] == '\n') line++;
            }
            throw new IllegalArgumentException("line " + line + ": not UTF-8 text");
        }
        out.flip();
        return new BufferedReader(new StringReader(out.toString())).lines().collect(Collectors.toList());
    }

    private static int runScenario(Options options) {
        byte[] bytes;
        try {
            bytes = Files.readAllBytes(Path.of(options.scenario()));
        } catch (IOException unreadable) {
            System.err.println("DesktopHost: cannot read " + options.scenario() + ": " + unreadable.getMessage());
            return EXIT_USAGE;
        }
        PrintStream trace;
        try {
            trace = openTrace(options.trace());
        } catch (IOException unwritable) {
            System.err.println("DesktopHost: cannot write " + options.trace() + ": " + unwritable.getMessage());
            return EXIT_USAGE;
        }
        try {
            trace.println("# scenario " + options.scenario());
            List<String> lines;
            try {
                lines = utf8Lines(bytes);
            } catch (IllegalArgumentException notText) {
                trace.println("error: " + notText.getMessage());
                System.err.println("DesktopHost: cannot read " + options.scenario() + ": " + notText.getMessage());
                return EXIT_USAGE;
            }
            trace.println("init " + options.width() + "x" + options.height());
            start(options);
            Path folder = Path.of(options.scenario()).toAbsolutePath().getParent();
            return new Scenario(trace, folder).run(lines);
        } finally {
            // stdout stays open for whatever comes after
            if (options.trace() == null) {
                trace.flush();
            } else {
                trace.close();
            }
        }
    }

    private static PrintStream openTrace(String path) throws IOException {
        if (path == null) {
            return new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);
        }
        return new PrintStream(new FileOutputStream(path), true, StandardCharsets.UTF_8);
    }
}
