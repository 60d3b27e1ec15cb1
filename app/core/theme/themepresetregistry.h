// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/apptokens.h"

#include <QString>

#include <vector>

namespace orvanta::app {

/// Whether a token set is a light or a dark theme.
enum class Brightness { light, dark };

/// One built-in preset.
struct ThemePresetDescriptor {
    QString key; ///< stable key stored in a preset override
    QString label; ///< name shown to the user
    TokensRef tokens; ///< the preset's one shared token set
    Brightness brightness;
};

/// The four built-in presets in display order; they live for the whole run.
class ThemePresetRegistry {
public:
    static const std::vector<ThemePresetDescriptor> &all();
    /// The descriptor with exactly this key (case-sensitive), or nullptr.
    static const ThemePresetDescriptor *byName(const QString &key);
    /// "krellinLight": drawn when nothing else applies.
    static const ThemePresetDescriptor &defaultPreset();
    /// Label for a key, for summaries; empty for an unknown key.
    static QString labelFor(const QString &key);
};

} // namespace orvanta::app
