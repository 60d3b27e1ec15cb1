// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/themeoverride.h"

#include "core/errors/errors.h"

namespace orvanta::app {

ThemeOverride ThemeOverride::fromJson(const Json &json)
{
    const Json *type = json::optional(json, "$type");
    if (type && type->is_string()) {
        const std::string &t = type->get_ref<const std::string &>();
        if (t == "preset")
            return preset(json::requiredText(json, "name"));
        if (t == "custom") {
            const Json &tokens = json::required(json, "tokens", JsonKind::object);
            ThemeTokens parsed = ThemeTokens::fromJson(tokens);
            return custom(parsed, json::requiredText(json, "basePreset"));
        }
    }
    const QString got = !type ? QStringLiteral("null")
                        : type->is_string() ? json::toText(*type)
                                            : QString::fromStdString(type->dump());
    throw ConfigError::parseFailed(QStringLiteral("'preset' or 'custom' (got '") + got + QStringLiteral("')"),
                                   QStringLiteral("$type"));
}

Json ThemeOverride::toJson() const
{
    Json out = Json::object();
    if (const auto *p = asPreset()) {
        out["$type"] = "preset";
        out["name"] = json::text(p->name);
    } else if (const auto *c = asCustom()) {
        out["$type"] = "custom";
        out["tokens"] = c->tokens.toJson();
        out["basePreset"] = json::text(c->basePreset);
    }
    return out;
}

std::size_t qHash(const ThemeOverride &v, std::size_t seed)
{
    if (const auto *p = v.asPreset())
        return qHashMulti(seed, 1, p->name);
    const auto *c = v.asCustom();
    return qHashMulti(seed, 2, c->tokens, c->basePreset);
}

} // namespace orvanta::app
