// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shortcuts/domain/shortcutdescriptor.h"

namespace orvanta::app {

namespace {

// Holds the table of application shortcuts and derives both forms of a key combination from one
// KeyActivator: the text shown to the user and the QKeySequence that Qt matches. Both map the
// modifiers alike, so label and key agree. This helper names the key itself: digits are computed
// from their offset, so Qt::Key_7 gives '0' + 7, that is "7", and keys without a case of their own
// fall back to Qt's name in upper case.
QString keyLabel(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Comma:
        return QStringLiteral(",");
    case Qt::Key_Period:
        return QStringLiteral(".");
    case Qt::Key_Backslash:
        return QStringLiteral("\\");
    case Qt::Key_Slash:
        return QStringLiteral("/");
    default:
        break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar('0' + (key - Qt::Key_0)));
    return QKeySequence(key).toString(QKeySequence::NativeText).toUpper();
}

KeyActivator cmd(Qt::Key key, bool shift = false)
{
    KeyActivator a;
    a.key = key;
    a.command = true;
    a.shift = shift;
    return a;
}

} // namespace

QString ShortcutDescriptor::keystrokeGlyph() const
{
    // Modifier order: control, alt, shift, command; on Linux named by Qt's native key text.
    QString text;
    // Control maps to Qt::META and command to Qt::CTRL, because on macOS Qt swaps the two: its
    // Ctrl stands for the Command key.
    if (activator.control)
        text += QKeySequence(Qt::META).toString(QKeySequence::NativeText);
    if (activator.alt)
        text += QKeySequence(Qt::ALT).toString(QKeySequence::NativeText);
    if (activator.shift)
        text += QKeySequence(Qt::SHIFT).toString(QKeySequence::NativeText);
    if (activator.command)
        text += QKeySequence(Qt::CTRL).toString(QKeySequence::NativeText);
    return text + keyLabel(activator.key);
}

QKeySequence ShortcutDescriptor::keySequence() const
{
    Qt::KeyboardModifiers mods;
    if (activator.control)
        mods |= Qt::MetaModifier;
    if (activator.alt)
        mods |= Qt::AltModifier;
    if (activator.shift)
        mods |= Qt::ShiftModifier;
    if (activator.command)
        mods |= Qt::ControlModifier;
    // For Qt::Key_H with shift and command this is Ctrl+Shift+H in Qt's portable text.
    return QKeySequence(QKeyCombination(mods, activator.key));
}

std::vector<ShortcutDescriptor> buildSwitchToSlotDescriptors()
{
    std::vector<ShortcutDescriptor> list;
    // Qt's digit keys have consecutive codes, so n = 3 gives Qt::Key_3, position 3 and the label
    // "Switch to Slot 3".
    for (int n = 1; n <= 9; ++n)
        list.push_back(
            { cmd(Qt::Key(Qt::Key_0 + n)), SwitchToSlotIntent { n }, QStringLiteral("Switch to Slot %1").arg(n),
                QStringLiteral("Activates the slot at visual position %1.").arg(n), false });
    return list;
}

// The order matters, since ShortcutMap addresses entries by index: six fixed ones at 0 to 5, then
// slots 1 to 9 at 6 to 14. The last field of each entry blocks it during a recording, which here
// applies to Open Settings and New Workspace.
std::vector<ShortcutDescriptor> allShortcuts()
{
    std::vector<ShortcutDescriptor> list = {
        { cmd(Qt::Key_R), ToggleRecordingIntent {}, QStringLiteral("Start / Pause / Resume Recording"),
            QStringLiteral("Cycles recording state: idle → recording → paused."), false },
        { cmd(Qt::Key_Period), StopRecordingIntent {}, QStringLiteral("Stop Recording"),
            QStringLiteral("Ends the current recording. No-op when idle."), false },
        { cmd(Qt::Key_Comma), OpenSettingsIntent {}, QStringLiteral("Open Settings"),
            QStringLiteral("Opens the Settings screen."), true },
        { cmd(Qt::Key_N), NewWorkspaceIntent {}, QStringLiteral("New Workspace"),
            QStringLiteral("Opens the workspace-creation dialog."), true },
        { cmd(Qt::Key_Backslash), CycleSidebarIntent {}, QStringLiteral("Toggle Sidebar"),
            QStringLiteral("Cycles the left sidebar: open → semi-open → hidden."), false },
        { cmd(Qt::Key_H, true), ToggleWebcamFullstageIntent {}, QStringLiteral("Toggle Full-Stage Headshot"),
            QStringLiteral("Expands the webcam to fill the stage, or returns it to the draggable pill."), false },
    };
    for (auto &d : buildSwitchToSlotDescriptors())
        list.push_back(std::move(d));
    return list;
}

} // namespace orvanta::app
