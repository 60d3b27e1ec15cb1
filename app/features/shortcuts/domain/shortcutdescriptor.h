// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/shortcuts/domain/intents.h"

#include <QKeySequence>
#include <QString>

#include <vector>

namespace orvanta::app {

/// One trigger key and its modifiers. `command` is the primary modifier (Ctrl here);
/// `control` is the other control-like key (Meta here).
struct KeyActivator {
    Qt::Key key = Qt::Key_unknown;
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool command = false;
    friend bool operator==(const KeyActivator &, const KeyActivator &) = default;
};

/// One keyboard command: keys, intent, label, description, and whether it is blocked
/// while a recording runs.
struct ShortcutDescriptor {
    KeyActivator activator;
    Intent intent;
    QString label;
    QString description;
    bool suppressedDuringRecording = false;

    /// The key combination as shown to the user: "Ctrl+R", "Shift+Ctrl+H", "Ctrl+\".
    QString keystrokeGlyph() const;
    /// The combination for Qt's key handling.
    QKeySequence keySequence() const;
};

/// "Switch to Slot 1" ... "Switch to Slot 9" on Ctrl+1 ... Ctrl+9.
std::vector<ShortcutDescriptor> buildSwitchToSlotDescriptors();

/// Every keyboard command in order (15), built anew on each call.
std::vector<ShortcutDescriptor> allShortcuts();

} // namespace orvanta::app
