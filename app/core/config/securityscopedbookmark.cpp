// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/securityscopedbookmark.h"

namespace orvanta::app {

SecurityScopedBookmark SecurityScopedBookmark::fromJson(const Json &json)
{
    return SecurityScopedBookmark({.bookmarkData = json::requiredText(json, "bookmarkData"),
                                   .resolvedPath = json::requiredText(json, "resolvedPath"),
                                   .isStale = json::requiredBool(json, "isStale")});
}

Json SecurityScopedBookmark::toJson() const
{
    Json out = Json::object();
    out["bookmarkData"] = json::text(m.bookmarkData);
    out["resolvedPath"] = json::text(m.resolvedPath);
    out["isStale"] = m.isStale;
    return out;
}

std::size_t qHash(const SecurityScopedBookmark &v, std::size_t seed)
{
    return qHashMulti(seed, v.bookmarkData(), v.resolvedPath(), v.isStale());
}

} // namespace orvanta::app
