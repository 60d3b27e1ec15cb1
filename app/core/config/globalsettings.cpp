// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/globalsettings.h"

#include "core/config/hashing.h"

namespace orvanta::app {

// Copies, reads, writes and hashes the settings shared by all workspaces. Reading demands the
// locale and the onboarding flag and throws without them, while the presenter identity may be
// absent; writing leaves its key out when there is none, so a round trip keeps it absent.
GlobalSettings GlobalSettings::copyWith(const Changes &c) const
{
    return GlobalSettings({.defaultLocale = m.defaultLocale,
                           .showOnboarding = keepOr(c.showOnboarding, m.showOnboarding),
                           .presenterIdentity = c.presenterIdentity.apply(m.presenterIdentity)});
}

GlobalSettings GlobalSettings::fromJson(JsonIn json)
{
    std::optional<PresenterIdentity> identity;
    // A null identity counts as absent; any other value that is not an object throws.
    if (const auto v = json::optional(json, "presenterIdentity")) {
        json::expectObject(*v, "presenterIdentity");
        identity = PresenterIdentity::fromJson(*v);
    }
    return GlobalSettings({.defaultLocale = json::requiredText(json, "defaultLocale"),
                           .showOnboarding = json::requiredBool(json, "showOnboarding"),
                           .presenterIdentity = std::move(identity)});
}

void GlobalSettings::write(JsonWriter &out) const
{
    out.beginObject();
    out.member("defaultLocale", m.defaultLocale);
    out.member("showOnboarding", m.showOnboarding);
    if (m.presenterIdentity)
        m.presenterIdentity->write(out.key("presenterIdentity"));
    out.endObject();
}

std::size_t qHash(const GlobalSettings &v, std::size_t seed)
{
    // Covers the same three fields as operator==, so equal settings hash alike.
    return hashOptional(v.presenterIdentity(), qHashMulti(seed, v.defaultLocale(), v.showOnboarding()));
}

} // namespace orvanta::app
