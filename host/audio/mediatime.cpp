// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/mediatime.h"

#include <algorithm>
#include <numeric>

namespace orvanta::host {

namespace {

// Rounds to the nearest integer, with ties going away from zero: 7 / 2 gives q 3, r 1 and becomes
// 4, and -7 / 2 becomes -4. The sign is moved to the numerator first, because the checks on r
// assume a positive denominator.
std::int64_t roundedDivide(__int128 numerator, __int128 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const __int128 half = denominator / 2;
    // An odd denominator has no exact middle: for 4 / 3, half is cut to 1, so r equal to half must
    // still round down to 1.
    const bool exactHalf = denominator % 2 == 0;
    __int128 q = numerator / denominator;
    const __int128 r = numerator % denominator;
    // Half away from zero.
    if (numerator >= 0) {
        if (r > half || (exactHalf && r == half))
            ++q;
    } else {
        if (-r > half || (exactHalf && -r == half))
            --q;
    }
    return std::int64_t(q);
}

std::int32_t commonScale(std::int32_t a, std::int32_t b)
{
    // 44100 and 48000 meet at 7056000. 48000 and nanoseconds would need 3000000000, over the
    // limit, so the larger scale is used and the other time gets rounded.
    const std::int64_t l = std::lcm(std::int64_t(a), std::int64_t(b));
    return l <= MediaTime::kNanoseconds ? std::int32_t(l) : std::max(a, b);
}

} // namespace

MediaTime MediaTime::convertedTo(std::int32_t timescale) const
{
    // Invalid and infinite times come back unchanged, so their kind survives a conversion.
    if (!isValid() || timescale == m_timescale)
        return *this;
    return {roundedDivide(__int128(m_value) * timescale, m_timescale), timescale};
}

MediaTime operator+(const MediaTime &a, const MediaTime &b)
{
    // Negative infinity wins even over an invalid operand here, whereas a difference with either
    // is invalid.
    if (!a.isValid() || !b.isValid())
        return a.isNegativeInfinity() || b.isNegativeInfinity() ? MediaTime::negativeInfinity() : MediaTime::invalid();
    const std::int32_t scale = commonScale(a.m_timescale, b.m_timescale);
    return {a.convertedTo(scale).m_value + b.convertedTo(scale).m_value, scale};
}

MediaTime operator-(const MediaTime &a, const MediaTime &b)
{
    if (!a.isValid() || !b.isValid())
        return MediaTime::invalid();
    const std::int32_t scale = commonScale(a.m_timescale, b.m_timescale);
    return {a.convertedTo(scale).m_value - b.convertedTo(scale).m_value, scale};
}

std::strong_ordering operator<=>(const MediaTime &a, const MediaTime &b)
{
    auto rank = [](const MediaTime &t) { return t.isValid() ? 2 : t.isNegativeInfinity() ? 1 : 0; };
    if (rank(a) != 2 || rank(b) != 2)
        return rank(a) <=> rank(b);
    // Cross-multiplying avoids rounding, and 128 bits hold the products.
    return __int128(a.m_value) * b.m_timescale <=> __int128(b.m_value) * a.m_timescale;
}

} // namespace orvanta::host
