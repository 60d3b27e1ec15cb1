// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonwrite.h"

#include "core/config/clearable.h"
#include "core/config/presenteridentity.h"

namespace orvanta::app {

/// Settings that apply to every workspace.
class GlobalSettings {
public:
    // The stored state and its defaults. They serve new settings only: a file that lacks the
    // locale or the onboarding flag is rejected, not filled in from here.
    struct Fields {
        QString defaultLocale = QStringLiteral("en");
        bool showOnboarding = true;
        std::optional<PresenterIdentity> presenterIdentity {};
    };
    /// copyWith arguments; defaultLocale cannot be changed.
    struct Changes {
        std::optional<bool> showOnboarding {};
        // A Clearable, since the identity may be removed: left out keeps it, std::nullopt removes
        // it.
        Clearable<PresenterIdentity> presenterIdentity {};
    };

    GlobalSettings() = default;
    // Takes the fields unchecked; an empty locale is stored as given.
    explicit GlobalSettings(Fields f)
        : m(std::move(f))
    {
    }

    const QString &defaultLocale() const { return m.defaultLocale; }
    bool showOnboarding() const { return m.showOnboarding; }
    const std::optional<PresenterIdentity> &presenterIdentity() const { return m.presenterIdentity; }

    // Returns a new object, which is the way to change settings, as there are no setters.
    GlobalSettings copyWith(const Changes &c) const;

    static GlobalSettings fromJson(JsonIn json);
    void write(JsonWriter &out) const;
    Json toJson() const { return toJsonTree(*this); }

    friend bool operator==(const GlobalSettings &a, const GlobalSettings &b)
    {
        return a.m.defaultLocale == b.m.defaultLocale && a.m.showOnboarding == b.m.showOnboarding
            && a.m.presenterIdentity == b.m.presenterIdentity;
    }

private:
    // Reachable from outside only through const accessors.
    Fields m;
};

std::size_t qHash(const GlobalSettings &v, std::size_t seed = 0);

} // namespace orvanta::app
