// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/presenteridentity.h"

#include "core/config/clearable.h"
#include "core/config/hashing.h"

namespace orvanta::app {

namespace {
bool blank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}
} // namespace

bool PresenterIdentity::isFullyEmpty() const
{
    return blank(m.displayName) && blank(m.title) && !m.avatarBookmark;
}

PresenterIdentity PresenterIdentity::copyWith(const Changes &c) const
{
    return PresenterIdentity({.displayName = keepOr(c.displayName, m.displayName),
                              .title = keepOr(c.title, m.title),
                              .avatarBookmark = keepOr(c.avatarBookmark, m.avatarBookmark)});
}

PresenterIdentity PresenterIdentity::clearAvatarBookmark() const
{
    Fields f = m;
    f.avatarBookmark.reset();
    return PresenterIdentity(std::move(f));
}

PresenterIdentity PresenterIdentity::fromJson(const Json &json)
{
    std::optional<SecurityScopedBookmark> avatar;
    if (const Json *v = json::optional(json, "avatarBookmark")) {
        json::expectObject(*v, "avatarBookmark");
        avatar = SecurityScopedBookmark::fromJson(*v);
    }
    return PresenterIdentity({.displayName = json::optionalText(json, "displayName"),
                              .title = json::optionalText(json, "title"),
                              .avatarBookmark = std::move(avatar)});
}

Json PresenterIdentity::toJson() const
{
    Json out = Json::object();
    if (m.displayName)
        out["displayName"] = json::text(*m.displayName);
    if (m.title)
        out["title"] = json::text(*m.title);
    if (m.avatarBookmark)
        out["avatarBookmark"] = m.avatarBookmark->toJson();
    return out;
}

std::size_t qHash(const PresenterIdentity &v, std::size_t seed)
{
    seed = hashOptional(v.displayName(), seed);
    seed = hashOptional(v.title(), seed * 31);
    return hashOptional(v.avatarBookmark(), seed * 31);
}

} // namespace orvanta::app
