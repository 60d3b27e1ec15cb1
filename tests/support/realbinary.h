// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real binary as a fresh user starts it: every folder it keeps files in under home.

#include <QDir>
#include <QProcessEnvironment>

namespace orvanta::test {

inline QProcessEnvironment realBinaryEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", QDir(home).filePath("data"));
    env.insert("XDG_STATE_HOME", QDir(home).filePath("state"));
    env.insert("XDG_CONFIG_HOME", QDir(home).filePath("config"));
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

} // namespace orvanta::test
