// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The one table of channel names both sides use.
namespace orvanta::channel::names {

// Gives both ends of a channel one shared spelling, since a message reaches a handler only when
// the channel text matches exactly. Event streams have names of their own beside the method
// channels, such as orvanta/recorder_events next to orvanta/recorder.
inline const QString bookmarks = QStringLiteral("orvanta/bookmarks");
inline const QString finder = QStringLiteral("orvanta/finder");
inline const QString recorder = QStringLiteral("orvanta/recorder");
inline const QString recorderEvents = QStringLiteral("orvanta/recorder_events");
inline const QString speech = QStringLiteral("orvanta/speech");
inline const QString speechEvents = QStringLiteral("orvanta/speech_events");
inline const QString permissions = QStringLiteral("orvanta/permissions");
inline const QString lifecycle = QStringLiteral("orvanta/lifecycle");
inline const QString lifecycleEvents = QStringLiteral("orvanta/lifecycle_events");
inline const QString webContent = QStringLiteral("orvanta/web_content");
inline const QString windowCapture = QStringLiteral("orvanta/window_capture");
// Adjacent literals are joined at compile time, so ORVANTA_APP_ID must be a string literal macro,
// and this name changes with it.
inline const QString webcamPreviewViewType = QStringLiteral(ORVANTA_APP_ID "/webcamPreview");
inline const QString webcamControl = QStringLiteral(ORVANTA_APP_ID "/webcamControl");

} // namespace orvanta::channel::names
