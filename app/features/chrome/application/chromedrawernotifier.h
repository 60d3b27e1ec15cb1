// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include "core/time/scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvanta::app {
class AppScope;
}

namespace orvanta::app::chrome {

/// Whether the control drawer is out, and whether a click holds it out for a moment.
struct ChromeDrawerState {
    bool isOpen = false;
    bool isPinned = false;
    friend bool operator==(const ChromeDrawerState &, const ChromeDrawerState &) = default;
};

/// The drawer at the stage's right edge: opens on edge hover or the peek tab, closes
/// shortly after the pointer leaves, stays out 1.5 s after a button click.
class ChromeDrawerNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The drawer is out.
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    /// A button click holds it out.
    Q_PROPERTY(bool isPinned READ isPinned NOTIFY changed)

public:
    static constexpr int kCloseDelayMs = 150;
    static constexpr int kPinMs = 1500;
    static constexpr int kEdgeHoverMs = 150;

    explicit ChromeDrawerNotifier(AppScope &scope);
    static ChromeDrawerNotifier *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<ChromeDrawerNotifier>(); }

    const ChromeDrawerState &value() const { return m_state; }
    bool isOpen() const { return m_state.isOpen; }
    bool isPinned() const { return m_state.isPinned; }

    /// Pointer reached the edge strip or tapped the peek tab.
    Q_INVOKABLE void openOnHover();
    /// Pointer left the drawer body.
    Q_INVOKABLE void closeOnExit();
    /// Pointer is over the drawer body.
    Q_INVOKABLE void cancelPendingClose();
    /// A control bar button was used.
    Q_INVOKABLE void pinAfterClick();
    /// Pointer entered the edge strip (only while the drawer is closed).
    Q_INVOKABLE void edgeEntered();
    /// Pointer left the edge strip.
    Q_INVOKABLE void edgeLeft();

Q_SIGNALS:
    void changed();

private:
    void set(ChromeDrawerState state);

    ChromeDrawerState m_state;
    SingleShot m_pinTimer;
    SingleShot m_closeTimer;
    SingleShot m_edgeTimer;
};

/// Opacity of chrome that ghosts while recording: 0.1 unless hovered, 1 when idle.
double ghostOpacity(bool recordingOrPaused, bool hovered);

} // namespace orvanta::app::chrome
