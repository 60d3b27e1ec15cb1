// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/webcamplacement.h"

#include "core/config/clearable.h"

#include <QHashFunctions>

namespace orvanta::app {

// Derives, reads, writes and hashes placements without altering an existing one. The fallbacks
// used in reading repeat the initialisers of Fields, so both must change together or a file
// without these keys would load as something other than the default placement.
WebcamPlacement WebcamPlacement::copyWith(const Changes &c) const
{
    return WebcamPlacement({.dx = keepOr(c.dx, m.dx), .dy = keepOr(c.dy, m.dy), .scale = keepOr(c.scale, m.scale)});
}

WebcamPlacement WebcamPlacement::fromJson(JsonIn json)
{
    // The fallback stands in only when json::optional yields nothing; a value that is present goes
    // through the kind check first.
    auto real = [&](const char *key, double fallback) {
        const auto v = json::optional(json, key);
        if (!v)
            return fallback;
        json::expectKind(*v, key, JsonKind::number);
        return json::toReal(*v);
    };
    return WebcamPlacement({.dx = real("dx", 0.0), .dy = real("dy", 0.0), .scale = real("scale", 2.0)});
}

void WebcamPlacement::write(JsonWriter &out) const
{
    // Stored as reals: written with a decimal point (2.0).
    out.beginObject();
    out.member("dx", m.dx);
    out.member("dy", m.dy);
    out.member("scale", m.scale);
    out.endObject();
}

std::size_t qHash(const WebcamPlacement &v, std::size_t seed)
{
    return qHashMulti(seed, v.dx(), v.dy(), v.scale());
}

} // namespace orvanta::app
