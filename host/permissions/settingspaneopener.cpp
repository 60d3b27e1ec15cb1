// SPDX-License-Identifier: GPL-3.0-or-later
#include "permissions/settingspaneopener.h"

#include <orvanta/channel/contracts/permissions.h>

#include <QProcess>
#include <QStandardPaths>

namespace orvanta::host {

// Finds a settings program for a permission pane and starts it. open() asks find(), which walks
// the ordered list from candidates() and stops at the first installed program; the starter given
// here then launches it. Nothing is cached, so each open() reads the environment and PATH again.
SettingsPaneOpener::SettingsPaneOpener(Starter starter)
    : m_starter(std::move(starter))
{
}

QList<SettingsCommand> SettingsPaneOpener::candidates(const QString &pane)
{
    if (pane != channel::contracts::permissions::microphonePane)
        return {};
    const SettingsCommand gnome { QStringLiteral("gnome-control-center"), { QStringLiteral("sound") } };
    // Plasma 6 and late Plasma 5 call it systemsettings, earlier Plasma 5 systemsettings5.
    const SettingsCommand kde { QStringLiteral("systemsettings"), { QStringLiteral("kcm_pulseaudio") } };
    const SettingsCommand kde5 { QStringLiteral("systemsettings5"), { QStringLiteral("kcm_pulseaudio") } };
    // Tab 4 is the input devices.
    const SettingsCommand mixer { QStringLiteral("pavucontrol"), { QStringLiteral("--tab=4") } };
    // A KDE session with GNOME's settings installed too should get its own.
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        return { kde, kde5, gnome, mixer };
    // An unset variable reads as empty and lands here too. The KDE programs stay in the list as
    // later choices.
    return { gnome, kde, kde5, mixer };
}

std::optional<SettingsCommand> SettingsPaneOpener::find(const QString &pane)
{
    // Each command is copied out of the list so that its bare program name can be replaced by the
    // path found.
    for (SettingsCommand command : candidates(pane)) {
        const QString path = QStandardPaths::findExecutable(command.program);
        if (!path.isEmpty()) {
            command.program = path;
            return command;
        }
    }
    return std::nullopt;
}

bool SettingsPaneOpener::open(const QString &pane) const
{
    const auto command = find(pane);
    // The starter runs only when a command was found; its result tells that the program started,
    // not that the page showed.
    return command && m_starter(command->program, command->arguments);
}

bool SettingsPaneOpener::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace orvanta::host
