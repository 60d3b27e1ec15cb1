// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/diskforecast.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanta::host {

namespace {
// Forecasts how long a disk lasts from samples of recorded time and bytes written. addSample()
// keeps about a minute of them, bytesPerSecond() derives the rate, falling back to the estimate,
// and verdict() weighs free space against that rate and the finishing reserve.
constexpr std::int64_t kWindowMs = 60'000;
// Less than this of measured recording says too little about the rate.
constexpr std::int64_t kMinMeasuredMs = 10'000;
constexpr std::int64_t kMB = 1024 * 1024;
} // namespace

std::int64_t freeBytesFor(const QString &path)
{
    QString folder = QFileInfo(path).absolutePath();
    // Climbs to the nearest existing folder; the root is its own parent, which ends the loop.
    while (!QFileInfo::exists(folder) && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

DiskForecast::DiskForecast(std::int64_t estimatedBytesPerSecond)
    : m_estimate(std::max<std::int64_t>(1, estimatedBytesPerSecond))
{
}

void DiskForecast::addSample(std::int64_t recordedMs, std::int64_t bytesWritten)
{
    if (!m_samples.empty() && recordedMs <= m_samples.back().first)
        return;
    // With samples at 0, 30000 and 60000, adding 90000 drops only the first, leaving a span of
    // exactly 60 s.
    m_samples.emplace_back(recordedMs, bytesWritten);
    // Keep one sample at or before the window's start, so the window is always full.
    while (m_samples.size() > 2 && m_samples[1].first <= recordedMs - kWindowMs)
        m_samples.pop_front();
}

std::int64_t DiskForecast::bytesPerSecond() const
{
    if (m_samples.size() < 2)
        return m_estimate;
    const auto &[firstMs, firstBytes] = m_samples.front();
    const auto &[lastMs, lastBytes] = m_samples.back();
    const std::int64_t spanMs = lastMs - firstMs;
    if (spanMs < kMinMeasuredMs)
        return m_estimate;
    const std::int64_t measured = std::max<std::int64_t>(0, lastBytes - firstBytes) * 1000 / spanMs;
    // An estimate of 1000000 with 100000 measured gives 250000.
    return std::max(measured, m_estimate / 4);
}

double DiskForecast::secondsLeft(std::int64_t freeBytes) const
{
    return double(std::max<std::int64_t>(0, freeBytes)) / double(bytesPerSecond());
}

std::int64_t DiskForecast::finishReserveBytes(std::int64_t recordedMs)
{
    return 8 * kMB + std::max<std::int64_t>(0, recordedMs) * kMB / 60'000;
}

DiskForecast::Verdict DiskForecast::verdict(std::int64_t freeBytes, std::int64_t recordedMs) const
{
    const double left = secondsLeft(freeBytes);
    // After 10 minutes the reserve is 18 MB, so 15 MB free is AlmostFull at any rate. A negative
    // freeBytes, such as freeBytesFor()'s -1, also ends up here.
    if (left < kStartRoomSeconds || freeBytes < finishReserveBytes(recordedMs))
        return Verdict::AlmostFull;
    return left < kLowSeconds ? Verdict::Low : Verdict::Enough;
}

int DiskForecast::minutesText(double seconds)
{
    // 89 s gives 1, 90 s gives 2.
    return std::max(1, int(std::lround(std::max(0.0, seconds) / 60.0)));
}

} // namespace orvanta::host
