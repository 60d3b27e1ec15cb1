// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/recstate.h"

#include <QString>

#include <optional>

namespace orvanta::app::chrome {

/// What one control bar button shows: a theme icon name, its tooltip and the colour token
/// of the icon.
struct ControlButtonContent {
    QString icon;
    QString tooltip;
    QString colorToken;
    friend bool operator==(const ControlButtonContent &, const ControlButtonContent &) = default;
};

/// Record / pause / resume, with the toggle shortcut's glyph ("Ctrl+R") in the tooltip;
/// while the previous recording is still being finished the tooltip says so.
ControlButtonContent recordButtonContent(RecState state, const QString &toggleGlyph, bool finishingPrevious = false);
/// The stop button; none while idle, where an empty space of the same size stands in.
std::optional<ControlButtonContent> stopButtonContent(RecState state, const QString &stopGlyph);
ControlButtonContent webcamButtonContent(bool webcamShown);
ControlButtonContent microphoneButtonContent(bool muted);

} // namespace orvanta::app::chrome
