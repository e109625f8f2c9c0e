package org.gameengine.host;

import java.util.ArrayList;
import java.util.List;

/**
 * Splits a scenario line into words at blanks. A word in double quotes may hold blanks
 * and the escapes \" \\ \n; the bare word null stands for a Java null.
 */
final class ScriptTokens {
    private ScriptTokens() {}

    static List<String> split(String line) {
        List<String> words = new ArrayList<>();
        int i = 0;
        while (i < line.length()) {
            char c = line.charAt(i);
            if (Character.isWhitespace(c)) {
                i++;
            } else if (c == '"') {
                StringBuilder word = new StringBuilder();
                i = readQuoted(line, i + 1, word);
                words.add(word.toString());
            } else {
                int end = i;
                while (end < line.length() && !Character.isWhitespace(line.charAt(end))) end++;
                String word = line.substring(i, end);
                words.add(word.equals("null") ? null : word);
                i = end;
            }
        }
        return words;
    }

    /** Reads up to the closing quote; returns the index after it. */
    private static int readQuoted(String line, int i, StringBuilder word) {
        while (i < line.length()) {
            char c = line.charAt(i++);
            if (c == '"') return i;
            if (c == '\\' && i < line.length()) {
                char escaped = line.charAt(i++);
                word.append(escaped == 'n' ? '\n' : escaped);
            } else {
                word.append(c);
            }
        }
        throw new IllegalArgumentException("unclosed quote");
    }
}
