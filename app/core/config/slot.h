// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonwrite.h"

#include "core/config/clearable.h"
#include "core/config/enums.h"
#include "core/config/securityscopedbookmark.h"

namespace orvanta::app {

/// One presentable document of a workspace.
class Slot {
public:
    // Keep the declaration order: copyWith and fromJson name these fields in designated
    // initialisers, which C++ accepts only in that order. A default slot has empty texts, the
    // markdown type and position 1.
    struct Fields {
        QString id {};
        QString title {};
        SlotType type = SlotType::markdown;
        QString source {}; ///< Absolute path (markdown, html) or URL text (url).
        std::optional<SecurityScopedBookmark> sourceBookmark {};
        int displayOrder = 1; ///< 1-based position in the sorted list.
        Timestamp createdAt {};
    };
    // For the plain optionals, empty means keep the current value. Setting title to an empty
    // QString is still a change, because the optional then holds a value.
    struct Changes {
        std::optional<QString> id {};
        std::optional<QString> title {};
        std::optional<SlotType> type {};
        std::optional<QString> source {};
        // A Clearable because a plain optional has no way to tell keeping the bookmark from
        // removing it.
        Clearable<SecurityScopedBookmark> sourceBookmark {};
        std::optional<int> displayOrder {};
        std::optional<Timestamp> createdAt {};
    };

    Slot() = default;
    // Explicit, so a Fields value does not turn into a Slot unnoticed. The values are stored as
    // given, without checks; those on JSON input are made in fromJson.
    explicit Slot(Fields f)
        : m(std::move(f))
    {
    }

    const QString &id() const { return m.id; }
    const QString &title() const { return m.title; }
    SlotType type() const { return m.type; }
    const QString &source() const { return m.source; }
    const std::optional<SecurityScopedBookmark> &sourceBookmark() const { return m.sourceBookmark; }
    int displayOrder() const { return m.displayOrder; }
    const Timestamp &createdAt() const { return m.createdAt; }

    Slot copyWith(const Changes &c) const;

    // Throws on bad input and never returns a partly filled slot.
    static Slot fromJson(JsonIn json);
    void write(JsonWriter &out) const;
    Json toJson() const { return toJsonTree(*this); }

    // Compares the position and creation time too, so two slots with the same id are unequal once
    // one of them has moved.
    friend bool operator==(const Slot &a, const Slot &b)
    {
        return a.m.id == b.m.id && a.m.title == b.m.title && a.m.type == b.m.type && a.m.source == b.m.source
            && a.m.sourceBookmark == b.m.sourceBookmark && a.m.displayOrder == b.m.displayOrder
            && a.m.createdAt == b.m.createdAt;
    }

private:
    Fields m;
};

// Depends on the whole content, not on the id alone, so a changed copy must be looked up under its
// new hash.
std::size_t qHash(const Slot &v, std::size_t seed = 0);

} // namespace orvanta::app
