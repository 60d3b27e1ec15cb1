// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QQuickItem>

#include <functional>
#include <memory>

namespace orvanta::host {

class CameraCapture;

/// One embedded camera view: draws the shared capture's latest frame to cover its box
/// (dark grey until then), and stays hidden from creation and after every stop until three
/// frames have arrived since its last start. Pointer events pass through it.
class WebcamPreviewItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    /// Draws the picture as a circle inscribed in the box (the bubble), made round on the
    /// CPU so that no shader effect is needed.
    Q_PROPERTY(bool round READ round WRITE setRound NOTIFY roundChanged)
public:
    static constexpr int kFramesBeforeReady = 3;

    explicit WebcamPreviewItem(std::shared_ptr<CameraCapture> capture, QQuickItem *parent = nullptr);
    ~WebcamPreviewItem() override;

    /// Starts (again): frames are counted from zero and onReady, replacing an earlier one,
    /// runs once when the third arrives.
    void start(std::function<void()> onReady = {});
    /// Hides the view and lets the capture go (it stops when no view wants it).
    void stop();
    bool ready() const { return m_ready; }
    /// Views started and not stopped, in the whole process (GUI thread): with none, no
    /// window shows a camera and the recorder need not look for one.
    static int startedCount() { return s_started; }
    bool started() const { return m_started; }
    int framesSeen() const { return m_framesSeen; }
    bool round() const { return m_round; }
    void setRound(bool round);
    /// The capture this view shows (the recorder listens to its frames).
    const std::shared_ptr<CameraCapture> &capture() const { return m_capture; }
    /// The frame the view draws (at the scene graph's next sync, and since its last one).
    const QImage &shownFrame() const { return m_frame; }

Q_SIGNALS:
    void readyChanged();
    void roundChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void onFrame(const QImage &frame);
    void setReady(bool ready);

    std::shared_ptr<CameraCapture> m_capture;
    std::function<void()> m_onReady;
    QImage m_frame;
    bool m_newFrame = false;
    bool m_round = false;
    QImage m_roundMask; // opaque inside the circle, at the last size drawn
    bool m_started = false;
    bool m_ready = false;
    int m_framesSeen = 0;
    static int s_started;
};

} // namespace orvanta::host
