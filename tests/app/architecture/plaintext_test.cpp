// SPDX-License-Identifier: GPL-3.0-or-later
// Labels never interpret markup by accident: every Text, Label and TextEdit in the app's
// QML states its text format, and only the few that show the app's own fixed markup (or
// the rendered Markdown document) use anything but plain text. Qt's default for Text and
// Label is AutoText, which renders a heading like <img src="https://..."> as rich text and
// fetches the image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TextElement {
    std::string where; // file:line
    std::string file; // file name
    std::string format; // the value of its textFormat, empty when it has none
};

std::size_t indentOf(const std::string &line)
{
    return line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' ');
}

std::string trimmed(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<TextElement> textElements(const fs::path &root)
{
    static const std::regex element(R"re(^(\s*)(?:[\w.]+\s*:\s*)?(Text|Label|TextEdit)\s*\{(.*)$)re");
    static const std::regex format(R"re(textFormat\s*:\s*([\w.]+))re");
    std::vector<TextElement> out;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".qml")
            continue;
        std::ifstream in(entry.path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::smatch m;
            if (trimmed(lines[i]).rfind("//", 0) == 0 || !std::regex_match(lines[i], m, element))
                continue;
            TextElement e { fs::relative(entry.path(), root).string() + ":" + std::to_string(i + 1),
                entry.path().filename().string(), {} };
            const std::string rest = trimmed(m[3]);
            std::smatch f;
            if (!rest.empty() && rest != "}" && rest.back() == '}') {
                // One line: Text { text: "x"; ... }
                if (std::regex_search(rest, f, format))
                    e.format = f[1];
            } else {
                const std::size_t own = m[1].length();
                std::size_t child = std::string::npos;
                for (std::size_t j = i + 1; j < lines.size(); ++j) {
                    if (trimmed(lines[j]).empty())
                        continue;
                    const std::size_t indent = indentOf(lines[j]);
                    if (indent <= own)
                        break;
                    if (child == std::string::npos)
                        child = indent;
                    const std::string line = lines[j];
                    if (indent == child && std::regex_search(line, f, format)
                        && trimmed(line).rfind("textFormat", 0) == 0)
                        e.format = f[1];
                }
            }
            out.push_back(e);
        }
    }
    return out;
}

} // namespace

TEST(PlainTextLabels, EveryTextElementStatesItsFormatAndAlmostAllArePlain)
{
    // The rendered document, and two onboarding rows that colour a fixed mark.
    const std::set<std::string> markup = { "MarkdownView.qml", "OnboardingField.qml", "OnboardingCompletionStep.qml" };
    const auto elements = textElements(fs::path(ORVANTA_SOURCE_DIR) / "app");
    ASSERT_GT(elements.size(), 150u);
    int plain = 0;
    for (const auto &e : elements) {
        SCOPED_TRACE(e.where);
        EXPECT_FALSE(e.format.empty()) << "textFormat: Text.PlainText is missing";
        const bool isPlain = e.format == "Text.PlainText" || e.format == "TextEdit.PlainText";
        if (isPlain) {
            ++plain;
        } else if (!e.format.empty()) {
            EXPECT_TRUE(markup.count(e.file)) << "interprets markup: " << e.format;
        }
    }
    EXPECT_GE(plain, int(elements.size()) - 3);
}

TEST(PlainTextLabels, TheOutlineEntriesAndHeaderArePlain)
{
    int found = 0;
    for (const auto &e : textElements(fs::path(ORVANTA_SOURCE_DIR) / "app")) {
        if (e.file != "TocOutlinePanel.qml")
            continue;
        ++found;
        EXPECT_EQ(e.format, "Text.PlainText") << e.where;
    }
    EXPECT_GE(found, 3);
}
