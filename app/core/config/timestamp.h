// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>

namespace orvanta::app {

/// An instant with microsecond precision that remembers whether it was given in UTC
/// (zone-less ISO texts are local time). Written always as UTC with "Z".
class Timestamp {
public:
    Timestamp() = default;
    static Timestamp fromMicros(qint64 microsSinceEpoch, bool utc = true) { return Timestamp(microsSinceEpoch, utc); }
    /// The current time in UTC.
    static Timestamp now();
    /// Any ISO 8601 date-time (date, optional time with fraction, optional Z or offset).
    /// Throws ConfigFormatError when the text is not one.
    static Timestamp parse(const QString &text);

    qint64 micros() const { return m_micros; }
    bool isUtc() const { return m_utc; }
    Timestamp toUtc() const { return Timestamp(m_micros, true); }

    /// "YYYY-MM-DDTHH:MM:SS.mmmZ", or six fraction digits when the microseconds are not 0.
    QString toIsoString() const;

    friend bool operator==(const Timestamp &, const Timestamp &) = default;

private:
    Timestamp(qint64 micros, bool utc)
        : m_micros(micros)
        , m_utc(utc)
    {
    }
    qint64 m_micros = 0;
    bool m_utc = true;
};

std::size_t qHash(const Timestamp &t, std::size_t seed = 0);

} // namespace orvanta::app
