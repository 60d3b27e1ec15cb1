// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/framescheduler.h"

#include <QQuickWindow>
#include <QTimer>

namespace orvanta::app {

FrameScheduler::FrameScheduler(AppScope &) : FrameScheduler() {}

FrameScheduler::FrameScheduler() = default;

FrameScheduler::~FrameScheduler() = default;

void FrameScheduler::attach(QQuickWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    // afterAnimating is emitted on the GUI thread just before polish and sync; the queued
    // call runs once that whole stretch has returned to the event loop.
    connect(
        window, &QQuickWindow::afterAnimating, this,
        [this] {
            if (m_inFrame)
                return;
            m_inFrame = true;
            QMetaObject::invokeMethod(this, &FrameScheduler::frameEnded, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // frameSwapped may come from the render thread; handle it on ours.
    connect(window, &QQuickWindow::frameSwapped, this, &FrameScheduler::frameDrawn, Qt::QueuedConnection);
}

void FrameScheduler::runOutsideFrame(QObject *context, std::function<void()> f)
{
    if (!m_inFrame) {
        f();
        return;
    }
    m_afterFrame.push_back({context, std::move(f)});
}

void FrameScheduler::afterNextFrame(QObject *context, std::function<void()> f)
{
    if (!m_window || !m_window->isExposed()) {
        QTimer::singleShot(0, context, std::move(f));
        return;
    }
    m_afterDraw.push_back({context, std::move(f)});
    m_window->update();
}

void FrameScheduler::frameEnded()
{
    m_inFrame = false;
    runAll(m_afterFrame);
}

void FrameScheduler::frameDrawn()
{
    runAll(m_afterDraw);
}

void FrameScheduler::runAll(std::vector<Pending> &list)
{
    std::vector<Pending> now;
    now.swap(list);
    for (Pending &p : now)
        if (p.context)
            p.f();
}

} // namespace orvanta::app
