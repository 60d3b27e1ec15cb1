// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>

#include <memory>
#include <optional>

class QTimer;

namespace orvanta::host {

/// Where camera pictures come from. Lives on the camera thread: start and stop are called
/// there and may block; frames are emitted there.
class FrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FrameSource() override = default;

    /// Starts delivering frames; a source without a camera delivers none, and says so once.
    virtual void start() = 0;
    virtual void stop() = 0;

    /// The product's source (the system camera), or the generated pattern when the
    /// environment variable ORVANTA_CAMERA_SOURCE asks for it (tests, benchmarks; see
    /// parseGeneratedSource).
    static std::unique_ptr<FrameSource> fromEnvironment();

Q_SIGNALS:
    void frameReady(const QImage &frame);
};

/// The generated source's picture: "generated" (320x240 at 15 frames a second) or
/// "generated:WIDTHxHEIGHT" or "generated:WIDTHxHEIGHT@RATE"; none for anything else.
struct GeneratedSourceSpec {
    QSize size { 320, 240 };
    int frameRate = 15;
    friend bool operator==(const GeneratedSourceSpec &, const GeneratedSourceSpec &) = default;
};
std::optional<GeneratedSourceSpec> parseGeneratedSource(const QString &text);

/// A moving test pattern (15 frames a second unless told otherwise): a colour sweep with a bar that crosses
/// the picture, so successive frames differ.
class GeneratedFrameSource : public FrameSource {
    Q_OBJECT
public:
    explicit GeneratedFrameSource(QSize size = { 320, 240 }, int intervalMs = 66);
    ~GeneratedFrameSource() override;
    void start() override;
    void stop() override;

    /// The pattern's picture number n (for tests that check what is drawn).
    static QImage pattern(QSize size, int n);

private:
    void tick();

    QSize m_size;
    int m_intervalMs;
    int m_frame = 0;
    QTimer *m_timer = nullptr;
};

/// The system's default camera through Qt Multimedia (V4L2, or PipeWire where Qt offers
/// it). No camera, or one that fails: no frames, one log line, no retry.
class SystemCameraSource : public FrameSource {
    Q_OBJECT
public:
    SystemCameraSource();
    ~SystemCameraSource() override;
    void start() override;
    void stop() override;

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

} // namespace orvanta::host
