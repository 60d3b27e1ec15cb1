// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>

#include <optional>

namespace orvanta::app {

/// Hash of an optional field: none and a value hash differently.
template<typename T>
std::size_t hashOptional(const std::optional<T> &v, std::size_t seed = 0)
{
    return v ? qHash(*v, seed ^ 0x9e3779b9u) : seed;
}

} // namespace orvanta::app
