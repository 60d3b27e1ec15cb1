// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/domain/configoperations.h"

#include <stdexcept>

namespace orvanta::app::settings {

namespace {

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
    if (activeWorkspaceOrNull(result))
        result = withActiveWorkspace(result, [&now](const Workspace &w) {
            Workspace::Changes c;
            c.updatedAt = now;
            return w.copyWith(c);
        });
    return result;
}

} // namespace orvanta::app::settings
