// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save of config.json with 50 workspaces x 100 slots, through the same code the
// store runs (save includes fsync of file and folder), beside the disk's own floor for the
// same bytes: write, fsync, rename, fsync of the folder; and a plain read. Prints median
// and p99 in ms and the ratio of each to its floor.
#include "core/config/configrepo.h"
#include "support/configfixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Times loading and saving of a large generated configuration and compares each with the bare file
// operations on the same disk. One timing helper runs every case for the same number of rounds and
// reduces the samples to two figures. The order in main matters: a first save creates the file
// that the load cases read, and the save cases overwrite it only afterwards. Setup or file errors
// in the raw helpers abort the run.
struct Figures {
    double median;
    double p99;
};

// Passes the round number to the work, so a case can rotate its input. Needs at least one round,
// as the figures are picked from the samples.
Figures measure(int rounds, const std::function<void(int)> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(i);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // Picks the nearest sample without interpolating: with 200 samples the median is index 100
    // (99.5 + 0.5) and p99 is index 197 (197.01 + 0.5, cut down).
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.99)};
}

void print(const char *what, const Figures &f)
{
    std::printf("[figure] %-34s median %7.2f ms   p99 %7.2f ms\n", what, f.median, f.p99);
}

// The least any atomic save of these bytes costs on this disk.
void rawSave(const QString &path, const QByteArray &bytes)
{
    // Beside the target, so the rename stays within one file system and replaces the file in one
    // step.
    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".raw"));
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A short write counts as a failure. The fsync comes before the rename, so the final name
    // never points at data not yet flushed.
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    if (::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0)
        std::abort();
    // The rename is a change to the folder, so the folder is synced as well.
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

QByteArray rawRead(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Keeps the app's log output out of the timings.
    QLoggingCategory::setFilterRules(QStringLiteral("orvanta.*=false"));
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    // Placed next to the executable, as the system's temporary folder may be held in memory and
    // would hide the cost of fsync.
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/config_bench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("config.json"));
    std::vector<orvanta::app::AppConfig> configs;
    for (int i = 0; i < 4; ++i)
        configs.push_back(orvanta::test::generatedConfig(i, 50, 100));
    // The load cases below need this file.
    orvanta::app::ConfigRepo::saveFile(path, configs[0]);
    std::printf("config.json with 50 workspaces x 100 slots: %lld bytes, %d rounds, folder %s\n",
                static_cast<long long>(QFileInfo(path).size()), rounds, qPrintable(dir.path()));

    const Figures load = measure(rounds, [&](int) { orvanta::app::ConfigRepo::loadFile(path); });
    const Figures readFloor = measure(rounds, [&](int) { rawRead(path); });
    const Figures save
        = measure(rounds, [&](int i) { orvanta::app::ConfigRepo::saveFile(path, configs[std::size_t(i % 4)]); });
    // Encoded ahead of the timing, so the save floor holds disk work only.
    std::vector<QByteArray> encoded;
    for (const auto &c : configs)
        encoded.push_back(orvanta::app::ConfigRepo::encode(c));
    const QString rawPath = dir.filePath(QStringLiteral("raw.json"));
    const Figures saveFloor = measure(rounds, [&](int i) { rawSave(rawPath, encoded[std::size_t(i % 4)]); });
    print("load (read, parse, records)", load);
    print("floor: read the same bytes", readFloor);
    print("save (encode, write, fsync, rename)", save);
    print("floor: write, fsync, rename", saveFloor);
    print("encode only", measure(rounds, [&](int i) { orvanta::app::ConfigRepo::encode(configs[std::size_t(i % 4)]); }));
    // Parses the bytes of the same configuration the load case reads, but from memory. Copying the
    // QByteArray shares its data and adds next to nothing.
    print("parse and records only", measure(rounds, [&](int) {
              const QByteArray bytes = encoded[0];
              orvanta::app::AppConfig::fromJson(orvanta::app::JsonDocument(bytes).root());
          }));
    // A save median of 6 ms over a floor of 4 ms prints 1.50, meaning half as much again as the
    // disk work alone.
    std::printf("[figure] save / floor (median): %.2f   load / read floor (median): %.2f\n",
                save.median / saveFloor.median, load.median / readFloor.median);
    return 0;
}
