// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvanta::app::settings {

/// One message under one input of the settings screen.
struct ValidationError {
    /// "workspace.name", "recording.frameRate", "recording.fileNamingPattern",
    /// "presenter.displayName" or "presenter.title".
    QString field;
    QString message;
    friend bool operator==(const ValidationError &, const ValidationError &) = default;
};

/// The part of settings shown on the right, in rail order.
enum class SettingsRailSection { workspace, presenter, permissions, shortcuts, about };

/// Every rule in order: the target workspace is the selected one when it exists, else the
/// active one; the presenter rules apply to the global identity.
QList<ValidationError> validate(const AppConfig &config, const std::optional<QString> &selectedId);

/// The message of the first error for the field, or empty.
QString firstMessageFor(const QList<ValidationError> &errors, const QString &field);

} // namespace orvanta::app::settings
