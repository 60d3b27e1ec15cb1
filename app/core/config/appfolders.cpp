// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/appfolders.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace orvanta::app {

QString applicationSupportFolder()
{
    const QString dataHome = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (QDir::isAbsolutePath(dataHome))
        return dataHome + QStringLiteral("/orvanta");
    QString home = QFile::decodeName(qgetenv("HOME"));
    if (home.isEmpty()) {
        // Data must stay put across runs, so no temporary-folder fallback here.
        if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = QFile::decodeName(pw->pw_dir);
    }
    return home + QStringLiteral("/.local/share/orvanta");
}

} // namespace orvanta::app
