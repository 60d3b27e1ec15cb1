// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/recordermicrophone.h"

#include "audio/audiosamplerules.h"
#include "audio/clockcorrector.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QDebug>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>

namespace orvanta::host {

namespace {

QAudioFormat microphoneFormat()
{
    QAudioFormat format;
    format.setSampleRate(kMicrophoneRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

QString describe(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("the device could not be opened");
    case QAudio::IOError:
        return QStringLiteral("the device stopped delivering audio");
    case QAudio::UnderrunError:
        return QStringLiteral("the device fell behind");
    case QAudio::FatalError:
        return QStringLiteral("the audio system failed");
    case QAudio::NoError:
        break;
    }
    return QStringLiteral("the device could not be started");
}

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Samples count as lost when every buffer of a 2 s window came at least 20 ms late.
constexpr std::int64_t kLossTicks = kMicrophoneRate * 20 / 1000;
constexpr std::int64_t kLossWindowFrames = kMicrophoneRate * 2;

/// A microphone silent this long has stopped (device removed, sound server restarted,
/// source suspended); a busy server delivers late, but never this late.
constexpr std::int64_t kStoppedAfterNs = 1'000'000'000;
/// Silence is filled up to this long before now, so that audio the server still holds
/// is not overlapped by it.
constexpr std::int64_t kSilenceMarginNs = 500'000'000;

} // namespace

/// Everything here runs on the audio thread.
class RecorderMicrophoneWorker : public QObject {
public:
    std::optional<QString> configure(const QAudioDevice &device, MicrophoneSource::Callback callback)
    {
        const QAudioFormat format = microphoneFormat();
        if (!device.isFormatSupported(format))
            return QStringLiteral("Cannot add audio output to capture session");
        auto source = std::make_unique<QAudioSource>(device, format);
        // About 20 ms a buffer: small enough for a close A/V start, few enough wake-ups.
        source->setBufferSize(format.bytesForDuration(20'000));
        QIODevice *io = source->start();
        const QAudio::Error error = source->error();
        source->stop();
        if (!io || error != QAudio::NoError)
            return QStringLiteral("Audio capture configuration failed: ") + describe(error);
        m_source = std::move(source);
        m_device = device;
        m_callback = std::move(callback);
        return std::nullopt;
    }

    void start()
    {
        if (!m_source || m_running)
            return;
        m_running = true;
        m_anchored = false;
        m_corrector.reset();
        m_silent = false;
        m_lastDataNs = nowNs();
        if (!m_watchdog) {
            m_watchdog = new QTimer(this);
            m_watchdog->setInterval(250);
            connect(m_watchdog, &QTimer::timeout, this, &RecorderMicrophoneWorker::watch);
        }
        m_watchdog->start();
        if (!open())
            qCWarning(lcRecorderAudio).noquote() << "microphone did not start:" << describe(m_source->error());
    }

    void stop()
    {
        if (!m_running)
            return;
        m_running = false;
        m_watchdog->stop();
        // A microphone that never came back leaves silence up to the stop, so the track
        // lasts as long as the video.
        if (m_silent)
            fillSilenceUntil(nowNs());
        close();
    }

    std::atomic_int reanchors { 0 };
    std::atomic<std::int64_t> resampledTicks { 0 };
    std::atomic_int jumps { 0 };

private:
    bool open()
    {
        m_io = m_source->start();
        if (!m_io || m_source->error() != QAudio::NoError) {
            close();
            return false;
        }
        connect(m_io, &QIODevice::readyRead, this, &RecorderMicrophoneWorker::read);
        return true;
    }

    void close()
    {
        if (m_io)
            m_io->disconnect(this);
        m_source->stop();
        m_io = nullptr;
    }

    // Audio thread, every 250 ms while running: a microphone that stopped delivering gets
    // its gap filled with silence (the recording goes on in sync) and is reopened.
    void watch()
    {
        const std::int64_t now = nowNs();
        if (now - m_lastDataNs < kStoppedAfterNs)
            return;
        if (!m_silent && m_anchored) {
            m_silent = true;
            qCWarning(lcRecorderAudio).noquote()
                << "Microphone stopped delivering audio ("
                       + (m_source->error() == QAudio::NoError ? QStringLiteral("no samples for a second")
                                                                : describe(m_source->error()))
                       + ") — recording silence until it returns";
        }
        fillSilenceUntil(now - kSilenceMarginNs);
        // A stream the server ended (device removed, server restarted) never delivers
        // again; a new one may, once the device is back.
        if (m_source->state() == QAudio::StoppedState || m_source->error() != QAudio::NoError) {
            if (now - m_lastReopenNs >= 1'000'000'000) {
                m_lastReopenNs = now;
                close();
                m_source = std::make_unique<QAudioSource>(m_device, microphoneFormat());
                m_source->setBufferSize(microphoneFormat().bytesForDuration(20'000));
                open();
            }
        }
    }

    void fillSilenceUntil(std::int64_t ns)
    {
        if (!m_anchored)
            return; // nothing recorded yet to continue from
        const std::int64_t target = MediaTime::fromNanoseconds(ns).convertedTo(kMicrophoneRate).value();
        std::int64_t frames = target - (m_anchor + m_count);
        while (frames > 0) {
            const std::int64_t chunk = std::min<std::int64_t>(frames, kMicrophoneRate / 10);
            auto samples = std::make_shared<std::vector<std::int16_t>>(std::size_t(chunk), std::int16_t(0));
            deliver(SampleBuffer { MediaTime(m_anchor + m_count, kMicrophoneRate), std::move(samples) });
            m_count += chunk;
            frames -= chunk;
            m_silenceTicks += chunk;
        }
    }

    void deliver(const SampleBuffer &buffer)
    {
        // The device's sample clock is not the host's: written back to back, its samples
        // would drift from the video.
        const auto corrected = m_corrector.process(buffer);
        resampledTicks = m_corrector.resampledTicks();
        jumps = m_corrector.jumps();
        if (corrected && m_callback)
            m_callback(*corrected);
    }

    void read()
    {
        if (!m_io)
            return;
        const QByteArray data = m_io->readAll();
        const std::int64_t frames = data.size() / 2;
        if (frames <= 0)
            return;
        const std::int64_t now = nowNs();
        m_lastDataNs = now;
        if (m_silent) {
            m_silent = false;
            qCInfo(lcRecorderAudio).noquote()
                << QStringLiteral("Microphone is back after %1 s of silence").arg(double(m_silenceTicks) / kMicrophoneRate, 0, 'f', 1);
            m_silenceTicks = 0;
            // Its samples are placed at their own time again; the corrector leaves the gap
            // up to them to the encoder's silence.
            m_anchored = false;
        }
        // The last sample was taken about now; read late, the estimate is late too, so
        // the earliest estimate is the best anchor.
        const std::int64_t estimate = MediaTime::fromNanoseconds(now).convertedTo(kMicrophoneRate).value() - frames;
        if (!m_anchored) {
            m_anchor = estimate;
            m_count = 0;
            m_anchored = true;
            m_windowMin = INT64_MAX;
            m_windowFrames = 0;
        } else {
            const std::int64_t offset = estimate - (m_anchor + m_count);
            if (offset < 0) {
                // Data earlier than the anchor says: the anchor itself was estimated late.
                m_anchor += offset;
            } else {
                // A late read alone proves nothing (the server buffered the samples); lost
                // samples show as every estimate of a while staying late.
                m_windowMin = std::min(m_windowMin, offset);
                m_windowFrames += frames;
                if (m_windowFrames >= kLossWindowFrames) {
                    if (m_windowMin > kLossTicks) {
                        m_anchor += m_windowMin;
                        ++reanchors;
                    }
                    m_windowMin = INT64_MAX;
                    m_windowFrames = 0;
                }
            }
        }
        auto samples = std::make_shared<std::vector<std::int16_t>>(std::size_t(frames));
        std::memcpy(samples->data(), data.constData(), std::size_t(frames) * 2);
        const SampleBuffer buffer { MediaTime(m_anchor + m_count, kMicrophoneRate), std::move(samples) };
        m_count += frames;
        deliver(buffer);
    }

    std::unique_ptr<QAudioSource> m_source;
    QAudioDevice m_device;
    QIODevice *m_io = nullptr;
    QTimer *m_watchdog = nullptr;
    bool m_running = false;
    bool m_silent = false;
    std::int64_t m_lastDataNs = 0;
    std::int64_t m_lastReopenNs = 0;
    std::int64_t m_silenceTicks = 0;
    MicrophoneSource::Callback m_callback;
    ClockCorrector m_corrector;
    bool m_anchored = false;
    std::int64_t m_anchor = 0;
    std::int64_t m_count = 0;
    std::int64_t m_windowMin = INT64_MAX;
    std::int64_t m_windowFrames = 0;
};

RecorderMicrophone::RecorderMicrophone()
{
    // The device list is made on the creating (GUI) thread; recordings then read it from
    // their own thread when they start.
    QMediaDevices::audioInputs();
    m_thread.setObjectName(QStringLiteral("orvanta-audio"));
    m_worker = new RecorderMicrophoneWorker;
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

RecorderMicrophone::~RecorderMicrophone()
{
    stop();
    m_thread.quit();
    m_thread.wait();
}

bool RecorderMicrophone::isAuthorised()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    bool opens = false;
    QMetaObject::invokeMethod(
        m_worker,
        [&] {
            QAudioSource probe(
                device, device.isFormatSupported(microphoneFormat()) ? microphoneFormat() : device.preferredFormat());
            opens = probe.start() != nullptr && probe.error() == QAudio::NoError;
            probe.stop();
        },
        Qt::BlockingQueuedConnection);
    return opens;
}

std::optional<QString> RecorderMicrophone::configure(Callback callback)
{
    // The stream belongs to the audio thread.
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return QStringLiteral("No default audio capture device");
    std::optional<QString> failure;
    QMetaObject::invokeMethod(
        m_worker, [&] { failure = m_worker->configure(device, std::move(callback)); }, Qt::BlockingQueuedConnection);
    {
        std::lock_guard lock(m_descriptionMutex);
        m_description = device.description();
    }
    return failure;
}

QString RecorderMicrophone::description() const
{
    std::lock_guard lock(m_descriptionMutex);
    return m_description;
}

void RecorderMicrophone::start()
{
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker] { w->start(); }, Qt::BlockingQueuedConnection);
}

void RecorderMicrophone::stop()
{
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(
            m_worker, [w = m_worker] { w->stop(); }, Qt::BlockingQueuedConnection);
}

int RecorderMicrophone::reanchors() const
{
    return m_worker->reanchors.load();
}

std::int64_t RecorderMicrophone::resampledTicks() const
{
    return m_worker->resampledTicks.load();
}

int RecorderMicrophone::clockJumps() const
{
    return m_worker->jumps.load();
}

} // namespace orvanta::host
