// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta::host {

/// One way to open a settings page: a program and its arguments.
struct SettingsCommand {
    QString program;
    QStringList arguments;
    friend bool operator==(const SettingsCommand &, const SettingsCommand &) = default;
};

/// Opens a page of the desktop's settings app for a permission pane. Linux desktops have
/// no privacy pages for screen capture or speech; the microphone has the sound settings.
class SettingsPaneOpener {
public:
    /// Starts a program detached from this process; true when it started.
    using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;

    explicit SettingsPaneOpener(Starter starter = startDetached);

    /// The programs that can open the pane, best first for the running desktop
    /// (XDG_CURRENT_DESKTOP); empty for panes without a page on Linux.
    static QList<SettingsCommand> candidates(const QString &pane);
    /// The first candidate installed on PATH, with the program's absolute path.
    static std::optional<SettingsCommand> find(const QString &pane);

    /// Starts the pane's settings app; false when none is installed or it did not start.
    bool open(const QString &pane) const;

    static bool startDetached(const QString &program, const QStringList &arguments);

private:
    Starter m_starter;
};

} // namespace orvanta::host
