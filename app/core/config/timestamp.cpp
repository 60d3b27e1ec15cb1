// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/timestamp.h"

#include "core/config/jsonread.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QRegularExpression>

#include <chrono>

namespace orvanta::app {

namespace {

// Turns ISO 8601 text into microseconds since 1970 and back. Parsing tries a fixed-position reader
// first and a regular expression second; both merely fill Parts, and Timestamp::parse checks the
// ranges before it calculates with them. Zoned text goes through the day arithmetic here,
// zone-less text through QDateTime's local time. Writing runs the arithmetic backwards and ignores
// the UTC flag, which hashing does include.
constexpr qint64 kMicrosPerSecond = 1'000'000;
constexpr qint64 kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
qint64 daysFromCivil(qint64 y, int m, int d)
{
    // Years run from March, so a leap day is the last day of its year and January and February
    // belong to the year before. For 1970-01-01 that gives y 1969, era 4, yoe 369, doy 306 and doe
    // 135080, which adds up to day 0.
    y -= m <= 2;
    // Integer division rounds towards zero, so negative years are shifted first to round down: y =
    // -1 gives -400 / 400 = -1 instead of 0.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, qint64 &y, int &m, int &d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    // Takes the leap days out of the day count before dividing by 365, which keeps yoe within 0 to
    // 399 even on the era's last day, 146096.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0, so 10 and 11 are January and February, and those two move
    // the year on by one below.
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// m must already be 1 to 12 because it indexes the table; Timestamp::parse tests the month earlier
// in the same condition. The year 2000 is a leap year, 1900 is not.
int daysInMonth(qint64 y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

[[noreturn]] void formatError(const QString &text)
{
    throw ConfigFormatError("format error: invalid date-time \"" + text.toStdString() + "\"");
}

// Gives -1 at the first character outside 0 to 9. The range must lie inside s, and count must stay
// small enough for an int; the callers here pass at most 6.
int digits(const QString &s, qsizetype from, qsizetype count)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = s.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// The fields as read from the text, possibly out of range (month 13, day 0) until Timestamp::parse
// has checked them.
struct Parts {
    qint64 year = 0;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    qint64 micros = 0;
    bool zoned = false;
    int offsetMinutes = 0;
};

// The form every saved file uses: "YYYY-MM-DDTHH:MM:SS.fff[fff]Z".
bool parseFast(const QString &s, Parts &p)
{
    const qsizetype n = s.size();
    // The length test has to come first, since it guarantees that the fixed positions read after
    // it exist.
    if ((n != 24 && n != 27) || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-')
        || s.at(10) != QLatin1Char('T') || s.at(13) != QLatin1Char(':') || s.at(16) != QLatin1Char(':')
        || s.at(19) != QLatin1Char('.') || s.at(n - 1) != QLatin1Char('Z'))
        return false;
    const int year = digits(s, 0, 4), frac = digits(s, 20, n - 21);
    // A failed attempt can leave -1 in these fields. That does no harm, because parseGeneral
    // assigns them all again when it matches.
    p.month = digits(s, 5, 2);
    p.day = digits(s, 8, 2);
    p.hour = digits(s, 11, 2);
    p.minute = digits(s, 14, 2);
    p.second = digits(s, 17, 2);
    if (year < 0 || frac < 0 || p.month < 0 || p.day < 0 || p.hour < 0 || p.minute < 0 || p.second < 0)
        return false;
    p.year = year;
    // Three digits are milliseconds, so .123 becomes 123000; six digits are microseconds already.
    p.micros = n == 24 ? qint64(frac) * 1000 : frac;
    p.zoned = true;
    return true;
}

bool parseGeneral(const QString &s, Parts &p)
{
    // Separators are optional, so 20240131 matches too: the year group gives digits back until
    // month and day fit. A zone is accepted only after a time.
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return false;
    p.year = m.captured(1).toLongLong();
    p.month = m.captured(2).toInt();
    p.day = m.captured(3).toInt();
    // Groups that did not take part are empty and convert to 0, which makes a bare date midnight.
    p.hour = m.captured(4).toInt();
    p.minute = m.captured(5).toInt();
    p.second = m.captured(6).toInt();
    // Digits after the sixth are cut off, not rounded, and shorter fractions are scaled up:
    // .1234567 gives 123456 and .5 gives 500000.
    const QString frac = m.captured(7).left(6);
    p.micros = frac.isEmpty() ? 0 : frac.toLongLong();
    for (qsizetype i = frac.size(); i < 6 && !frac.isEmpty(); ++i)
        p.micros *= 10;
    p.zoned = m.hasCaptured(8) && !m.captured(8).isEmpty();
    if (m.hasCaptured(9) && !m.captured(9).isEmpty()) {
        const int hours = m.captured(10).toInt(), minutes = m.captured(11).toInt();
        if (hours > 23 || minutes > 59)
            return false;
        p.offsetMinutes = (hours * 60 + minutes) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    return true;
}

} // namespace

Timestamp Timestamp::now()
{
    using namespace std::chrono;
    return Timestamp(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count(), true);
}

Timestamp Timestamp::parse(const QString &text)
{
    Parts p;
    if (!parseFast(text, p) && !parseGeneral(text, p))
        formatError(text);
    // 24:00:00 exactly is allowed as the end of the day; in zoned text its 86400 seconds land on
    // the next day's midnight.
    const bool endOfDay = p.hour == 24 && p.minute == 0 && p.second == 0 && p.micros == 0;
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > daysInMonth(p.year, p.month)
        || (p.hour > 23 && !endOfDay) || p.minute > 59 || p.second > 59)
        formatError(text);
    const qint64 secondsOfDay = p.hour * 3600 + p.minute * 60 + p.second;
    if (!p.zoned) {
        // Zone-less texts are local time, as the reading side of the format defines.
        const QDateTime local(QDate(int(p.year), p.month, p.day), QTime(0, 0), Qt::LocalTime);
        if (!local.isValid())
            formatError(text);
        const qint64 micros = (local.toSecsSinceEpoch() + secondsOfDay) * kMicrosPerSecond + p.micros;
        return Timestamp(micros, false);
    }
    // The offset is subtracted to reach UTC: 12:00+02:00 has an offset of 120 minutes and becomes
    // 10:00Z.
    const qint64 micros = daysFromCivil(p.year, p.month, p.day) * kMicrosPerDay
                          + (secondsOfDay - p.offsetMinutes * 60) * kMicrosPerSecond + p.micros;
    return Timestamp(micros, true);
}

QString Timestamp::toIsoString() const
{
    qint64 days = m_micros / kMicrosPerDay;
    qint64 rest = m_micros % kMicrosPerDay;
    // Times before 1970 leave a negative remainder, so one day is borrowed: -1 microsecond becomes
    // day -1 with 86399999999 left, or 1969-12-31T23:59:59.999999Z.
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    qint64 y;
    int mo, d;
    civilFromDays(days, y, mo, d);
    const qint64 secs = rest / kMicrosPerSecond;
    const qint64 micros = rest % kMicrosPerSecond;
    // Written into a buffer: config.json holds three stamps per slot.
    char buffer[40];
    char *p = buffer;
    // Collects the digits backwards and then writes them out in order, padded with zeros. v must
    // not be negative, and a number wider than width is written in full.
    const auto put = [&p](qint64 v, int width) {
        char digits[20];
        int count = 0;
        do {
            digits[count++] = char('0' + v % 10);
            v /= 10;
        } while (v > 0);
        for (int pad = count; pad < width; ++pad)
            *p++ = '0';
        while (count > 0)
            *p++ = digits[--count];
    };
    // Years outside four digits get a sign and six digits, a form parseGeneral can read. The
    // 64-bit range ends within six-digit years, so the text is at most 30 characters and fits the
    // buffer.
    if (y >= 0 && y <= 9999) {
        put(y, 4);
    } else {
        *p++ = y < 0 ? '-' : '+';
        put(std::abs(y), 6);
    }
    *p++ = '-';
    put(mo, 2);
    *p++ = '-';
    put(d, 2);
    *p++ = 'T';
    put(secs / 3600, 2);
    *p++ = ':';
    put(secs / 60 % 60, 2);
    *p++ = ':';
    put(secs % 60, 2);
    *p++ = '.';
    put(micros / 1000, 3);
    // Leaving these digits out when they are zero gives 24 or 27 characters for four-digit years,
    // the two lengths parseFast accepts.
    if (micros % 1000 != 0)
        put(micros % 1000, 3);
    *p++ = 'Z';
    return QString::fromLatin1(buffer, p - buffer);
}

std::size_t qHash(const Timestamp &t, std::size_t seed)
{
    return qHashMulti(seed, t.micros(), t.isUtc());
}

} // namespace orvanta::app
