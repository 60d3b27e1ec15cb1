// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstdint>

namespace orvanta::host {

/// A rational media time (value / timescale seconds) that may also be invalid or negative
/// infinity, as audio and video clocks run in different timescales.
class MediaTime {
public:
    static constexpr std::int32_t kNanoseconds = 1'000'000'000;

    constexpr MediaTime() = default;
    constexpr MediaTime(std::int64_t value, std::int32_t timescale) : m_value(value), m_timescale(timescale), m_kind(Kind::Valid) {}
    static constexpr MediaTime invalid() { return {}; }
    static constexpr MediaTime negativeInfinity()
    {
        MediaTime t;
        t.m_kind = Kind::NegativeInfinity;
        return t;
    }
    static constexpr MediaTime zero() { return {0, 1}; }
    static constexpr MediaTime fromNanoseconds(std::int64_t ns) { return {ns, kNanoseconds}; }

    constexpr bool isValid() const { return m_kind == Kind::Valid; }
    constexpr bool isNegativeInfinity() const { return m_kind == Kind::NegativeInfinity; }
    /// Valid or negative infinity: something that can be compared.
    constexpr bool isNumeric() const { return m_kind != Kind::Invalid; }
    constexpr std::int64_t value() const { return m_value; }
    constexpr std::int32_t timescale() const { return m_timescale; }

    /// This time in another timescale, rounding half away from zero.
    MediaTime convertedTo(std::int32_t timescale) const;
    std::int64_t nanoseconds() const { return convertedTo(kNanoseconds).value(); }
    double seconds() const { return isValid() ? double(m_value) / double(m_timescale) : 0.0; }

    /// Sum and difference in the finer of the two timescales (exact when one divides the other).
    friend MediaTime operator+(const MediaTime &a, const MediaTime &b);
    friend MediaTime operator-(const MediaTime &a, const MediaTime &b);
    /// Exact comparison across timescales; negative infinity is below every valid time.
    /// Invalid times compare equal to each other and below everything else.
    friend std::strong_ordering operator<=>(const MediaTime &a, const MediaTime &b);
    friend bool operator==(const MediaTime &a, const MediaTime &b) { return (a <=> b) == 0; }

private:
    enum class Kind : std::uint8_t { Invalid, Valid, NegativeInfinity };
    std::int64_t m_value = 0;
    std::int32_t m_timescale = 1;
    Kind m_kind = Kind::Invalid;
};

} // namespace orvanta::host
