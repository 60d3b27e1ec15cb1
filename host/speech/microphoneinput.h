// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/audioinput.h"

#include <QAudioDevice>
#include <QThread>

#include <atomic>
#include <memory>

namespace orvanta::host {

class MicrophoneCapture;

/// The default microphone through Qt Multimedia, captured in the device's own format on
/// a thread of its own and resampled there to 16 kHz mono. Once started it keeps
/// capturing until stopped or destroyed; start() while running only swaps the tap.
class MicrophoneInput : public AudioInput {
public:
    MicrophoneInput();
    ~MicrophoneInput() override;

    bool isRunning() const override;
    void start(Tap tap) override;
    bool canReopen() const override { return true; }
    void reopen(Tap tap) override;
    void stop() override;

    /// How many times a capture stream was opened on the device.
    int captureOpens() const { return m_opens.load(); }

private:
    void openAsync(const QAudioDevice &device);

    QThread m_thread;
    MicrophoneCapture *m_capture = nullptr; // lives on m_thread
    std::shared_ptr<std::atomic_bool> m_running = std::make_shared<std::atomic_bool>(false);
    std::atomic_int m_opens { 0 };
};

} // namespace orvanta::host
