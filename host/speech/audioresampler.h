// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAudioFormat>

#include <cstdint>
#include <vector>

struct SwrContext;

namespace orvanta::host {

/// Converts interleaved audio of any Qt sample format, rate and channel count to mono
/// 16-bit at the recogniser's rate (16 kHz). Not thread-safe; one per stream.
class AudioResampler {
public:
    static constexpr int kOutputRate = 16000;

    /// Throws AudioInputError for a format it cannot convert.
    explicit AudioResampler(const QAudioFormat &input, int outputRate = kOutputRate);
    ~AudioResampler();
    AudioResampler(const AudioResampler &) = delete;
    AudioResampler &operator=(const AudioResampler &) = delete;

    /// Converts whole frames of input; a trailing partial frame is ignored.
    std::vector<std::int16_t> process(const char *data, qsizetype bytes);
    /// Returns what the filter still holds (end of stream).
    std::vector<std::int16_t> flush();

private:
    std::vector<std::int16_t> convert(const std::uint8_t **in, int frames);

    SwrContext *m_swr = nullptr;
    int m_bytesPerFrame = 0;
};

} // namespace orvanta::host
