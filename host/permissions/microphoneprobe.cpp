// SPDX-License-Identifier: GPL-3.0-or-later
#include "permissions/microphoneprobe.h"

#include <QAudioSource>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace orvanta::host {

MicrophoneProbe::MicrophoneProbe(std::chrono::milliseconds limit, Opener opener)
    : m_limit(limit)
    , m_opener(std::move(opener))
{
}

bool MicrophoneProbe::inputListed()
{
    return !QMediaDevices::audioInputs().isEmpty();
}

bool MicrophoneProbe::openBriefly(const QAudioDevice &device)
{
    if (device.isNull())
        return false;
    QAudioSource source(device, device.preferredFormat());
    QIODevice *io = source.start();
    const bool opened = io != nullptr && source.error() == QAudio::NoError && source.state() != QAudio::StoppedState;
    source.stop();
    return opened;
}

void MicrophoneProbe::probe(QObject *context, std::function<void(bool)> done) const
{
    // Answered once, on the context's thread, by whichever comes first: the opener or the
    // time limit. A hung opener's thread is left to end on its own.
    struct Answer {
        QPointer<QObject> context;
        std::function<void(bool)> done;
        bool given = false;
        void give(bool opened)
        {
            if (given)
                return;
            given = true;
            if (context)
                done(opened);
        }
    };
    auto answer = std::make_shared<Answer>(Answer { context, std::move(done) });

    // The device list belongs to the GUI thread; the stream to the worker.
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    QTimer::singleShot(m_limit, context, [answer] { answer->give(false); });
    auto opened = std::make_shared<std::atomic_bool>(false);
    QThread *worker = QThread::create([opener = m_opener, device, opened] { opened->store(opener(device)); });
    // finished arrives queued on the context's thread, and not at all once it is gone.
    QObject::connect(worker, &QThread::finished, context, [answer, opened] { answer->give(opened->load()); });
    worker->setObjectName(QStringLiteral("orvanta-micprobe"));
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

} // namespace orvanta::host
