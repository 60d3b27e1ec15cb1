// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/webcamplacement.h"

#include "core/config/clearable.h"

#include <QHashFunctions>

namespace orvanta::app {

WebcamPlacement WebcamPlacement::copyWith(const Changes &c) const
{
    return WebcamPlacement({.dx = keepOr(c.dx, m.dx), .dy = keepOr(c.dy, m.dy), .scale = keepOr(c.scale, m.scale)});
}

WebcamPlacement WebcamPlacement::fromJson(const Json &json)
{
    auto real = [&](const char *key, double fallback) {
        const Json *v = json::optional(json, key);
        if (!v)
            return fallback;
        json::expectKind(*v, key, JsonKind::number);
        return json::toReal(*v);
    };
    return WebcamPlacement({.dx = real("dx", 0.0), .dy = real("dy", 0.0), .scale = real("scale", 2.0)});
}

Json WebcamPlacement::toJson() const
{
    // Stored as reals: nlohmann writes a double with a decimal point (2.0).
    Json out = Json::object();
    out["dx"] = m.dx;
    out["dy"] = m.dy;
    out["scale"] = m.scale;
    return out;
}

std::size_t qHash(const WebcamPlacement &v, std::size_t seed)
{
    return qHashMulti(seed, v.dx(), v.dy(), v.scale());
}

} // namespace orvanta::app
