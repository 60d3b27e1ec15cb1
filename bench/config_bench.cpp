// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save of config.json with 50 workspaces x 100 slots, through the same code the
// store runs (save includes fsync of file and folder). Prints median and p99 in ms.
#include "core/config/configrepo.h"
#include "support/configfixtures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double median;
    double p99;
};

Figures measure(int rounds, const std::function<void(int)> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(i);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.99)};
}

void print(const char *what, const Figures &f)
{
    std::printf("[figure] %-34s median %7.2f ms   p99 %7.2f ms\n", what, f.median, f.p99);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    spdlog::set_level(spdlog::level::off);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/config_bench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("config.json"));
    std::vector<orvanta::app::AppConfig> configs;
    for (int i = 0; i < 4; ++i)
        configs.push_back(orvanta::test::generatedConfig(i, 50, 100));
    orvanta::app::ConfigRepo::saveFile(path, configs[0]);
    std::printf("config.json with 50 workspaces x 100 slots: %lld bytes, %d rounds, folder %s\n",
                static_cast<long long>(QFileInfo(path).size()), rounds, qPrintable(dir.path()));

    print("load (read, parse, records)", measure(rounds, [&](int) { orvanta::app::ConfigRepo::loadFile(path); }));
    print("save (encode, write, fsync, rename)",
          measure(rounds, [&](int i) { orvanta::app::ConfigRepo::saveFile(path, configs[std::size_t(i % 4)]); }));
    print("encode only", measure(rounds, [&](int i) { orvanta::app::ConfigRepo::encode(configs[std::size_t(i % 4)]); }));
    return 0;
}
