// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonwrite.h"

#include "core/config/globalsettings.h"
#include "core/config/workspace.h"

namespace orvanta::app {

/// Everything the application remembers: the root of config.json.
class AppConfig {
public:
    /// The schema version the store reads and writes.
    static constexpr int kCurrentSchemaVersion = 2;

    // The stored state, passed whole to the constructor. The defaults here define the first-run
    // configuration; fromJson does not fall back on them for a missing version, workspace list or
    // settings object, but throws.
    struct Fields {
        int schemaVersion = kCurrentSchemaVersion;
        QList<Workspace> workspaces {};
        std::optional<QString> activeWorkspaceId {};
        GlobalSettings globalSettings {};
    };
    // What copyWith should replace; a member left out keeps its current value. Only the active
    // workspace can be set to none, so it is a Clearable, where "left out" and "cleared" differ.
    struct Changes {
        std::optional<int> schemaVersion {};
        std::optional<QList<Workspace>> workspaces {};
        Clearable<QString> activeWorkspaceId {};
        std::optional<GlobalSettings> globalSettings {};
    };

    /// The first-run configuration: version 2, no workspaces, locale "en", onboarding on.
    AppConfig() = default;
    // Takes the fields as they are: nothing checks that activeWorkspaceId names a workspace in the
    // list.
    explicit AppConfig(Fields f)
        : m(std::move(f))
    {
    }
    static AppConfig firstRun() { return AppConfig(); }

    int schemaVersion() const { return m.schemaVersion; }
    const QList<Workspace> &workspaces() const { return m.workspaces; }
    const std::optional<QString> &activeWorkspaceId() const { return m.activeWorkspaceId; }
    const GlobalSettings &globalSettings() const { return m.globalSettings; }

    AppConfig copyWith(const Changes &c) const;

    static AppConfig fromJson(JsonIn json);
    void write(JsonWriter &out) const;
    Json toJson() const { return toJsonTree(*this); }

    // Compares the cheap fields first and the workspace list last. A field added here belongs in
    // qHash too only if equal objects still hash alike.
    friend bool operator==(const AppConfig &a, const AppConfig &b)
    {
        return a.m.schemaVersion == b.m.schemaVersion && a.m.activeWorkspaceId == b.m.activeWorkspaceId
            && a.m.globalSettings == b.m.globalSettings && a.m.workspaces == b.m.workspaces;
    }

private:
    Fields m;
};

std::size_t qHash(const AppConfig &v, std::size_t seed = 0);

} // namespace orvanta::app
