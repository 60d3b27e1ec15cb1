// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QJSEngine;
class QQmlEngine;

namespace orvanta::app {

class AppScope;
class RecordingElapsedProvider;
class RecordingStateNotifier;

/// The control bar's clock: "mm:ss" of the latest elapsed value since the last state
/// change while not idle; "Starting…" while the host has not answered a start; "00:00"
/// otherwise.
class ElapsedTimerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The clock text, e.g. "02:03".
    Q_PROPERTY(QString text READ text NOTIFY changed)
    /// A recording is running or paused (the text then uses the stronger colour).
    Q_PROPERTY(bool active READ active NOTIFY changed)
public:
    explicit ElapsedTimerModel(AppScope &scope);
    ElapsedTimerModel(RecordingStateNotifier &state, RecordingElapsedProvider &elapsed);
    static ElapsedTimerModel *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<ElapsedTimerModel>(); }

    QString text() const;
    bool active() const;

Q_SIGNALS:
    void changed();

private:
    RecordingStateNotifier &m_state;
    std::chrono::milliseconds m_shown { 0 };
};

} // namespace orvanta::app
