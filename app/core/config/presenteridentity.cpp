// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/presenteridentity.h"

#include "core/config/clearable.h"
#include "core/config/hashing.h"

namespace orvanta::app {

namespace {
// Reads, writes, copies and hashes a record whose three fields are all optional. Reading turns a
// missing or null member into an empty field, and writing leaves empty fields out, so a null in
// the input is gone after the next save. Changes are made by returning a new record and leaving
// the current one as it was.
bool blank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}
} // namespace

bool PresenterIdentity::isFullyEmpty() const
{
    // Blankness is judged on a trimmed copy, so a title of two spaces counts as empty here but
    // keeps its spaces when written.
    return blank(m.displayName) && blank(m.title) && !m.avatarBookmark;
}

PresenterIdentity PresenterIdentity::copyWith(const Changes &c) const
{
    return PresenterIdentity({.displayName = keepOr(c.displayName, m.displayName),
                              .title = keepOr(c.title, m.title),
                              .avatarBookmark = keepOr(c.avatarBookmark, m.avatarBookmark)});
}

// Needed beside copyWith, where an empty avatar means keep and so cannot remove the current one.
PresenterIdentity PresenterIdentity::clearAvatarBookmark() const
{
    Fields f = m;
    f.avatarBookmark.reset();
    return PresenterIdentity(std::move(f));
}

PresenterIdentity PresenterIdentity::fromJson(JsonIn json)
{
    std::optional<SecurityScopedBookmark> avatar;
    if (const auto v = json::optional(json, "avatarBookmark")) {
        json::expectObject(*v, "avatarBookmark");
        avatar = SecurityScopedBookmark::fromJson(*v);
    }
    return PresenterIdentity({.displayName = json::optionalText(json, "displayName"),
                              .title = json::optionalText(json, "title"),
                              .avatarBookmark = std::move(avatar)});
}

void PresenterIdentity::write(JsonWriter &out) const
{
    out.beginObject();
    if (m.displayName)
        out.member("displayName", *m.displayName);
    if (m.title)
        out.member("title", *m.title);
    // The key must be written first: it makes the bookmark's opening brace follow on the same
    // line, without a comma of its own.
    if (m.avatarBookmark)
        m.avatarBookmark->write(out.key("avatarBookmark"));
    out.endObject();
}

std::size_t qHash(const PresenterIdentity &v, std::size_t seed)
{
    seed = hashOptional(v.displayName(), seed);
    // The previous result is multiplied by 31 before each further field, so the order of the
    // fields enters the hash.
    seed = hashOptional(v.title(), seed * 31);
    return hashOptional(v.avatarBookmark(), seed * 31);
}

} // namespace orvanta::app
