// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/globalsettings.h"

#include "core/config/hashing.h"

namespace orvanta::app {

GlobalSettings GlobalSettings::copyWith(const Changes &c) const
{
    return GlobalSettings({.defaultLocale = m.defaultLocale,
                           .showOnboarding = keepOr(c.showOnboarding, m.showOnboarding),
                           .presenterIdentity = c.presenterIdentity.apply(m.presenterIdentity)});
}

GlobalSettings GlobalSettings::fromJson(const Json &json)
{
    std::optional<PresenterIdentity> identity;
    if (const Json *v = json::optional(json, "presenterIdentity")) {
        json::expectObject(*v, "presenterIdentity");
        identity = PresenterIdentity::fromJson(*v);
    }
    return GlobalSettings({.defaultLocale = json::requiredText(json, "defaultLocale"),
                           .showOnboarding = json::requiredBool(json, "showOnboarding"),
                           .presenterIdentity = std::move(identity)});
}

Json GlobalSettings::toJson() const
{
    Json out = Json::object();
    out["defaultLocale"] = json::text(m.defaultLocale);
    out["showOnboarding"] = m.showOnboarding;
    if (m.presenterIdentity)
        out["presenterIdentity"] = m.presenterIdentity->toJson();
    return out;
}

std::size_t qHash(const GlobalSettings &v, std::size_t seed)
{
    return hashOptional(v.presenterIdentity(), qHashMulti(seed, v.defaultLocale(), v.showOnboarding()));
}

} // namespace orvanta::app
