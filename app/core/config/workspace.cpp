// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/workspace.h"

#include "core/config/hashing.h"

namespace orvanta::app {

namespace {

std::optional<SecurityScopedBookmark> optionalBookmark(const Json &json, const char *key)
{
    const Json *v = json::optional(json, key);
    if (!v)
        return std::nullopt;
    json::expectObject(*v, key);
    return SecurityScopedBookmark::fromJson(*v);
}

} // namespace

Workspace Workspace::copyWith(const Changes &c) const
{
    Fields f = m;
    f.name = keepOr(c.name, m.name);
    f.storageFolderBookmark = keepOr(c.storageFolderBookmark, m.storageFolderBookmark);
    f.logoBookmark = keepOr(c.logoBookmark, m.logoBookmark);
    f.accentHueShift = keepOr(c.accentHueShift, m.accentHueShift);
    if (c.slotList)
        f.slotList = *c.slotList;
    f.themeOverride = keepOr(c.themeOverride, m.themeOverride);
    f.recordingPolicy = keepOr(c.recordingPolicy, m.recordingPolicy);
    f.sidebarState = keepOr(c.sidebarState, m.sidebarState);
    f.webcamPlacement = keepOr(c.webcamPlacement, m.webcamPlacement);
    f.updatedAt = keepOr(c.updatedAt, m.updatedAt);
    return Workspace(std::move(f));
}

Workspace Workspace::clearLogoBookmark() const
{
    Fields f = m;
    f.logoBookmark.reset();
    return Workspace(std::move(f));
}

Workspace Workspace::fromJson(const Json &json)
{
    Fields f;
    f.id = json::requiredText(json, "id");
    f.name = json::requiredText(json, "name");
    f.storageFolderBookmark = optionalBookmark(json, "storageFolderBookmark");
    f.logoBookmark = optionalBookmark(json, "logoBookmark");
    if (const Json *v = json::optional(json, "accentHueShift"))
        f.accentHueShift = json::toInt(*v, "accentHueShift");
    const Json &slotArray = json::required(json, "slots", JsonKind::array);
    f.slotList.reserve(qsizetype(slotArray.size()));
    for (const Json &slot : slotArray) {
        json::expectObject(slot, "slots[]");
        f.slotList.append(Slot::fromJson(slot));
    }
    if (const Json *v = json::optional(json, "themeOverride")) {
        json::expectObject(*v, "themeOverride");
        f.themeOverride = ThemeOverride::fromJson(*v);
    }
    f.recordingPolicy = RecordingPolicy::fromJson(json::required(json, "recordingPolicy", JsonKind::object));
    if (const Json *v = json::optional(json, "freezeSlotSourcesDuringRecording")) {
        json::expectKind(*v, "freezeSlotSourcesDuringRecording", JsonKind::boolean);
        f.freezeSlotSourcesDuringRecording = v->get<bool>();
    }
    if (const Json *v = json::optional(json, "sidebarState"); v && v->is_string())
        f.sidebarState = sidebarStateFromName(json::toText(*v)).value_or(SidebarState::open);
    if (const Json *v = json::optional(json, "webcamPlacement"); v && v->is_object())
        f.webcamPlacement = WebcamPlacement::fromJson(*v);
    f.createdAt = json::requiredDateTime(json, "createdAt");
    f.updatedAt = json::requiredDateTime(json, "updatedAt");
    return Workspace(std::move(f));
}

Json Workspace::toJson() const
{
    Json out = Json::object();
    out["id"] = json::text(m.id);
    out["name"] = json::text(m.name);
    if (m.storageFolderBookmark)
        out["storageFolderBookmark"] = m.storageFolderBookmark->toJson();
    if (m.logoBookmark)
        out["logoBookmark"] = m.logoBookmark->toJson();
    if (m.accentHueShift != 0)
        out["accentHueShift"] = m.accentHueShift;
    Json slotArray = Json::array();
    for (const Slot &slot : m.slotList)
        slotArray.push_back(slot.toJson());
    out["slots"] = std::move(slotArray);
    if (m.themeOverride)
        out["themeOverride"] = m.themeOverride->toJson();
    out["recordingPolicy"] = m.recordingPolicy.toJson();
    out["freezeSlotSourcesDuringRecording"] = m.freezeSlotSourcesDuringRecording;
    out["sidebarState"] = json::text(nameOf(m.sidebarState));
    out["webcamPlacement"] = m.webcamPlacement.toJson();
    out["createdAt"] = json::text(m.createdAt.toIsoString());
    out["updatedAt"] = json::text(m.updatedAt.toIsoString());
    return out;
}

std::size_t qHash(const Workspace &v, std::size_t seed)
{
    seed = qHashMulti(seed, v.id(), v.name(), v.accentHueShift(), v.recordingPolicy(),
                      v.freezeSlotSourcesDuringRecording(), int(v.sidebarState()), v.webcamPlacement(),
                      v.createdAt(), v.updatedAt());
    seed = qHashRange(v.slotList().begin(), v.slotList().end(), seed);
    seed = hashOptional(v.storageFolderBookmark(), seed * 31);
    seed = hashOptional(v.logoBookmark(), seed * 31);
    return hashOptional(v.themeOverride(), seed * 31);
}

} // namespace orvanta::app
