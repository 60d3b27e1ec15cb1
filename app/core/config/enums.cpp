// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/enums.h"

namespace orvanta::app {

namespace {

// Maps three enums to their stored names and back, and recording quality to its output limits. An
// enumerator's value is the index into its name list and, for quality, into the limits table, so
// the order of enum, names and table must agree. Name lookup is an exact, case-sensitive search
// that gives none for an unknown name; the other direction indexes directly and needs a declared
// enumerator.
template<typename E>
std::optional<E> fromName(const std::array<QString, 3> &names, const QString &name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<E>(i);
    return std::nullopt;
}

struct QualityParams {
    int longEdge;
    int bitRate;
};
// Rows follow RecordingQuality: standard has value 1 and so gives 1920 pixels and 12,000,000 bits
// per second.
constexpr QualityParams kQuality[] = {{1280, 5'000'000}, {1920, 12'000'000}, {2560, 20'000'000}};

} // namespace

const std::array<QString, 3> &slotTypeNames()
{
    // Built once, on first use, so returning a reference is fine for the rest of the run.
    static const std::array<QString, 3> names{QStringLiteral("html"), QStringLiteral("url"),
                                              QStringLiteral("markdown")};
    return names;
}

const std::array<QString, 3> &sidebarStateNames()
{
    static const std::array<QString, 3> names{QStringLiteral("open"), QStringLiteral("semiOpen"),
                                              QStringLiteral("hidden")};
    return names;
}

const std::array<QString, 3> &recordingQualityNames()
{
    static const std::array<QString, 3> names{QStringLiteral("low"), QStringLiteral("standard"),
                                              QStringLiteral("high")};
    return names;
}

QString nameOf(SlotType v)
{
    return slotTypeNames()[std::size_t(v)];
}

QString nameOf(SidebarState v)
{
    return sidebarStateNames()[std::size_t(v)];
}

QString nameOf(RecordingQuality v)
{
    return recordingQualityNames()[std::size_t(v)];
}

std::optional<SlotType> slotTypeFromName(const QString &name)
{
    return fromName<SlotType>(slotTypeNames(), name);
}

std::optional<SidebarState> sidebarStateFromName(const QString &name)
{
    return fromName<SidebarState>(sidebarStateNames(), name);
}

std::optional<RecordingQuality> recordingQualityFromName(const QString &name)
{
    return fromName<RecordingQuality>(recordingQualityNames(), name);
}

int maxLongEdge(RecordingQuality q)
{
    return kQuality[std::size_t(q)].longEdge;
}

int averageBitRate(RecordingQuality q)
{
    return kQuality[std::size_t(q)].bitRate;
}

} // namespace orvanta::app
