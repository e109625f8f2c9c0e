#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// Layouts checked as text: a scene dump compared with a golden file kept in the source
// tree under tests/<area>/golden/<name>.txt. A difference fails with a line diff; with
// UPDATE_GOLDEN=1 in the environment the golden is written from the dump instead, for the
// change to be reviewed in the version history.
class GoldenDump {
public:
    static constexpr const char* kUpdateSwitch = "UPDATE_GOLDEN";
    static constexpr std::size_t kDiffContext = 2;

    static std::filesystem::path path(const std::string& area, const std::string& name) {
        return std::filesystem::path(TEST_SOURCE_DIR) / area / "golden" / (name + ".txt");
    }

    static ::testing::AssertionResult matches(const std::string& dump, const std::string& area,
                                              const std::string& name) {
        return matchesFile(dump, path(area, name));
    }

    static ::testing::AssertionResult matchesFile(const std::string& dump, const std::filesystem::path& golden) {
        if (updating()) return write(dump, golden);
        std::ifstream in(golden, std::ios::binary);
        if (!in) {
            return ::testing::AssertionFailure()
                   << "no golden " << golden << "; run with " << kUpdateSwitch << "=1 to write it";
        }
        std::ostringstream expected;
        expected << in.rdbuf();
        if (expected.str() == dump) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the dump differs from " << golden << " (- golden, + now; "
                                             << kUpdateSwitch << "=1 rewrites it):\n"
                                             << diff(lines(expected.str()), lines(dump));
    }

    // The lines that differ, each with a few lines around it, marked "-" (only in
    // `expected`), "+" (only in `actual`) or " " (in both), under "@@ line N" headers.
    static std::string diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
        const std::size_t n = expected.size();
        const std::size_t m = actual.size();
        // common[i][j]: the longest common run of lines of expected[i..] and actual[j..].
        std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
        for (std::size_t i = n; i-- > 0;) {
            for (std::size_t j = m; j-- > 0;) {
                common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1
                                                        : std::max(common[i + 1][j], common[i][j + 1]);
            }
        }
        struct Line {
            char mark;
            std::size_t number;  // in `expected`, 1-based
            const std::string* text;
        };
        std::vector<Line> script;
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && expected[i] == actual[j]) {
                script.push_back({' ', i + 1, &expected[i]});
                ++i, ++j;
            } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
                script.push_back({'-', i + 1, &expected[i++]});
            } else {
                script.push_back({'+', i + 1, &actual[j++]});
            }
        }
        // Every line within kDiffContext lines of a change is shown; a gap starts a new hunk.
        std::vector<bool> shown(script.size(), false);
        for (std::size_t k = 0; k < script.size(); ++k) {
            if (script[k].mark == ' ') continue;
            const std::size_t from = k > kDiffContext ? k - kDiffContext : 0;
            for (std::size_t s = from; s < script.size() && s <= k + kDiffContext; ++s) shown[s] = true;
        }
        std::ostringstream out;
        for (std::size_t k = 0; k < script.size(); ++k) {
            if (!shown[k]) continue;
            if (k == 0 || !shown[k - 1]) out << "@@ line " << script[k].number << "\n";
            out << script[k].mark << ' ' << *script[k].text << "\n";
        }
        return out.str();
    }

private:
    static bool updating() {
        const char* value = std::getenv(kUpdateSwitch);
        return value && std::string(value) == "1";
    }

    static ::testing::AssertionResult write(const std::string& dump, const std::filesystem::path& golden) {
        std::error_code error;
        std::filesystem::create_directories(golden.parent_path(), error);
        std::ofstream out(golden, std::ios::binary | std::ios::trunc);
        out << dump;
        if (!out.flush()) return ::testing::AssertionFailure() << "cannot write the golden " << golden;
        std::cout << "golden written: " << golden.string() << "\n";
        return ::testing::AssertionSuccess();
    }

    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        if (!text.empty() && text.back() != '\n') out.back() += "  (no newline at the end)";
        return out;
    }
};

}  // namespace testing_support
