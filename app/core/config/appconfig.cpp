// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/appconfig.h"

#include "core/config/hashing.h"

namespace orvanta::app {

AppConfig AppConfig::copyWith(const Changes &c) const
{
    return AppConfig({.schemaVersion = keepOr(c.schemaVersion, m.schemaVersion),
                      .workspaces = c.workspaces ? *c.workspaces : m.workspaces,
                      .activeWorkspaceId = c.activeWorkspaceId.apply(m.activeWorkspaceId),
                      .globalSettings = keepOr(c.globalSettings, m.globalSettings)});
}

AppConfig AppConfig::fromJson(const Json &json)
{
    Fields f;
    f.schemaVersion = json::requiredInt(json, "schemaVersion");
    const Json &workspaces = json::required(json, "workspaces", JsonKind::array);
    f.workspaces.reserve(qsizetype(workspaces.size()));
    for (const Json &w : workspaces) {
        json::expectObject(w, "workspaces[]");
        f.workspaces.append(Workspace::fromJson(w));
    }
    f.activeWorkspaceId = json::optionalText(json, "activeWorkspaceId");
    f.globalSettings = GlobalSettings::fromJson(json::required(json, "globalSettings", JsonKind::object));
    return AppConfig(std::move(f));
}

Json AppConfig::toJson() const
{
    Json out = Json::object();
    out["schemaVersion"] = m.schemaVersion;
    Json workspaces = Json::array();
    for (const Workspace &w : m.workspaces)
        workspaces.push_back(w.toJson());
    out["workspaces"] = std::move(workspaces);
    if (m.activeWorkspaceId)
        out["activeWorkspaceId"] = json::text(*m.activeWorkspaceId);
    out["globalSettings"] = m.globalSettings.toJson();
    return out;
}

std::size_t qHash(const AppConfig &v, std::size_t seed)
{
    seed = qHashMulti(seed, v.schemaVersion(), v.globalSettings());
    seed = qHashRange(v.workspaces().begin(), v.workspaces().end(), seed);
    return hashOptional(v.activeWorkspaceId(), seed);
}

} // namespace orvanta::app
