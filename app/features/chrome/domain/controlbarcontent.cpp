// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/chrome/domain/controlbarcontent.h"

namespace orvanta::app::chrome {

namespace {
// Maps the recording state and the webcam and microphone flags to icon, tooltip and colour token.
// The functions keep no state, so equal arguments give equal content. Record and stop tooltips
// pass through withGlyph to gain the shortcut.
QString withGlyph(const QString &text, const QString &glyph)
{
    // "Pause" with the glyph "Ctrl+R" gives "Pause (Ctrl+R)"; an empty glyph avoids a bare pair of
    // brackets.
    return glyph.isEmpty() ? text : text + QStringLiteral(" (") + glyph + QLatin1Char(')');
}
} // namespace

ControlButtonContent recordButtonContent(RecState state, const QString &toggleGlyph, bool finishingPrevious)
{
    switch (state) {
    case RecState::recording:
        // Only the tooltip differs from the normal Pause look, and the glyph is left out of it.
        if (finishingPrevious)
            return { QStringLiteral("pause"), QStringLiteral("Finishing the previous recording…"),
                QStringLiteral("primary") };
        return { QStringLiteral("pause"), withGlyph(QStringLiteral("Pause"), toggleGlyph), QStringLiteral("primary") };
    case RecState::paused:
        return { QStringLiteral("play_arrow"), withGlyph(QStringLiteral("Resume"), toggleGlyph),
            QStringLiteral("primary") };
    // Idle leaves the switch for the return below, which also covers a value outside the
    // enumerators.
    case RecState::idle:
        break;
    }
    return { QStringLiteral("fiber_manual_record"), withGlyph(QStringLiteral("Start recording"), toggleGlyph),
        QStringLiteral("recording") };
}

std::optional<ControlButtonContent> stopButtonContent(RecState state, const QString &stopGlyph)
{
    // Paused still yields a button, so a paused recording can be stopped without resuming it.
    if (state == RecState::idle)
        return std::nullopt;
    return ControlButtonContent { QStringLiteral("stop"), withGlyph(QStringLiteral("Stop"), stopGlyph),
        QStringLiteral("recording") };
}

ControlButtonContent webcamButtonContent(bool webcamShown)
{
    // The icon shows the present state, while the tooltip names what a click does.
    if (webcamShown)
        return { QStringLiteral("videocam"), QStringLiteral("Hide webcam"), QStringLiteral("primary") };
    return { QStringLiteral("videocam_off"), QStringLiteral("Show webcam"), QStringLiteral("onSurfaceVariant") };
}

ControlButtonContent microphoneButtonContent(bool muted)
{
    if (!muted)
        return { QStringLiteral("mic"), QStringLiteral("Mute microphone"), QStringLiteral("primary") };
    return { QStringLiteral("mic_off"), QStringLiteral("Unmute microphone"), QStringLiteral("onSurfaceVariant") };
}

} // namespace orvanta::app::chrome
