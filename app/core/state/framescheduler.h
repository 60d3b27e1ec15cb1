// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QQuickWindow;

namespace orvanta::app {

class AppScope;

/// Knows where the window is in producing a frame, so that state changes can be kept out
/// of its polish and sync phases and work can wait for the next drawn frame. Without a
/// window (tests, start-up) there is no frame: work runs now or on the next loop turn.
class FrameScheduler : public QObject {
    Q_OBJECT
public:
    explicit FrameScheduler(AppScope &scope);
    FrameScheduler();
    ~FrameScheduler() override;

    /// Follows this window's frames from now on.
    void attach(QQuickWindow *window);

    /// True while the GUI thread is inside a frame (from animating to the end of sync).
    bool inFrame() const { return m_inFrame; }

    /// Runs f now when no frame is in progress, else right after the current frame.
    /// Skipped when context is gone by then.
    void runOutsideFrame(QObject *context, std::function<void()> f);

    /// Runs f once the next frame has been drawn, or on the next event-loop turn when
    /// there is no shown window. Skipped when context is gone by then.
    void afterNextFrame(QObject *context, std::function<void()> f);

private:
    struct Pending {
        QPointer<QObject> context;
        std::function<void()> f;
    };
    void frameEnded();
    void frameDrawn();
    static void runAll(std::vector<Pending> &list);

    QPointer<QQuickWindow> m_window;
    bool m_inFrame = false;
    std::vector<Pending> m_afterFrame;
    std::vector<Pending> m_afterDraw;
};

} // namespace orvanta::app
