// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonwrite.h"

#include "core/config/jsonread.h"

#include <optional>

namespace orvanta::app {

/// Where the webcam overlay sits and how large it is. Default-constructed it is the
/// default placement.
class WebcamPlacement {
public:
    // A plain aggregate, so a caller can name just the members it sets: {.scale = 1.5} leaves dx
    // and dy at 0.0.
    struct Fields {
        double dx = 0.0;
        double dy = 0.0;
        double scale = 2.0;
    };
    // Empty means keep, while 0.0 is a value like any other: {.dx = 0.0} applied to a dx of 3.0
    // moves it to 0.0.
    struct Changes {
        std::optional<double> dx {};
        std::optional<double> dy {};
        std::optional<double> scale {};
    };

    WebcamPlacement() = default;
    explicit WebcamPlacement(Fields f)
        : m(f)
    {
    }

    double dx() const { return m.dx; }
    double dy() const { return m.dy; }
    double scale() const { return m.scale; }

    WebcamPlacement copyWith(const Changes &c) const;

    static WebcamPlacement fromJson(JsonIn json);
    void write(JsonWriter &out) const;
    Json toJson() const { return toJsonTree(*this); }

    // Compares exactly, without a tolerance, so 0.1 + 0.2 and 0.3 count as different. A NaN in any
    // member makes a placement unequal even to itself.
    friend bool operator==(const WebcamPlacement &a, const WebcamPlacement &b)
    {
        return a.m.dx == b.m.dx && a.m.dy == b.m.dy && a.m.scale == b.m.scale;
    }

private:
    Fields m;
};

std::size_t qHash(const WebcamPlacement &v, std::size_t seed = 0);

} // namespace orvanta::app
