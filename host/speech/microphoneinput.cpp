// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/microphoneinput.h"

#include "common/logcategories.h"
#include "speech/audioresampler.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMutex>

namespace orvanta::host {

namespace {

// Captures the default microphone on a worker thread and hands resampled audio to a tap.
// MicrophoneInput is the caller's side: it posts open and close calls to MicrophoneCapture, whose
// event loop runs them in the order posted. From there each readyRead signal drains the device,
// resamples the bytes and calls the tap. The two sides share an atomic running flag and the tap,
// which a mutex guards. start() waits for the open and throws its failure, while reopen() and
// stop() return without waiting.
QString describe(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("The microphone could not be opened");
    case QAudio::IOError:
        return QStringLiteral("The microphone stopped delivering audio");
    case QAudio::UnderrunError:
        return QStringLiteral("The microphone fell behind");
    case QAudio::FatalError:
        return QStringLiteral("The audio system failed");
    case QAudio::NoError:
        break;
    }
    return QStringLiteral("The microphone could not be started");
}

} // namespace

/// Owns the audio source on the capture thread; everything here runs on that thread
/// except setTap().
class MicrophoneCapture : public QObject {
public:
    explicit MicrophoneCapture(std::shared_ptr<std::atomic_bool> running)
        : m_running(std::move(running))
    {
    }

    void setTap(AudioInput::Tap tap)
    {
        // read() holds this lock while the tap runs, so once setTap() returns the previous tap is
        // no longer executing. A tap must not call setTap() itself, as the mutex is not recursive.
        QMutexLocker lock(&m_tapMutex);
        m_tap = std::move(tap);
    }

    /// Opens the device; returns an empty text or the reason it failed.
    QString open(const QAudioDevice &device)
    {
        close();
        if (device.isNull())
            return QStringLiteral("No microphone is available");
        const QAudioFormat format = device.preferredFormat();
        // Turned into a text here, because an exception must not escape a call run by Qt's event
        // loop.
        try {
            m_resampler = std::make_unique<AudioResampler>(format);
        } catch (const AudioInputError &e) {
            return QString::fromUtf8(e.what());
        }
        m_source = new QAudioSource(device, format, this);
        // 1024 frames a buffer, as the recogniser's tap asks for.
        m_source->setBufferSize(1024 * format.bytesPerFrame());
        connect(m_source, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
            // A stream the sound server ended (device removed, server restarted) stops here.
            m_running->store(state == QAudio::ActiveState || state == QAudio::IdleState);
        });
        m_io = m_source->start();
        if (!m_io || m_source->error() != QAudio::NoError) {
            // Read before close(), which deletes the source.
            const QString reason = describe(m_source->error());
            close();
            return reason;
        }
        connect(m_io, &QIODevice::readyRead, this, &MicrophoneCapture::read);
        m_running->store(true);
        return {};
    }

    void close()
    {
        m_running->store(false);
        if (m_source) {
            // Cut off first, so the state change caused by stop() does not reach the handler
            // during teardown.
            m_source->disconnect(this);
            m_source->stop();
            delete m_source;
        }
        m_source = nullptr;
        // The device belongs to the source and went with it, so it is only forgotten here.
        m_io = nullptr;
        m_resampler.reset();
    }

    ~MicrophoneCapture() override { close(); }

private:
    void read()
    {
        const QByteArray data = m_io->readAll();
        if (data.isEmpty() || !m_resampler)
            return;
        const std::vector<std::int16_t> samples = m_resampler->process(data.constData(), data.size());
        QMutexLocker lock(&m_tapMutex);
        if (m_tap && !samples.empty())
            m_tap(samples);
    }

    std::shared_ptr<std::atomic_bool> m_running;
    QAudioSource *m_source = nullptr;
    QIODevice *m_io = nullptr;
    std::unique_ptr<AudioResampler> m_resampler;
    QMutex m_tapMutex;
    AudioInput::Tap m_tap;
};

MicrophoneInput::MicrophoneInput()
{
    m_thread.setObjectName(QStringLiteral("speech-audio"));
    m_capture = new MicrophoneCapture(m_running);
    m_capture->moveToThread(&m_thread);
    // Deletes the capture on its own thread as that thread ends, which needs the thread to have
    // run.
    QObject::connect(&m_thread, &QThread::finished, m_capture, &QObject::deleteLater);
}

void MicrophoneInput::openAsync(const QAudioDevice &device)
{
    if (!m_thread.isRunning())
        m_thread.start();
    // Not waited for: the sound server may be slow or gone.
    QMetaObject::invokeMethod(m_capture, [this, device] {
        // The destructor's blocking close queues behind this call, so `this` is still alive here.
        const QString failure = m_capture->open(device);
        if (failure.isEmpty())
            ++m_opens;
        else
            qCWarning(lcSpeech).noquote() << "The microphone could not be reopened: " + failure;
    });
}

MicrophoneInput::~MicrophoneInput()
{
    if (m_thread.isRunning()) {
        QMetaObject::invokeMethod(
            m_capture, [c = m_capture] { c->close(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    } else {
        // A thread that never started emits no finished(), so the capture is deleted directly.
        delete m_capture;
    }
}

bool MicrophoneInput::isRunning() const
{
    return m_running->load();
}

void MicrophoneInput::start(Tap tap)
{
    // Set before the running check, so a call during capture still swaps the tap.
    m_capture->setTap(std::move(tap));
    if (isRunning())
        return;
    // The device list belongs to the GUI thread; the stream to the capture thread.
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (!m_thread.isRunning())
        m_thread.start();
    QString failure;
    // Capturing by reference works because this call blocks until the open has returned.
    QMetaObject::invokeMethod(
        m_capture, [&] { failure = m_capture->open(device); }, Qt::BlockingQueuedConnection);
    if (!failure.isEmpty())
        throw AudioInputError(failure.toStdString());
    ++m_opens;
}

void MicrophoneInput::stop()
{
    // Cleared first: no audio reaches the old tap after this, even though the close is only
    // queued.
    m_capture->setTap({});
    if (!m_thread.isRunning())
        return;
    // Not running from now on, so a start right after opens again, behind this close.
    m_running->store(false);
    QMetaObject::invokeMethod(m_capture, [c = m_capture] { c->close(); });
}

void MicrophoneInput::reopen(Tap tap)
{
    m_capture->setTap(std::move(tap));
    openAsync(QMediaDevices::defaultAudioInput());
}

} // namespace orvanta::host
