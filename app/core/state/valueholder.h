// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

namespace orvanta::app {

/// Stores next in field when it differs; true when it changed, so the caller announces
/// the change only then.
template <typename T, typename U> bool assignIfChanged(T &field, U &&next)
{
    if (field == next)
        return false;
    field = std::forward<U>(next);
    return true;
}

/// The same for one key of a keyed store (QHash, QMap): a missing key always changes.
template <typename Map, typename Key, typename U> bool insertIfChanged(Map &map, const Key &key, U &&next)
{
    if (const auto it = map.constFind(key); it != map.constEnd() && *it == next)
        return false;
    map.insert(key, std::forward<U>(next));
    return true;
}

} // namespace orvanta::app
