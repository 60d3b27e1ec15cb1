// SPDX-License-Identifier: GPL-3.0-or-later
// The build's own check of what an app area uses: run as the build runs it, on the area's
// real file list with one offending file added, it stops the build and names the fault.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome runCheck(const std::string &area, const std::string &allowed, const fs::path &fileList)
{
    const std::string command = std::string("'") + ORVANTA_CMAKE + "' -DAREA=" + area + " '-DALLOWED=" + allowed
        + "' -DFILES='" + fileList.string() + "' -P '" + ORVANTA_SOURCE_DIR + "/cmake/CheckBoundaries.cmake' 2>&1";
    Outcome outcome;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 4096> chunk {};
    while (const size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        outcome.output.append(chunk.data(), n);
    outcome.status = ::pclose(pipe);
    return outcome;
}

struct Case {
    const char *name;
    const char *area;
    const char *fileName;
    const char *text;
    const char *fault; // empty: the check passes
};

class Boundaries : public testing::TestWithParam<Case> { };

TEST_P(Boundaries, TheBuildsCheckJudgesTheAreasRealFilesPlusOne)
{
    const Case &c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("orvanta-boundaries-" + std::string(c.name));
    fs::create_directories(dir);
    const fs::path added = dir / c.fileName;
    std::ofstream(added) << c.text;

    // The list the build wrote for the area, so every real file is judged with the new one.
    const fs::path real = fs::path(ORVANTA_BINARY_DIR) / "app" / "boundaries" / (std::string(c.area) + ".files");
    ASSERT_TRUE(fs::exists(real)) << real;
    const fs::path list = dir / "files";
    fs::copy_file(real, list, fs::copy_options::overwrite_existing);
    std::ofstream(list, std::ios::app) << added.string() << "\n";

    std::string allowed; // what the build passes: the areas it declares, and theirs
    std::getline(
        std::ifstream(fs::path(ORVANTA_BINARY_DIR) / "app" / "boundaries" / (std::string(c.area) + ".allowed")),
        allowed);
    const Outcome outcome = runCheck(c.area, allowed, list);
    if (std::string(c.fault).empty()) {
        EXPECT_EQ(outcome.status, 0) << outcome.output;
    } else {
        EXPECT_NE(outcome.status, 0) << outcome.output;
        EXPECT_NE(outcome.output.find(added.string()), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find(c.fault), std::string::npos) << outcome.output;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Areas, Boundaries,
    testing::Values(
        Case { "undeclaredInclude", "workspace", "leak.cpp",
            "#include \"features/settings/application/settingscommands.h\"\n", "workspace does not declare settings" },
        Case { "includeAboveInTheOrder", "slots", "leak.h",
            "#pragma once\n#include \"features/sidebar/application/sidebarstatenotifier.h\"\n",
            "slots does not declare sidebar" },
        Case { "undeclaredImport", "recordingslist", "Leak.qml", "import QtQuick\nimport Orvanta.Settings\nItem {}\n",
            "recordingslist does not declare settings" },
        Case { "entryInclude", "shell", "leak.cpp", "#include \"main/entry.h\"\n", "no area uses the entry" },
        Case { "declaredThroughADependency", "stage", "fine.cpp",
            "#include \"features/workspace/data/workspacerepo.h\"\n", "" },
        Case { "declaredImport", "sidebar", "Fine.qml",
            "import QtQuick\nimport Orvanta.Outline\nimport Orvanta.Core\nItem {}\n", "" }),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
