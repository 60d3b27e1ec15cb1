// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/appconfig.h"

#include "core/config/hashing.h"

namespace orvanta::app {

// Builds, reads, writes and hashes the settings root through its Fields value. fromJson fills a
// Fields from a parsed view and hands it to the constructor, write emits the same members in a
// fixed order, and copyWith makes a new object and leaves the old one as it was. Nested workspaces
// and global settings read and write themselves.
AppConfig AppConfig::copyWith(const Changes &c) const
{
    return AppConfig({.schemaVersion = keepOr(c.schemaVersion, m.schemaVersion),
                      .workspaces = c.workspaces ? *c.workspaces : m.workspaces,
                      .activeWorkspaceId = c.activeWorkspaceId.apply(m.activeWorkspaceId),
                      .globalSettings = keepOr(c.globalSettings, m.globalSettings)});
}

AppConfig AppConfig::fromJson(JsonIn json)
{
    Fields f;
    f.schemaVersion = json::requiredInt(json, "schemaVersion");
    // The elements are views into the caller's document or tree, so that must stay alive until
    // this loop has turned them into values.
    const std::vector<JsonIn> workspaces = json::required(json, "workspaces", JsonKind::array).elements();
    f.workspaces.reserve(qsizetype(workspaces.size()));
    for (const JsonIn w : workspaces) {
        json::expectObject(w, "workspaces[]");
        f.workspaces.append(Workspace::fromJson(w));
    }
    f.activeWorkspaceId = json::optionalText(json, "activeWorkspaceId");
    f.globalSettings = GlobalSettings::fromJson(json::required(json, "globalSettings", JsonKind::object));
    return AppConfig(std::move(f));
}

void AppConfig::write(JsonWriter &out) const
{
    out.beginObject();
    out.member("schemaVersion", m.schemaVersion);
    out.key("workspaces").beginArray();
    for (const Workspace &w : m.workspaces)
        w.write(out);
    out.endArray();
    // No active workspace means no key at all, which fromJson reads back as none.
    if (m.activeWorkspaceId)
        out.member("activeWorkspaceId", *m.activeWorkspaceId);
    m.globalSettings.write(out.key("globalSettings"));
    out.endObject();
}

std::size_t qHash(const AppConfig &v, std::size_t seed)
{
    seed = qHashMulti(seed, v.schemaVersion(), v.globalSettings());
    seed = qHashRange(v.workspaces().begin(), v.workspaces().end(), seed);
    return hashOptional(v.activeWorkspaceId(), seed);
}

} // namespace orvanta::app
