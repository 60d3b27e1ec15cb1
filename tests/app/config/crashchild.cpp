// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of the crash-safety test: saves a changing configuration in a loop until killed.
// Arguments: the folder, the first index. Prints "ready" after its first save.
#include "core/config/configrepo.h"
#include "support/configfixtures.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QLoggingCategory::setFilterRules(QStringLiteral("orvanta.*=false"));
    const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/config.json");
    for (int i = std::atoi(argv[2]);; ++i) {
        // Sizes vary so that the file both grows and shrinks between saves.
        orvanta::app::ConfigRepo::saveFile(path, orvanta::test::generatedConfig(i, 10 + i % 20, 10));
        if (i == std::atoi(argv[2])) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
