// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonwrite.h"

#include "core/config/securityscopedbookmark.h"

#include <optional>

namespace orvanta::app {

/// The presenter's name, title and avatar shown in the webcam overlay.
class PresenterIdentity {
public:
    struct Fields {
        std::optional<QString> displayName {};
        std::optional<QString> title {};
        std::optional<SecurityScopedBookmark> avatarBookmark {};
    };
    /// copyWith arguments; none keeps the field.
    struct Changes {
        std::optional<QString> displayName {};
        std::optional<QString> title {};
        std::optional<SecurityScopedBookmark> avatarBookmark {};
    };

    PresenterIdentity() = default;
    explicit PresenterIdentity(Fields f)
        : m(std::move(f))
    {
    }

    const std::optional<QString> &displayName() const { return m.displayName; }
    const std::optional<QString> &title() const { return m.title; }
    const std::optional<SecurityScopedBookmark> &avatarBookmark() const { return m.avatarBookmark; }

    /// No name or title beyond white space, and no avatar.
    bool isFullyEmpty() const;

    PresenterIdentity copyWith(const Changes &c) const;
    PresenterIdentity clearAvatarBookmark() const;

    static PresenterIdentity fromJson(JsonIn json);
    void write(JsonWriter &out) const;
    Json toJson() const { return toJsonTree(*this); }

    friend bool operator==(const PresenterIdentity &a, const PresenterIdentity &b)
    {
        return a.m.displayName == b.m.displayName && a.m.title == b.m.title && a.m.avatarBookmark == b.m.avatarBookmark;
    }

private:
    Fields m;
};

std::size_t qHash(const PresenterIdentity &v, std::size_t seed = 0);

} // namespace orvanta::app
