// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/securityscopedbookmark.h"
#include "features/permissions/domain/permissiongrant.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvanta::app {

/// What the first-run flow has collected so far; kept in memory only.
class OnboardingDraft {
public:
    struct Fields {
        std::optional<QString> presenterDisplayName {};
        std::optional<QString> presenterTitle {};
        std::optional<QString> workspaceName {};
        std::optional<SecurityScopedBookmark> storageFolderBookmark {};
        /// None means the default preset everywhere it is used.
        std::optional<QString> themePresetName {};
        PermissionGrant screenRecordingGrant = PermissionGrant::unknown;
        PermissionGrant microphoneGrant = PermissionGrant::unknown;
        PermissionGrant speechRecognitionGrant = PermissionGrant::unknown;
    };
    /// copyWith arguments: a function producing the field's new value, so that a field can
    /// also be set to none; a left-out member keeps the field.
    template <typename T> using Change = std::function<T()>;
    struct Changes {
        Change<std::optional<QString>> presenterDisplayName {};
        Change<std::optional<QString>> presenterTitle {};
        Change<std::optional<QString>> workspaceName {};
        Change<std::optional<SecurityScopedBookmark>> storageFolderBookmark {};
        Change<std::optional<QString>> themePresetName {};
        Change<PermissionGrant> screenRecordingGrant {};
        Change<PermissionGrant> microphoneGrant {};
        Change<PermissionGrant> speechRecognitionGrant {};
    };

    OnboardingDraft() = default;
    explicit OnboardingDraft(Fields f)
        : m(std::move(f))
    {
    }

    const std::optional<QString> &presenterDisplayName() const { return m.presenterDisplayName; }
    const std::optional<QString> &presenterTitle() const { return m.presenterTitle; }
    const std::optional<QString> &workspaceName() const { return m.workspaceName; }
    const std::optional<SecurityScopedBookmark> &storageFolderBookmark() const { return m.storageFolderBookmark; }
    const std::optional<QString> &themePresetName() const { return m.themePresetName; }
    PermissionGrant screenRecordingGrant() const { return m.screenRecordingGrant; }
    PermissionGrant microphoneGrant() const { return m.microphoneGrant; }
    PermissionGrant speechRecognitionGrant() const { return m.speechRecognitionGrant; }

    OnboardingDraft copyWith(const Changes &c) const;

    /// The chosen preset key, or the default one while none is chosen.
    QString presetKeyOrDefault() const;

    friend bool operator==(const OnboardingDraft &a, const OnboardingDraft &b);

private:
    Fields m;
};

std::size_t qHash(const OnboardingDraft &v, std::size_t seed = 0);

/// Trimmed text, none when nothing is left: how every text input of the flow is stored.
std::optional<QString> trimmedOrNone(const QString &text);

/// The preset a workspace gets when the flow chose none.
inline const QString kOnboardingDefaultPreset = QStringLiteral("macOSHigLight");

} // namespace orvanta::app
