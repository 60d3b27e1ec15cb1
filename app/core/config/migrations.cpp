// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/migrations.h"

namespace orvanta::app {

namespace {

/// The member under key in the tree being migrated, or nullptr when missing or null.
const Json *member(const Json &map, const char *key)
{
    auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

} // namespace

const std::map<qint64, Migration> &migrationRegistry()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::map<qint64, Migration> registry{{1, migrateV1ToV2}};
    return registry;
}

Json migrateV1ToV2(const Json &root)
{
    Json workspaces = Json::array();
    if (const Json *list = member(root, "workspaces")) {
        json::expectKind(*list, "workspaces", JsonKind::array);
        for (const Json &w : *list) {
            json::expectObject(w, "workspaces[]");
            workspaces.push_back(w);
        }
    }
    // Points into workspaces, so that array must not grow or lose members while this pointer is in
    // use.
    const Json *identity = nullptr;
    if (const Json *active = member(root, "activeWorkspaceId")) {
        for (const Json &w : workspaces) {
            auto id = w.find("id");
            if (id != w.end() && *id == *active) {
                if (auto p = w.find("presenterIdentity"); p != w.end() && p->is_object())
                    identity = &*p;
                // The first matching id ends the search even when that workspace has no identity
                // object. If A is active without one and B has one, the loop below picks B's.
                break;
            }
        }
    }
    if (!identity) {
        for (const Json &w : workspaces) {
            if (auto p = w.find("presenterIdentity"); p != w.end() && p->is_object()) {
                identity = &*p;
                break;
            }
        }
    }
    // Copied before the erase below, which would leave identity dangling.
    Json chosen = identity ? *identity : Json();
    // The member goes from each workspace whatever its type, so a null or a string that could not
    // be chosen is dropped too.
    for (Json &w : workspaces)
        w.erase("presenterIdentity");
    Json settings = Json::object();
    if (const Json *g = member(root, "globalSettings")) {
        json::expectObject(*g, "globalSettings");
        settings = *g;
    }
    // A chosen identity replaces one already present in the global settings; with none chosen, the
    // existing member stays.
    if (!chosen.is_null())
        settings["presenterIdentity"] = std::move(chosen);
    // Starting from a copy keeps the root members this step does not know. Missing workspaces or
    // settings come out as an empty array or object.
    Json out = root;
    out["schemaVersion"] = 2;
    out["workspaces"] = std::move(workspaces);
    out["globalSettings"] = std::move(settings);
    return out;
}

} // namespace orvanta::app
