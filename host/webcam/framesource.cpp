// SPDX-License-Identifier: GPL-3.0-or-later
#include "webcam/framesource.h"

#include "common/logcategories.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

namespace orvanta::host {

// Supplies camera pictures as QImages, either from the system camera or from a drawn test pattern.
// fromEnvironment picks the source, using parseGeneratedSource to read the pattern's size and
// rate. Both sources send their pictures through frameReady: the pattern from a timer tick, the
// camera from its video sink. Each sets up what it needs at the first start and keeps it, so stop
// and start can alternate.
std::optional<GeneratedSourceSpec> parseGeneratedSource(const QString &text)
{
    // The rate can only follow a size: generated:640x480@30 matches, generated@30 does not.
    static const QRegularExpression form(QStringLiteral("^generated(?::(\\d+)x(\\d+)(?:@(\\d+))?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    GeneratedSourceSpec spec;
    if (m.hasCaptured(1)) {
        const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
        // toInt gives 0 for a number too large for int, so that is turned down here too.
        if (size.width() < 16 || size.height() < 16 || size.width() > 4096 || size.height() > 4096)
            return std::nullopt;
        spec.size = size;
    }
    if (m.hasCaptured(3)) {
        const int rate = m.captured(3).toInt();
        // The lower limit also keeps fromEnvironment from dividing by zero.
        if (rate < 1 || rate > 120)
            return std::nullopt;
        spec.frameRate = rate;
    }
    return spec;
}

std::unique_ptr<FrameSource> FrameSource::fromEnvironment()
{
    const QString wanted = qEnvironmentVariable("ORVANTA_CAMERA_SOURCE");
    // A value with any other beginning goes to the system camera without a warning.
    if (wanted.startsWith(QLatin1String("generated"))) {
        if (const std::optional<GeneratedSourceSpec> spec = parseGeneratedSource(wanted)) {
            qCInfo(lcWebcam).noquote() << QStringLiteral("camera: generated test pattern, %1x%2 at %3 frames a second")
                                              .arg(spec->size.width())
                                              .arg(spec->size.height())
                                              .arg(spec->frameRate);
            // The interval is in whole milliseconds: 15 a second gives 66, 120 gives 8.
            return std::make_unique<GeneratedFrameSource>(spec->size, 1000 / spec->frameRate);
        }
        qCWarning(lcWebcam).noquote() << "camera: cannot read ORVANTA_CAMERA_SOURCE" << wanted
                                      << "(generated or generated:WIDTHxHEIGHT@RATE); using the system camera";
    }
    return std::make_unique<SystemCameraSource>();
}

GeneratedFrameSource::GeneratedFrameSource(QSize size, int intervalMs)
    : m_size(size)
    , m_intervalMs(intervalMs)
{
}

GeneratedFrameSource::~GeneratedFrameSource() = default;

void GeneratedFrameSource::start()
{
    // Made once, so a second start does not connect tick twice. m_frame is not reset, so the
    // pattern goes on where it stopped.
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(m_intervalMs);
        connect(m_timer, &QTimer::timeout, this, &GeneratedFrameSource::tick);
    }
    m_timer->start();
}

void GeneratedFrameSource::stop()
{
    if (m_timer)
        m_timer->stop();
}

QImage GeneratedFrameSource::pattern(QSize size, int n)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sweep(0, 0, size.width(), size.height());
    // Both hues move 3 degrees a picture and come round after 120 pictures: picture 100 runs from
    // hue 300 to hue 60.
    sweep.setColorAt(0, QColor::fromHsv((n * 3) % 360, 160, 200));
    sweep.setColorAt(1, QColor::fromHsv((n * 3 + 120) % 360, 160, 120));
    p.fillRect(image.rect(), sweep);
    const int barWidth = size.width() / 8;
    // The bar enters from outside the left edge, 6 pixels a picture. At width 320 it is 40 wide:
    // picture 0 has x = -40, picture 10 has 20, and picture 60 is back at -40.
    const int x = (n * 6) % (size.width() + barWidth) - barWidth;
    p.fillRect(QRect(x, 0, barWidth, size.height()), QColor(255, 255, 255, 200));
    return image;
}

void GeneratedFrameSource::tick()
{
    Q_EMIT frameReady(pattern(m_size, m_frame++));
}

// camera is null until a start finds a device; failed, once set, is never cleared.
struct SystemCameraSource::Parts {
    std::unique_ptr<QCamera> camera;
    QMediaCaptureSession session;
    QVideoSink sink;
    bool failed = false;
};

SystemCameraSource::SystemCameraSource()
    : m(std::make_unique<Parts>())
{
}

SystemCameraSource::~SystemCameraSource()
{
    if (m->camera)
        m->camera->stop();
}

void SystemCameraSource::start()
{
    if (m->failed)
        return;
    // The device is chosen once: later starts reuse it even if the system default has changed.
    if (!m->camera) {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull()) {
            // Nothing to retry until the next run: the bubble keeps its initials.
            m->failed = true;
            qCInfo(lcWebcam) << "camera: none found";
            return;
        }
        m->camera = std::make_unique<QCamera>(device);
        m->session.setCamera(m->camera.get());
        m->session.setVideoSink(&m->sink);
        connect(m->camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &text) {
            qCWarning(lcWebcam) << "camera failed:" << text;
            m->failed = true;
            m->camera->stop();
        });
        connect(&m->sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            const QImage image = frame.toImage();
            // A frame that cannot be converted gives a null image and is dropped.
            if (!image.isNull())
                Q_EMIT frameReady(image);
        });
        qCInfo(lcWebcam) << "camera:" << device.description();
    }
    m->camera->start();
}

void SystemCameraSource::stop()
{
    if (m->camera)
        m->camera->stop();
}

} // namespace orvanta::host
