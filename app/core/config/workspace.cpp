// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/workspace.h"

#include "core/config/hashing.h"

namespace orvanta::app {

namespace {

// Builds workspaces from JSON or from an earlier workspace, and writes and hashes them. The
// functions that produce one fill a local Fields and construct the Workspace as their last step,
// so an exception halfway through leaves no half-filled object behind. A new field has to be added
// to reading, writing and hashing here, and to the comparison in the header.
std::optional<SecurityScopedBookmark> optionalBookmark(JsonIn json, const char *key)
{
    const auto v = json::optional(json, key);
    if (!v)
        return std::nullopt;
    json::expectObject(*v, key);
    return SecurityScopedBookmark::fromJson(*v);
}

} // namespace

Workspace Workspace::copyWith(const Changes &c) const
{
    // Starting from a full copy is what carries over id, createdAt and
    // freezeSlotSourcesDuringRecording, which have no counterpart in Changes.
    Fields f = m;
    f.name = keepOr(c.name, m.name);
    f.storageFolderBookmark = keepOr(c.storageFolderBookmark, m.storageFolderBookmark);
    f.logoBookmark = keepOr(c.logoBookmark, m.logoBookmark);
    f.accentHueShift = keepOr(c.accentHueShift, m.accentHueShift);
    // An optional holding an empty list is still set, so passing one removes all slots, whereas
    // passing none keeps them.
    if (c.slotList)
        f.slotList = *c.slotList;
    f.themeOverride = keepOr(c.themeOverride, m.themeOverride);
    f.recordingPolicy = keepOr(c.recordingPolicy, m.recordingPolicy);
    f.sidebarState = keepOr(c.sidebarState, m.sidebarState);
    f.webcamPlacement = keepOr(c.webcamPlacement, m.webcamPlacement);
    f.updatedAt = keepOr(c.updatedAt, m.updatedAt);
    return Workspace(std::move(f));
}

// Needed beside copyWith, where an empty logoBookmark means keep and so cannot express removal.
Workspace Workspace::clearLogoBookmark() const
{
    Fields f = m;
    f.logoBookmark.reset();
    return Workspace(std::move(f));
}

Workspace Workspace::fromJson(JsonIn json)
{
    Fields f;
    f.id = json::requiredText(json, "id");
    f.name = json::requiredText(json, "name");
    f.storageFolderBookmark = optionalBookmark(json, "storageFolderBookmark");
    f.logoBookmark = optionalBookmark(json, "logoBookmark");
    // When the key is absent the shift stays 0, which matches write leaving a 0 out.
    if (const auto v = json::optional(json, "accentHueShift"))
        f.accentHueShift = json::toInt(*v, "accentHueShift");
    const std::vector<JsonIn> slotArray = json::required(json, "slots", JsonKind::array).elements();
    f.slotList.reserve(qsizetype(slotArray.size()));
    // Slots are appended in array order, and write emits them in list order, so their order
    // survives saving and loading.
    for (const JsonIn slot : slotArray) {
        json::expectObject(slot, "slots[]");
        f.slotList.append(Slot::fromJson(slot));
    }
    if (const auto v = json::optional(json, "themeOverride")) {
        json::expectObject(*v, "themeOverride");
        f.themeOverride = ThemeOverride::fromJson(*v);
    }
    f.recordingPolicy = RecordingPolicy::fromJson(json::required(json, "recordingPolicy", JsonKind::object));
    if (const auto v = json::optional(json, "freezeSlotSourcesDuringRecording")) {
        json::expectKind(*v, "freezeSlotSourcesDuringRecording", JsonKind::boolean);
        f.freezeSlotSourcesDuringRecording = v->boolean();
    }
    // Read leniently: a value that is not a string, or a name that is not recognised, ends up as
    // open instead of stopping the load.
    if (const auto v = json::optional(json, "sidebarState"); v && v->isString())
        f.sidebarState = sidebarStateFromName(json::toText(*v)).value_or(SidebarState::open);
    // Something other than an object is ignored and the default placement stays. Inside an object,
    // the members are still checked by WebcamPlacement::fromJson.
    if (const auto v = json::optional(json, "webcamPlacement"); v && v->isObject())
        f.webcamPlacement = WebcamPlacement::fromJson(*v);
    f.createdAt = json::requiredDateTime(json, "createdAt");
    f.updatedAt = json::requiredDateTime(json, "updatedAt");
    return Workspace(std::move(f));
}

void Workspace::write(JsonWriter &out) const
{
    out.beginObject();
    out.member("id", m.id);
    out.member("name", m.name);
    // An unset optional leaves out its key altogether. Where it is set, out.key() must come
    // directly before the nested write, which supplies the value for that key.
    if (m.storageFolderBookmark)
        m.storageFolderBookmark->write(out.key("storageFolderBookmark"));
    if (m.logoBookmark)
        m.logoBookmark->write(out.key("logoBookmark"));
    if (m.accentHueShift != 0)
        out.member("accentHueShift", m.accentHueShift);
    out.key("slots").beginArray();
    for (const Slot &slot : m.slotList)
        slot.write(out);
    out.endArray();
    if (m.themeOverride)
        m.themeOverride->write(out.key("themeOverride"));
    m.recordingPolicy.write(out.key("recordingPolicy"));
    // Unlike the hue shift, this is written even when it holds its default, false.
    out.member("freezeSlotSourcesDuringRecording", m.freezeSlotSourcesDuringRecording);
    out.member("sidebarState", nameOf(m.sidebarState));
    m.webcamPlacement.write(out.key("webcamPlacement"));
    // The text ends in Z even for a stamp whose isUtc() is false, so the file keeps the instant
    // but not that flag.
    out.member("createdAt", m.createdAt.toIsoString());
    out.member("updatedAt", m.updatedAt.toIsoString());
    out.endObject();
}

std::size_t qHash(const Workspace &v, std::size_t seed)
{
    // Each result seeds the next step, so the order of the steps is part of the hash. The fields
    // must stay the ones operator== compares: hashing a field that it ignores could give equal
    // workspaces different hashes.
    seed = qHashMulti(seed, v.id(), v.name(), v.accentHueShift(), v.recordingPolicy(),
                      v.freezeSlotSourcesDuringRecording(), int(v.sidebarState()), v.webcamPlacement(),
                      v.createdAt(), v.updatedAt());
    seed = qHashRange(v.slotList().begin(), v.slotList().end(), seed);
    seed = hashOptional(v.storageFolderBookmark(), seed * 31);
    seed = hashOptional(v.logoBookmark(), seed * 31);
    return hashOptional(v.themeOverride(), seed * 31);
}

} // namespace orvanta::app
