// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonwrite.h"

#include "core/config/jsonread.h"

#include <QHashFunctions>

namespace orvanta::app {

/// A persisted handle to a file or folder outside the application's own folders, made and
/// resolved by the host.
class SecurityScopedBookmark {
public:
    struct Fields {
        QString bookmarkData {}; ///< Base64 of the host's opaque bookmark bytes.
        QString resolvedPath {}; ///< Absolute path when last created or resolved.
        bool isStale = false; ///< The host's staleness flag as last recorded.
    };
    SecurityScopedBookmark() = default;
    explicit SecurityScopedBookmark(Fields f)
        : m(std::move(f))
    {
    }

    const QString &bookmarkData() const { return m.bookmarkData; }
    const QString &resolvedPath() const { return m.resolvedPath; }
    bool isStale() const { return m.isStale; }

    static SecurityScopedBookmark fromJson(JsonIn json);
    void write(JsonWriter &out) const;
    Json toJson() const { return toJsonTree(*this); }

    friend bool operator==(const SecurityScopedBookmark &a, const SecurityScopedBookmark &b)
    {
        return a.m.bookmarkData == b.m.bookmarkData && a.m.resolvedPath == b.m.resolvedPath
            && a.m.isStale == b.m.isStale;
    }

private:
    Fields m;
};

std::size_t qHash(const SecurityScopedBookmark &v, std::size_t seed = 0);

} // namespace orvanta::app
