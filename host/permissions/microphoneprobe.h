// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAudioDevice>
#include <QObject>

#include <chrono>
#include <functional>

namespace orvanta::host {

/// Linux has no microphone permission of its own: the microphone counts as allowed when
/// the default input opens. Opening talks to the sound server, which can hang, so it runs
/// on a thread of its own and the answer is "no" once the time limit passes.
class MicrophoneProbe {
public:
    /// Opens the device (null when none is listed) and closes it again; true when it
    /// opened. Runs off the GUI thread.
    using Opener = std::function<bool(const QAudioDevice &device)>;

    static constexpr std::chrono::milliseconds kDefaultLimit { 3000 };

    explicit MicrophoneProbe(std::chrono::milliseconds limit = kDefaultLimit, Opener opener = openBriefly);

    /// Whether the system lists any audio input (no stream is opened).
    static bool inputListed();

    /// Opens the default input off this thread; `done` runs once on the context's thread:
    /// true when it opened, false when it failed, there is no input or the limit passed.
    /// Nothing runs when the context is gone by then.
    void probe(QObject *context, std::function<void(bool opened)> done) const;

    /// The real opener: a QAudioSource in the device's preferred format, started and stopped.
    static bool openBriefly(const QAudioDevice &device);

private:
    std::chrono::milliseconds m_limit;
    Opener m_opener;
};

} // namespace orvanta::host
