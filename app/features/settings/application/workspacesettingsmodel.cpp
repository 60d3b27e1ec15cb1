// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/workspacesettingsmodel.h"

#include "core/errors/errorhandlers.h"
#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "core/theme/themepresetregistry.h"
#include "features/settings/application/brandingupload.h"
#include "features/settings/application/failuremessage.h"
#include "features/settings/application/settingsformnotifier.h"
#include "features/settings/application/settingsselection.h"
#include "features/settings/domain/configoperations.h"
#include "features/settings/domain/settingsrules.h"
#include "features/workspace/data/bookmarkchannel.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace orvanta::app::settings {

// Presents the selected workspace of the settings form to the tabs and turns their input into
// edits of that form. Reads come from m_workspace, a copy taken by refresh(); writes go through
// edit() or editPolicy() to the form's working copy and never touch m_workspace directly. The
// form's changed() then runs refresh(), which renews the copy and tells the view. Nothing is saved
// here. The folder and logo pickers are coroutines that make their edit only after the user has
// chosen and if the model still exists.
WorkspaceSettingsModel::WorkspaceSettingsModel(QObject *parent)
    : WorkspaceSettingsModel(AppScope::require(), parent)
{
}

WorkspaceSettingsModel::WorkspaceSettingsModel(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
    , m_form(scope.get<SettingsFormNotifier>())
    , m_selection(scope.get<SettingsSelectedWorkspaceIdNotifier>())
    , m_errors(scope.get<ValidationErrorsProvider>())
{
    connect(&m_form, &SettingsFormNotifier::changed, this, &WorkspaceSettingsModel::refresh);
    connect(&m_selection, &SettingsSelectedWorkspaceIdNotifier::changed, this, &WorkspaceSettingsModel::refresh);
    // Goes straight to changed(): new errors alter the messages but not the workspace, so the copy
    // need not be taken again.
    connect(&m_errors, &ValidationErrorsProvider::changed, this, &WorkspaceSettingsModel::changed);
    refresh();
}

// The one place that sets m_workspace. It is empty when the selection names no workspace of the
// working copy, so each getter that reads it needs a fallback.
void WorkspaceSettingsModel::refresh()
{
    m_workspace = selectedWorkspaceOrNull(m_form.working(), m_selection.value());
    Q_EMIT changed();
}

QString WorkspaceSettingsModel::workspaceId() const
{
    return m_workspace ? m_workspace->id() : QString();
}

QString WorkspaceSettingsModel::name() const
{
    return m_workspace ? m_workspace->name() : QString();
}

QString WorkspaceSettingsModel::nameError() const
{
    return firstMessageFor(m_errors.value(), QStringLiteral("workspace.name"));
}

QString WorkspaceSettingsModel::frameRateError() const
{
    return firstMessageFor(m_errors.value(), QStringLiteral("recording.frameRate"));
}

QString WorkspaceSettingsModel::namingError() const
{
    return firstMessageFor(m_errors.value(), QStringLiteral("recording.fileNamingPattern"));
}

QString WorkspaceSettingsModel::storagePath() const
{
    return m_workspace && m_workspace->storageFolderBookmark() ? m_workspace->storageFolderBookmark()->resolvedPath()
                                                                : QString();
}

// Compares with the working copy's active id, not the rail selection's history, so the answer can
// change with the form as well as with the selection.
bool WorkspaceSettingsModel::isActive() const
{
    return m_workspace && m_form.working().activeWorkspaceId() == m_workspace->id();
}

QVariantList WorkspaceSettingsModel::presets() const
{
    QVariantList cards;
    // Without a workspace the cards still need an effective entry, so a fixed key stands in.
    const QString effective = m_workspace ? effectivePresetKey(*m_workspace) : QStringLiteral("krellinLight");
    // Null unless the override is a custom theme. The badge then marks the preset that theme is
    // based on, independently of which card is effective.
    const auto *custom = m_workspace && m_workspace->themeOverride() ? m_workspace->themeOverride()->asCustom() : nullptr;
    for (const auto &preset : ThemePresetRegistry::all()) {
        const bool isEffective = preset.key == effective;
        cards.append(QVariantMap { { QStringLiteral("key"), preset.key }, { QStringLiteral("label"), preset.label },
            { QStringLiteral("effective"), isEffective },
            { QStringLiteral("customBadge"), custom && custom->basePreset == preset.key },
            { QStringLiteral("accessibleName"),
                QStringLiteral("Theme preset: ") + preset.label + (isEffective ? QStringLiteral(" (active)") : QString()) } });
    }
    return cards;
}

int WorkspaceSettingsModel::hueShift() const
{
    return m_workspace ? m_workspace->accentHueShift() : 0;
}

QString WorkspaceSettingsModel::hueLabel() const
{
    return hueShiftLabel(hueShift());
}

// Rounds the same way as setHueShift(), so the text during a drag agrees with the value stored
// within the range: 7.6 gives the label for 8.
QString WorkspaceSettingsModel::hueLabelFor(qreal degrees) const
{
    return hueShiftLabel(int(std::lround(degrees)));
}

int WorkspaceSettingsModel::quality() const
{
    return int(m_workspace ? m_workspace->recordingPolicy().recordingQuality() : RecordingQuality::standard);
}

QString WorkspaceSettingsModel::qualityEstimate() const
{
    const RecordingPolicy policy = m_workspace ? m_workspace->recordingPolicy() : RecordingPolicy();
    // The qualifier is needed: inside the class the plain name finds this getter, which hides the
    // free function and takes no arguments. The same holds for namingPreview() and
    // logoPlaceholder().
    return settings::qualityEstimate(policy.recordingQuality(), policy.frameRate());
}

int WorkspaceSettingsModel::frameRate() const
{
    // Passes the stored rate through shownFrameRate(), so the selected segment can differ from the
    // stored number; frameRateError() reports on the field separately.
    return shownFrameRate(m_workspace ? m_workspace->recordingPolicy().frameRate() : 30);
}

bool WorkspaceSettingsModel::audioSidecar() const
{
    return m_workspace ? m_workspace->recordingPolicy().audioSidecar() : true;
}

QString WorkspaceSettingsModel::outputPath() const
{
    if (!m_workspace || !m_workspace->recordingPolicy().outputFolderBookmark())
        return {};
    return m_workspace->recordingPolicy().outputFolderBookmark()->resolvedPath();
}

QString WorkspaceSettingsModel::outputDefaultText() const
{
    const QString storage = storagePath();
    return QStringLiteral("Workspace default: ") + (storage.isEmpty() ? QStringLiteral("—") : storage);
}

QStringList WorkspaceSettingsModel::namingPatterns() const
{
    return offeredNamingPatterns();
}

QString WorkspaceSettingsModel::namingPattern() const
{
    return shownNamingPattern(m_workspace ? m_workspace->recordingPolicy().fileNamingPattern() : QString());
}

// Uses the clock at each read, so the time shown moves on only when changed() makes the view read
// again. Pattern and name come from the working copy, which lets an unsaved rename appear at once.
QString WorkspaceSettingsModel::namingPreview() const
{
    return settings::namingPreview(namingPattern(), name(), QDateTime::currentDateTime());
}

QString WorkspaceSettingsModel::logoPath() const
{
    return m_workspace && m_workspace->logoBookmark() ? m_workspace->logoBookmark()->resolvedPath() : QString();
}

QString WorkspaceSettingsModel::logoPlaceholder() const
{
    return settings::logoPlaceholder(name());
}

// The change is applied to the workspace inside the form's current working copy, not to
// m_workspace, so edits made in between are kept. The lambda holds references to locals and must
// not outlive the updateWorking() call.
void WorkspaceSettingsModel::edit(const std::function<Workspace(const Workspace &)> &change)
{
    const std::optional<QString> id = m_selection.value();
    m_form.updateWorking([&](const AppConfig &c) { return withSelectedWorkspace(c, id, change); });
}

// Wraps a policy change in a workspace change: the new policy is built from the workspace's
// present one, so its other settings carry over, and then goes through edit().
void WorkspaceSettingsModel::editPolicy(const std::function<RecordingPolicy(const RecordingPolicy &)> &change)
{
    edit([&](const Workspace &w) {
        Workspace::Changes c;
        c.recordingPolicy = change(w.recordingPolicy());
        return w.copyWith(c);
    });
}

void WorkspaceSettingsModel::setName(const QString &text)
{
    edit([&](const Workspace &w) {
        Workspace::Changes c;
        c.name = text;
        return w.copyWith(c);
    });
}

// Ends in one of three ways: nothing for the card already effective, a question when a custom
// theme would be lost, or the preset applied at once. After the question the view itself calls
// applyPreset(), so no state is kept here while it is open.
void WorkspaceSettingsModel::choosePreset(const QString &key)
{
    if (!m_workspace || effectivePresetKey(*m_workspace) == key)
        return;
    if (m_workspace->themeOverride() && m_workspace->themeOverride()->isCustom()) {
        Q_EMIT replaceCustomThemeAsked(key,
            QStringLiteral("You have customized this workspace's theme. Switching to %1 will discard your custom colors.")
                .arg(ThemePresetRegistry::labelFor(key)));
        return;
    }
    applyPreset(key);
}

// Replaces the whole theme override, custom colours included, and does not ask; the question
// belongs to choosePreset().
void WorkspaceSettingsModel::applyPreset(const QString &key)
{
    edit([&](const Workspace &w) {
        Workspace::Changes c;
        c.themeOverride = ThemeOverride::preset(key);
        return w.copyWith(c);
    });
}

void WorkspaceSettingsModel::setHueShift(qreal degrees)
{
    // Rounded first, then limited to -15 to 15: 7.6 becomes 8, and -20.2 becomes -20 and then -15.
    const int value = std::clamp(int(std::lround(degrees)), -15, 15);
    edit([&](const Workspace &w) {
        Workspace::Changes c;
        c.accentHueShift = value;
        return w.copyWith(c);
    });
}

void WorkspaceSettingsModel::setQuality(int index)
{
    // Keeps the cast below within the three qualities the view offers; an index such as 3 or -1
    // changes nothing.
    if (index < 0 || index > 2)
        return;
    editPolicy([&](const RecordingPolicy &p) {
        RecordingPolicy::Changes c;
        c.recordingQuality = RecordingQuality(index);
        return p.copyWith(c);
    });
}

void WorkspaceSettingsModel::setFrameRate(int fps)
{
    editPolicy([&](const RecordingPolicy &p) {
        RecordingPolicy::Changes c;
        // Any rate other than 24 is stored as 30, so 60 becomes 30.
        c.frameRate = fps == 24 ? 24 : 30;
        return p.copyWith(c);
    });
}

void WorkspaceSettingsModel::setAudioSidecar(bool on)
{
    editPolicy([&](const RecordingPolicy &p) {
        RecordingPolicy::Changes c;
        c.audioSidecar = on;
        return p.copyWith(c);
    });
}

void WorkspaceSettingsModel::resetOutputFolder()
{
    editPolicy([](const RecordingPolicy &p) { return p.clearOutputFolderOverride(); });
}

void WorkspaceSettingsModel::setNamingPattern(const QString &pattern)
{
    // Accepts only the patterns offered in the list; any other text leaves the policy unchanged.
    if (!offeredNamingPatterns().contains(pattern))
        return;
    editPolicy([&](const RecordingPolicy &p) {
        RecordingPolicy::Changes c;
        c.fileNamingPattern = pattern;
        return p.copyWith(c);
    });
}

void WorkspaceSettingsModel::pickStorageFolder()
{
    launchGuarded(pickFolder(false));
}

void WorkspaceSettingsModel::pickOutputFolder()
{
    launchGuarded(pickFolder(true));
}

// Serves both pickers: true sets the recording output folder, false the workspace's storage
// folder. A failed pick shows a message and makes no edit.
QCoro::Task<> WorkspaceSettingsModel::pickFolder(bool output)
{
    QPointer<WorkspaceSettingsModel> self(this);
    std::optional<SecurityScopedBookmark> picked;
    try {
        QCoro::Task<std::optional<SecurityScopedBookmark>> picking
            = m_scope.get<FileSystemBridge>().pickFolderWithBookmark();
        picked = co_await std::move(picking);
    } catch (...) {
        const QString message = userMessageOf(std::current_exception());
        // The message is made without the model; m_scope is a member and may be read only while
        // the model exists.
        if (self)
            m_scope.get<NoticeQueue>().showErrorSnackBar(message);
        co_return;
    }
    // An empty result means no folder was picked, and the form stays as it was.
    if (!self || !picked)
        co_return;
    const SecurityScopedBookmark folder = *picked;
    if (output)
        editPolicy([&](const RecordingPolicy &p) {
            RecordingPolicy::Changes c;
            c.outputFolderBookmark = folder;
            return p.copyWith(c);
        });
    else
        edit([&](const Workspace &w) {
            Workspace::Changes c;
            c.storageFolderBookmark = folder;
            return w.copyWith(c);
        });
}

void WorkspaceSettingsModel::pickLogo()
{
    launchGuarded(pickLogoTask());
}

QCoro::Task<> WorkspaceSettingsModel::pickLogoTask()
{
    if (!m_workspace)
        co_return;
    QPointer<WorkspaceSettingsModel> self(this);
    // Fixed before the wait, because the picked image is meant for this workspace and the rail
    // selection may move while the picker is open.
    const QString id = m_workspace->id();
    QCoro::Task<std::optional<SecurityScopedBookmark>> picking
        = pickBrandingImage(m_scope, BrandingAsset::logo, m_workspace, QPointer<QObject>(this));
    const std::optional<SecurityScopedBookmark> copy = co_await std::move(picking);
    if (!self || !copy)
        co_return;
    const SecurityScopedBookmark logo = *copy;
    // Calls the form directly because edit() would use the selection of this moment instead of the
    // id fixed above.
    m_form.updateWorking([&](const AppConfig &c) {
        return withSelectedWorkspace(c, id, [&](const Workspace &w) {
            Workspace::Changes changes;
            changes.logoBookmark = logo;
            return w.copyWith(changes);
        });
    });
}

void WorkspaceSettingsModel::removeLogo()
{
    // Only the working copy loses its logo here; the saved configuration keeps it until the form
    // is saved.
    edit([](const Workspace &w) { return w.clearLogoBookmark(); });
}

} // namespace orvanta::app::settings
