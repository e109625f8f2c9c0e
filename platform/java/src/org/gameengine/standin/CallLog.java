package org.gameengine.standin;

import java.util.ArrayList;
import java.util.List;

/**
 * Every call the library makes into the Java side, in order, as one line each:
 * the class's short name, the method and its arguments, e.g.
 * {@code AndroidBridge.shareFacebookWithDict("item", "https://...", "use")}.
 * Tests and scenarios read it instead of a device's effects.
 */
public final class CallLog {
    private static final List<String> entries = new ArrayList<>();

    private CallLog() {}

    public static synchronized void record(String method, Object... args) {
        entries.add(format(method, args));
    }

    /** Records a line as it stands (for native code, which has no varargs). */
    public static synchronized void recordText(String line) {
        entries.add(line == null ? "null" : line);
    }

    public static synchronized List<String> entries() {
        return new ArrayList<>(entries);
    }

    public static synchronized int size() {
        return entries.size();
    }

    /** The latest entry, or null when there is none. */
    public static synchronized String last() {
        return entries.isEmpty() ? null : entries.get(entries.size() - 1);
    }

    public static synchronized String text() {
        return String.join("\n", entries);
    }

    /** True when some entry contains {@code fragment}. */
    public static synchronized boolean contains(String fragment) {
        for (String entry : entries) {
            if (entry.contains(fragment)) return true;
        }
        return false;
    }

    public static synchronized void clear() {
        entries.clear();
    }

    static String format(String method, Object[] args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            appendValue(line, args[i]);
        }
        return line.append(')').toString();
    }

    private static void appendValue(StringBuilder out, Object value) {
        if (value == null) {
            out.append("null");
        } else if (value instanceof String text) {
            appendQuoted(out, text);
        } else if (value instanceof String[] texts) {
            out.append('[');
            for (int i = 0; i < texts.length; i++) {
                if (i > 0) out.append(", ");
                appendValue(out, texts[i]);
            }
            out.append(']');
        } else {
            out.append(value);
        }
    }

    private static void appendQuoted(StringBuilder out, String text) {
        out.append('"');
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '"' -> out.append("\\\"");
                case '\\' -> out.append("\\\\");
                case '\n' -> out.append("\\n");
                case '\r' -> out.append("\\r");
                case '\t' -> out.append("\\t");
                default -> {
                    if (c < 0x20) {
                        out.append(String.format("\\u%04x", (int) c));
                    } else {
                        out.append(c);
                    }
                }
            }
        }
        out.append('"');
    }
}
