// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/wavfileinput.h"

#include "speech/audioresampler.h"

#include <QFile>
#include <QtEndian>

#include <chrono>

namespace orvanta::host {

// Decodes a WAV file into memory as 16 kHz mono samples, then hands them to a tap in small buffers
// from a worker thread. All reading happens in the constructor, so a bad file throws there and
// start never touches the disk. The worker and its callers share the tap under a mutex, and the
// running, quit and position values as atomics.
std::vector<std::int16_t> readWavAs16kMono(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AudioInputError("Cannot open " + path.toStdString());
    const QByteArray bytes = file.readAll();
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        throw AudioInputError("Not a WAV file: " + path.toStdString());
    QAudioFormat format;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const qsizetype size = u32(pos + 4);
        const qsizetype body = pos + 8;
        if (body + size > bytes.size() && id != "data")
            break;
        // The fmt body holds the format tag at offset 0 (1 is PCM), channels at 2, the rate at 4
        // and bits per sample at 14; requiring 16 bytes keeps these reads in bounds.
        if (id == "fmt " && size >= 16) {
            if (u16(body) != 1 || u16(body + 14) != 16)
                throw AudioInputError("Only 16-bit PCM WAV is supported: " + path.toStdString());
            format.setChannelCount(u16(body + 2));
            format.setSampleRate(int(u32(body + 4)));
            format.setSampleFormat(QAudioFormat::Int16);
        } else if (id == "data" && format.isValid()) {
            // A data chunk may claim more than the file holds, as in a cut-off recording; what is
            // there is still used.
            const qsizetype available = std::min(size, bytes.size() - body);
            AudioResampler resampler(format);
            std::vector<std::int16_t> out = resampler.process(bytes.constData() + body, available);
            const std::vector<std::int16_t> tail = resampler.flush();
            out.insert(out.end(), tail.begin(), tail.end());
            return out;
        }
        // RIFF pads chunks to an even length: a size of 5 moves pos on by 8 + 5 + 1 = 14 bytes.
        pos = body + size + (size & 1);
    }
    throw AudioInputError("No audio in WAV file: " + path.toStdString());
}

WavFileInput::WavFileInput(const QString &path, double speed)
    : m_samples(readWavAs16kMono(path))
    , m_speed(speed)
{
}

WavFileInput::~WavFileInput()
{
    // run looks at this only between buffers, so the join can wait for one tap call and one sleep.
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
}

void WavFileInput::start(Tap tap)
{
    {
        // While running, start only swaps the tap. The lock waits for a call in progress, so the
        // old tap is not called after this.
        std::lock_guard lock(m_tapMutex);
        m_tap = std::move(tap);
    }
    if (m_running)
        return;
    // A finished thread is still joinable, and assigning over a joinable std::thread ends the
    // program.
    if (m_thread.joinable())
        m_thread.join();
    ++m_starts;
    m_position = 0;
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

void WavFileInput::run()
{
    using clock = std::chrono::steady_clock;
    constexpr std::size_t kChunk = 1024 / 3; // 1024 frames at 48 kHz
    const auto begin = clock::now();
    std::size_t at = 0;
    while (at < m_samples.size() && !m_quit) {
        const std::size_t n = std::min(kChunk, m_samples.size() - at);
        {
            std::lock_guard lock(m_tapMutex);
            if (m_tap)
                m_tap(std::span<const std::int16_t>(m_samples.data() + at, n));
        }
        at += n;
        m_position = at;
        if (m_speed > 0) {
            // Due times count from the beginning, so time spent in the tap does not add up. After
            // three buffers at is 1023: 63.9 ms at speed 1, 32 ms at speed 2.
            const auto due = begin
                + std::chrono::duration_cast<clock::duration>(
                    std::chrono::duration<double>(double(at) / 16000.0 / m_speed));
            std::this_thread::sleep_until(due);
        }
    }
    m_running = false;
}

} // namespace orvanta::host
