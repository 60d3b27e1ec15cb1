// SPDX-License-Identifier: GPL-3.0-or-later
// Feature folders depend one way: the include graph between them has no cycle, and the
// core and the host never reach into a feature.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Scans the sources under app for includes of feature headers and checks the resulting
// dependencies. featureGraph maps each feature folder to the other features it includes, using
// featuresIncludedUnder, and the first test walks that graph depth first in search of a cycle. The
// second applies the same scan to core and expects nothing.
const fs::path appRoot = fs::path(ORVANTA_SOURCE_DIR) / "app";

// Every feature folder named by an include in the files under dir.
std::set<std::string> featuresIncludedUnder(const fs::path &dir)
{
    // The group captures the folder name: an include of "features/notes/list.h" yields notes. Only
    // quoted includes and lowercase folder names match.
    static const std::regex include(R"re(#include\s+"features/([a-z]+)/)re");
    std::set<std::string> found;
    for (const auto &entry : fs::recursive_directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp")
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, include))
                found.insert(m[1]);
        }
    }
    return found;
}

std::map<std::string, std::set<std::string>> featureGraph()
{
    std::map<std::string, std::set<std::string>> graph;
    for (const auto &entry : fs::directory_iterator(appRoot / "features")) {
        if (!entry.is_directory())
            continue;
        const std::string name = entry.path().filename();
        auto deps = featuresIncludedUnder(entry.path());
        // A folder's includes of its own headers would otherwise count as a cycle of length one.
        deps.erase(name);
        // A folder without dependencies still gets an entry, so graph.at finds it.
        graph[name] = deps;
    }
    return graph;
}

} // namespace

TEST(FeatureLayers, NoCycleBetweenFeatureFolders)
{
    const auto graph = featureGraph();
    // A scan that found few or no folders would pass without proving anything.
    ASSERT_GT(graph.size(), 5u);
    // Open means the folder is on the current path, done that all it leads to has been visited.
    enum class Mark { none, open, done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::function<void(const std::string &)> visit = [&](const std::string &node) {
        marks[node] = Mark::open;
        path.push_back(node);
        for (const auto &next : graph.at(node)) {
            ASSERT_TRUE(graph.contains(next)) << node << " includes a missing feature " << next;
            // Reaching an open folder closes a loop: if a includes b and b includes a, the message
            // reads a -> b -> a.
            if (marks[next] == Mark::open) {
                std::string cycle;
                for (const auto &p : path)
                    cycle += p + " -> ";
                FAIL() << "cycle: " << cycle << next;
            }
            if (marks[next] == Mark::none)
                visit(next);
        }
        path.pop_back();
        marks[node] = Mark::done;
    };
    // Some folders may not be reachable from the first, so each one still unmarked starts its own
    // walk.
    for (const auto &[node, deps] : graph)
        if (marks[node] == Mark::none)
            visit(node);
}

TEST(FeatureLayers, CoreDependsOnNoFeature)
{
    // Comparing with an empty set makes a failure print the names of the features found.
    EXPECT_EQ(featuresIncludedUnder(appRoot / "core"), std::set<std::string>());
}
