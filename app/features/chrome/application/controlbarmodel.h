// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/recstate.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {
class AppScope;
class RecordingStateNotifier;
class ShortcutActions;
} // namespace orvanta::app

namespace orvanta::app::chrome {

class ChromeDrawerNotifier;

/// The control bar and the drawer around it, as QML sees them: what each button shows for
/// the recording state and the screen's flags, and the record/stop actions (the same
/// dispatch as the keyboard shortcuts, suppression included). Each button's content is a
/// map {icon, tooltip, colorToken}.
class ControlBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The webcam is shown (the screen's flag).
    Q_PROPERTY(bool webcamShown READ webcamShown WRITE setWebcamShown NOTIFY contentChanged)
    /// The microphone button shows the muted look (the screen's flag).
    Q_PROPERTY(bool microphoneMuted READ microphoneMuted WRITE setMicrophoneMuted NOTIFY contentChanged)
    /// The state is recording (the peek tab turns red).
    Q_PROPERTY(bool recording READ recording NOTIFY contentChanged)
    /// The state is recording or paused (chrome ghosts).
    Q_PROPERTY(bool recordingOrPaused READ recordingOrPaused NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap record READ record NOTIFY contentChanged)
    /// Empty while idle: the stop button's place stays empty.
    Q_PROPERTY(QVariantMap stop READ stop NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap webcam READ webcam NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap microphone READ microphone NOTIFY contentChanged)
public:
    explicit ControlBarModel(QObject *parent = nullptr);
    ControlBarModel(AppScope &scope, QObject *parent = nullptr);

    bool webcamShown() const { return m_webcamShown; }
    void setWebcamShown(bool shown);
    bool microphoneMuted() const { return m_microphoneMuted; }
    void setMicrophoneMuted(bool muted);
    bool recording() const;
    bool recordingOrPaused() const;
    QVariantMap record() const;
    QVariantMap stop() const;
    QVariantMap webcam() const;
    QVariantMap microphone() const;

    /// The record button: dispatches the toggle-recording action, then pins the drawer.
    Q_INVOKABLE void toggleRecording();
    /// The stop button: dispatches the stop action, then pins the drawer.
    Q_INVOKABLE void stopRecording();
    /// Any other control bar button after its own action: pins the drawer.
    Q_INVOKABLE void buttonUsed();
    /// Opacity of ghostable chrome (pass `recordingOrPaused` so bindings follow it).
    Q_INVOKABLE static double ghostOpacity(bool recordingOrPaused, bool hovered);

Q_SIGNALS:
    void contentChanged();

private:
    RecordingStateNotifier &m_state;
    ShortcutActions &m_actions;
    ChromeDrawerNotifier &m_drawer;
    QString m_toggleGlyph;
    QString m_stopGlyph;
    bool m_webcamShown = true;
    bool m_microphoneMuted = false;
};

} // namespace orvanta::app::chrome
