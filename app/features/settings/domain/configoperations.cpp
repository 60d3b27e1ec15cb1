// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/domain/configoperations.h"

#include <algorithm>
#include <stdexcept>

namespace orvanta::app::settings {

namespace {

// Edits AppConfig as a value: each operation takes a configuration and returns a changed copy,
// leaving its arguments as they were. The lookups and replacements by id go through indexOf, where
// -1 stands for both "no id given" and "no match", and the replacements then go through
// replacedAt. The later half is a three-way merge built on edited and findWorkspace, which
// compares what the form started from, what it holds now and what the configuration has become.
// Nothing is written to disk here; callers store the returned value.
qsizetype indexOf(const AppConfig &config, const std::optional<QString> &id)
{
    if (!id)
        return -1;
    const auto &list = config.workspaces();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id() == *id)
            return i;
    return -1;
}

// Requires an index that exists in config's list, so callers test for a negative result of indexOf
// first. The list is copied before the assignment, which keeps config unchanged and the position
// of the workspace the same.
AppConfig replacedAt(const AppConfig &config, qsizetype index, const Workspace &workspace)
{
    QList<Workspace> list = config.workspaces();
    list[index] = workspace;
    AppConfig::Changes changes;
    changes.workspaces = std::move(list);
    return config.copyWith(changes);
}

} // namespace

std::optional<Workspace> activeWorkspaceOrNull(const AppConfig &config)
{
    return selectedWorkspaceOrNull(config, config.activeWorkspaceId());
}

AppConfig withActiveWorkspace(const AppConfig &config, const std::function<Workspace(const Workspace &)> &change)
{
    const qsizetype i = indexOf(config, config.activeWorkspaceId());
    // Having no active workspace is a caller error here, while withSelectedWorkspace returns the
    // configuration unchanged. Callers that can't be sure test activeWorkspaceOrNull first, as
    // prepareForSave does.
    if (i < 0)
        throw std::logic_error("withActiveWorkspace called without an active workspace");
    return replacedAt(config, i, change(config.workspaces().at(i)));
}

std::optional<Workspace> selectedWorkspaceOrNull(const AppConfig &config, const std::optional<QString> &id)
{
    const qsizetype i = indexOf(config, id);
    if (i < 0)
        return std::nullopt;
    return config.workspaces().at(i);
}

AppConfig withSelectedWorkspace(const AppConfig &config, const std::optional<QString> &id,
    const std::function<Workspace(const Workspace &)> &change)
{
    const qsizetype i = indexOf(config, id);
    if (i < 0)
        return config;
    return replacedAt(config, i, change(config.workspaces().at(i)));
}

AppConfig withGlobalPresenterIdentity(const AppConfig &config,
    const std::function<std::optional<PresenterIdentity>(const std::optional<PresenterIdentity> &)> &change)
{
    const std::optional<PresenterIdentity> next = change(config.globalSettings().presenterIdentity());
    GlobalSettings::Changes gs;
    // The wrapper carries an empty next as a value to store, so that change can remove the
    // identity.
    gs.presenterIdentity = Clearable<PresenterIdentity>(next);
    AppConfig::Changes changes;
    changes.globalSettings = config.globalSettings().copyWith(gs);
    return config.copyWith(changes);
}

AppConfig prepareForSave(const AppConfig &working, const Timestamp &now)
{
    AppConfig result = working;
    const auto &identity = result.globalSettings().presenterIdentity();
    if (identity && identity->isFullyEmpty())
        result = withGlobalPresenterIdentity(result, [](const auto &) { return std::nullopt; });
    // The test is needed because withActiveWorkspace throws without a match. Only the active
    // workspace gets the new time; the others keep theirs.
    if (activeWorkspaceOrNull(result))
        result = withActiveWorkspace(result, [&now](const Workspace &w) {
            Workspace::Changes c;
            c.updatedAt = now;
            return w.copyWith(c);
        });
    return result;
}

namespace {

/// The edited value when the form changed it, else the current one.
template <typename T> const T &edited(const T &base, const T &working, const T &current)
{
    // With base 10 and working 10, a current 15 survives; with working 20 the result is 20 even if
    // current moved to 15, so the form wins when both changed. The result is a reference to one of
    // the arguments, which must outlive its use.
    return working == base ? current : working;
}

// The pointer leads into config's workspaces and must not be used after config is gone; null means
// no match.
const Workspace *findWorkspace(const AppConfig &config, const QString &id)
{
    for (const Workspace &w : config.workspaces()) {
        if (w.id() == id)
            return &w;
    }
    return nullptr;
}

// Expects three states of the same workspace. The id and createdAt come from current without
// comparison. Each other field is compared as a whole: a form that edited one slot brings its
// entire slotList, replacing slot changes made meanwhile.
Workspace mergeWorkspace(const Workspace &base, const Workspace &working, const Workspace &current)
{
    return Workspace(Workspace::Fields {
        .id = current.id(),
        .name = edited(base.name(), working.name(), current.name()),
        .storageFolderBookmark = edited(base.storageFolderBookmark(), working.storageFolderBookmark(),
            current.storageFolderBookmark()),
        .logoBookmark = edited(base.logoBookmark(), working.logoBookmark(), current.logoBookmark()),
        .accentHueShift = edited(base.accentHueShift(), working.accentHueShift(), current.accentHueShift()),
        .slotList = edited(base.slotList(), working.slotList(), current.slotList()),
        .themeOverride = edited(base.themeOverride(), working.themeOverride(), current.themeOverride()),
        .recordingPolicy = edited(base.recordingPolicy(), working.recordingPolicy(), current.recordingPolicy()),
        .freezeSlotSourcesDuringRecording = edited(base.freezeSlotSourcesDuringRecording(),
            working.freezeSlotSourcesDuringRecording(), current.freezeSlotSourcesDuringRecording()),
        .sidebarState = edited(base.sidebarState(), working.sidebarState(), current.sidebarState()),
        .webcamPlacement = edited(base.webcamPlacement(), working.webcamPlacement(), current.webcamPlacement()),
        .createdAt = current.createdAt(),
        .updatedAt = edited(base.updatedAt(), working.updatedAt(), current.updatedAt()),
    });
}

} // namespace

AppConfig mergeSettingsEdit(const AppConfig &base, const AppConfig &working, const AppConfig &current)
{
    QList<Workspace> workspaces;
    for (const Workspace &now : current.workspaces()) {
        // A merge needs both the starting and the edited state. When either is absent, as for a
        // workspace added meanwhile, the current one is kept whole.
        const Workspace *before = findWorkspace(base, now.id());
        const Workspace *edit = findWorkspace(working, now.id());
        workspaces.append(before && edit ? mergeWorkspace(*before, *edit, now) : now);
    }
    // Being absent from current isn't enough to count as new: a workspace that base knows was
    // removed meanwhile, and appending it would bring it back.
    for (const Workspace &added : working.workspaces()) {
        if (!findWorkspace(base, added.id()) && !findWorkspace(current, added.id()))
            workspaces.append(added);
    }
    std::optional<QString> active
        = edited(base.activeWorkspaceId(), working.activeWorkspaceId(), current.activeWorkspaceId());
    // The workspace the form chose may have been removed meanwhile. If the form switched from A to
    // B and B is gone from the merged list, the current active id is used instead.
    if (active && !std::any_of(workspaces.begin(), workspaces.end(), [&](const Workspace &w) { return w.id() == *active; }))
        active = current.activeWorkspaceId();

    const GlobalSettings &b = base.globalSettings(), &w = working.globalSettings(), &c = current.globalSettings();
    GlobalSettings::Changes global;
    global.showOnboarding = edited(b.showOnboarding(), w.showOnboarding(), c.showOnboarding());
    global.presenterIdentity = edited(b.presenterIdentity(), w.presenterIdentity(), c.presenterIdentity());

    AppConfig::Changes changes;
    changes.workspaces = std::move(workspaces);
    changes.activeWorkspaceId = active;
    // Starting from the current settings keeps global fields other than these two as they are now.
    changes.globalSettings = c.copyWith(global);
    return current.copyWith(changes);
}

} // namespace orvanta::app::settings
