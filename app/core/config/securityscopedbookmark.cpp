// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/securityscopedbookmark.h"

namespace orvanta::app {

// Reads and writes a file or folder handle as a JSON object with three required members. A
// missing, null or mistyped member fails the load, with no default filling the gap, and writing
// emits all three under the same names so that the result reads back.
SecurityScopedBookmark SecurityScopedBookmark::fromJson(JsonIn json)
{
    return SecurityScopedBookmark({.bookmarkData = json::requiredText(json, "bookmarkData"),
                                   .resolvedPath = json::requiredText(json, "resolvedPath"),
                                   .isStale = json::requiredBool(json, "isStale")});
}

void SecurityScopedBookmark::write(JsonWriter &out) const
{
    out.beginObject();
    out.member("bookmarkData", m.bookmarkData);
    out.member("resolvedPath", m.resolvedPath);
    out.member("isStale", m.isStale);
    out.endObject();
}

// Covers the same fields as operator==, stale flag included, so equal bookmarks hash alike.
std::size_t qHash(const SecurityScopedBookmark &v, std::size_t seed)
{
    return qHashMulti(seed, v.bookmarkData(), v.resolvedPath(), v.isStale());
}

} // namespace orvanta::app
