// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <variant>

namespace orvanta::app {

// The commands a key press, a menu item or a button can name.
struct ToggleRecordingIntent {
    // An empty intent has nothing to compare, so two of them are always equal; std::variant needs
    // this operator on each alternative to compare whole intents.
    friend bool operator==(const ToggleRecordingIntent &, const ToggleRecordingIntent &) = default;
};
struct StopRecordingIntent {
    friend bool operator==(const StopRecordingIntent &, const StopRecordingIntent &) = default;
};
/// Activates the slot at a 1-based visual position.
struct SwitchToSlotIntent {
    // Counted from 1, not 0: the slot target ignores values below 1 and reads the list at position
    // - 1. The shortcuts use 1 to 9.
    int position = 1;
    // The position takes part: slots 2 and 3 give unequal intents, though isSuppressed() treats
    // them as one type.
    friend bool operator==(const SwitchToSlotIntent &, const SwitchToSlotIntent &) = default;
};
struct OpenSettingsIntent {
    friend bool operator==(const OpenSettingsIntent &, const OpenSettingsIntent &) = default;
};
struct CycleSidebarIntent {
    friend bool operator==(const CycleSidebarIntent &, const CycleSidebarIntent &) = default;
};
struct NewWorkspaceIntent {
    friend bool operator==(const NewWorkspaceIntent &, const NewWorkspaceIntent &) = default;
};
struct ToggleWebcamFullstageIntent {
    friend bool operator==(const ToggleWebcamFullstageIntent &, const ToggleWebcamFullstageIntent &) = default;
};

using Intent = std::variant<ToggleRecordingIntent, StopRecordingIntent, SwitchToSlotIntent, OpenSettingsIntent,
    CycleSidebarIntent, NewWorkspaceIntent, ToggleWebcamFullstageIntent>;

/// The intent's type name ("OpenSettingsIntent").
inline QString intentTypeName(const Intent &intent)
{
    // Must list the names in the order of Intent's alternatives, as the variant's index picks the
    // entry: OpenSettingsIntent is index 3, and so is its name.
    static const char *const names[] = { "ToggleRecordingIntent", "StopRecordingIntent", "SwitchToSlotIntent",
        "OpenSettingsIntent", "CycleSidebarIntent", "NewWorkspaceIntent", "ToggleWebcamFullstageIntent" };
    return QString::fromLatin1(names[intent.index()]);
}

} // namespace orvanta::app
