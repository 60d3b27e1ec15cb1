// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/audioinput.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace orvanta::host {

/// Reads a 16-bit PCM WAV file of any rate and channel count as 16 kHz mono.
/// Throws AudioInputError when the file is missing or not such a WAV.
std::vector<std::int16_t> readWavAs16kMono(const QString &path);

/// Plays a WAV file into the recogniser instead of the microphone (tests, benchmarks):
/// buffers of 1024 frames at 48 kHz (341 samples at 16 kHz), paced in real time times
/// `speed` (0: as fast as possible). Stops running at the end of the file.
class WavFileInput : public AudioInput {
public:
    explicit WavFileInput(const QString &path, double speed = 1.0);
    ~WavFileInput() override;

    bool isRunning() const override { return m_running.load(); }
    void start(Tap tap) override;

    std::size_t sampleCount() const { return m_samples.size(); }
    /// Samples delivered so far.
    std::size_t position() const { return m_position.load(); }
    /// How many times delivery started.
    int starts() const { return m_starts; }

private:
    void run();

    std::vector<std::int16_t> m_samples;
    double m_speed;
    std::thread m_thread;
    std::mutex m_tapMutex;
    Tap m_tap;
    std::atomic_bool m_running { false };
    std::atomic_bool m_quit { false };
    std::atomic<std::size_t> m_position { 0 };
    int m_starts = 0;
};

} // namespace orvanta::host
