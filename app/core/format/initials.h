// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace orvanta::app {

/// Initials of a presenter's name.
class Initials {
public:
    /// One or two upper-case user-perceived characters (first and last word), or "?".
    static QString fromDisplayName(const std::optional<QString> &name);
    /// The first user-perceived character of text, or an empty string.
    static QString firstGrapheme(const QString &text);
};

} // namespace orvanta::app
