// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/themeoverride.h"

#include "core/errors/errors.h"

namespace orvanta::app {

// Converts a theme override to and from JSON and hashes it, with "$type" deciding which variant
// alternative is meant. Reading accepts the same two tags that writing emits, and an alternative
// added to the variant needs its own branch in all three functions here.
ThemeOverride ThemeOverride::fromJson(JsonIn json)
{
    const auto type = json::optional(json, "$type");
    if (type && type->isString()) {
        const std::string_view t = type->textView();
        if (t == "preset")
            return preset(json::requiredText(json, "name"));
        if (t == "custom") {
            const JsonIn tokens = json::required(json, "tokens", JsonKind::object);
            ThemeTokens parsed = ThemeTokens::fromJson(tokens);
            return custom(parsed, json::requiredText(json, "basePreset"));
        }
    }
    // A missing tag, a tag that is not a string and an unknown string all end here; "dark" is
    // reported as got 'dark'.
    const QString got = !type ? QStringLiteral("null")
                        : type->isString() ? json::toText(*type)
                                            : QString::fromStdString(type->dump());
    throw ConfigError::parseFailed(QStringLiteral("'preset' or 'custom' (got '") + got + QStringLiteral("')"),
                                   QStringLiteral("$type"));
}

void ThemeOverride::write(JsonWriter &out) const
{
    out.beginObject();
    if (const auto *p = asPreset()) {
        out.member("$type", "preset");
        out.member("name", p->name);
    } else if (const auto *c = asCustom()) {
        out.member("$type", "custom");
        c->tokens.write(out.key("tokens"));
        out.member("basePreset", c->basePreset);
    }
    out.endObject();
}

std::size_t qHash(const ThemeOverride &v, std::size_t seed)
{
    if (const auto *p = v.asPreset())
        return qHashMulti(seed, 1, p->name);
    // The variant has two alternatives, so a value that is not a preset holds a custom theme and c
    // can be dereferenced unchecked.
    const auto *c = v.asCustom();
    return qHashMulti(seed, 2, c->tokens, c->basePreset);
}

} // namespace orvanta::app
