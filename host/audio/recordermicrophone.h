// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/microphonesource.h"

#include <QThread>

#include <mutex>

#include <atomic>

namespace orvanta::host {

class RecorderMicrophoneWorker;

/// The default microphone through Qt Multimedia (QAudioSource, 48 kHz mono 16-bit) on
/// the recorder's audio thread ("orvanta-audio"). Buffer times follow the sample count
/// from an anchor on the steady clock, moved when samples were lost; the samples are
/// resampled by a hair to stay on those times (ClockCorrector).
class RecorderMicrophone : public MicrophoneSource {
public:
    RecorderMicrophone();
    ~RecorderMicrophone() override;

    bool isAuthorised() override;
    std::optional<QString> configure(Callback callback) override;
    void start() override;
    void stop() override;
    QString description() const override;

    /// Times the timestamps were moved for lost samples, for the benchmark.
    int reanchors() const;
    /// Samples the clock correction added (negative: removed) and the jumps it took.
    std::int64_t resampledTicks() const;
    int clockJumps() const;

private:
    QThread m_thread;
    RecorderMicrophoneWorker *m_worker = nullptr; // lives on m_thread
    mutable std::mutex m_descriptionMutex;
    QString m_description;
};

} // namespace orvanta::host
