// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/slot.h"

#include "core/config/hashing.h"
#include "core/errors/errors.h"

namespace orvanta::app {

// Converts a workspace document entry to and from JSON, and makes changed copies and hashes of it.
// Reading requires every member except the source bookmark and stops at the first one that is
// missing or wrong, so the order of the reads decides which error is reported. Writing uses the
// same names and leaves an empty bookmark out.
Slot Slot::copyWith(const Changes &c) const
{
    // The bookmark is computed by its Clearable change from the current value, not by keepOr, so
    // Slot has no separate method for clearing it.
    return Slot({.id = keepOr(c.id, m.id),
                 .title = keepOr(c.title, m.title),
                 .type = keepOr(c.type, m.type),
                 .source = keepOr(c.source, m.source),
                 .sourceBookmark = c.sourceBookmark.apply(m.sourceBookmark),
                 .displayOrder = keepOr(c.displayOrder, m.displayOrder),
                 .createdAt = keepOr(c.createdAt, m.createdAt)});
}

Slot Slot::fromJson(JsonIn json)
{
    QString id = json::requiredText(json, "id");
    QString title = json::requiredText(json, "title");
    const QString typeName = json::requiredText(json, "type");
    const auto type = slotTypeFromName(typeName);
    // Unlike an unknown recording quality, an unknown type has no fallback and ends the load. The
    // message is built from slotTypeNames, so its list of accepted names follows that table.
    if (!type) {
        const auto &names = slotTypeNames();
        QStringList all(names.begin(), names.end());
        throw ConfigError::parseFailed(QStringLiteral("one of ") + all.join(QStringLiteral(", ")),
                                       QStringLiteral("type"));
    }
    QString source = json::requiredText(json, "source");
    std::optional<SecurityScopedBookmark> bookmark;
    if (const auto v = json::optional(json, "sourceBookmark")) {
        // Missing and null were already filtered out by optional, so a value here must be an
        // object.
        json::expectObject(*v, "sourceBookmark");
        bookmark = SecurityScopedBookmark::fromJson(*v);
    }
    const int displayOrder = json::requiredInt(json, "displayOrder");
    // Braced initialisers run in order, so createdAt is parsed last, after the strings have been
    // moved. A bad time stamp then throws before a Slot exists, and none of the moved locals is
    // read again.
    return Slot({.id = std::move(id),
                 .title = std::move(title),
                 .type = *type,
                 .source = std::move(source),
                 .sourceBookmark = std::move(bookmark),
                 .displayOrder = displayOrder,
                 .createdAt = json::requiredDateTime(json, "createdAt")});
}

void Slot::write(JsonWriter &out) const
{
    out.beginObject();
    out.member("id", m.id);
    out.member("title", m.title);
    out.member("type", nameOf(m.type));
    out.member("source", m.source);
    if (m.sourceBookmark)
        m.sourceBookmark->write(out.key("sourceBookmark"));
    out.member("displayOrder", m.displayOrder);
    // Written as text, since fromJson reads the time stamp back through requiredDateTime.
    out.member("createdAt", m.createdAt.toIsoString());
    out.endObject();
}

std::size_t qHash(const Slot &v, std::size_t seed)
{
    // The enum enters as its int value, and the optional bookmark is mixed in afterwards with this
    // result as its seed.
    seed = qHashMulti(seed, v.id(), v.title(), int(v.type()), v.source(), v.displayOrder(), v.createdAt());
    return hashOptional(v.sourceBookmark(), seed);
}

} // namespace orvanta::app
