// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonwrite.h"

#include "core/config/enums.h"
#include "core/config/recordingpolicy.h"
#include "core/config/slot.h"
#include "core/config/themeoverride.h"
#include "core/config/webcamplacement.h"

#include <QList>

namespace orvanta::app {

/// One client's workspace: its slots, branding and policies.
class Workspace {
public:
    // Holds the whole state and its defaults. A default workspace has an empty id and no slots.
    struct Fields {
        QString id {};
        QString name {};
        // Empty means that no folder was set, and the key is then missing from the JSON.
        std::optional<SecurityScopedBookmark> storageFolderBookmark {};
        std::optional<SecurityScopedBookmark> logoBookmark {};
        int accentHueShift = 0;
        QList<Slot> slotList {}; ///< Stored under "slots" (Qt reserves the word).
        std::optional<ThemeOverride> themeOverride {};
        RecordingPolicy recordingPolicy {};
        // Set through Fields or fromJson only; a copy takes it over unchanged.
        bool freezeSlotSourcesDuringRecording = false;
        SidebarState sidebarState = SidebarState::open;
        WebcamPlacement webcamPlacement {};
        // Starts at 0 microseconds, which is 1970-01-01 in UTC, and not at the current time.
        Timestamp createdAt {};
        Timestamp updatedAt {};
    };
    /// copyWith arguments; none keeps the field. id, createdAt and
    /// freezeSlotSourcesDuringRecording cannot be changed.
    struct Changes {
        std::optional<QString> name {};
        std::optional<SecurityScopedBookmark> storageFolderBookmark {};
        // Empty keeps the present logo; use clearLogoBookmark to remove it.
        std::optional<SecurityScopedBookmark> logoBookmark {};
        std::optional<int> accentHueShift {};
        // Replaces the list as a whole. Slots are not merged, so a caller changing one slot passes
        // the others along as well.
        std::optional<QList<Slot>> slotList {};
        // Empty keeps the present override, so a copy has one whenever its source had one.
        std::optional<ThemeOverride> themeOverride {};
        std::optional<RecordingPolicy> recordingPolicy {};
        std::optional<SidebarState> sidebarState {};
        std::optional<WebcamPlacement> webcamPlacement {};
        // copyWith does not look at the clock: without a value here, the copy keeps the old time
        // even if other fields change.
        std::optional<Timestamp> updatedAt {};
    };

    Workspace() = default;
    // Takes the fields by value and moves them in. Nothing is validated, so an empty id is
    // accepted.
    explicit Workspace(Fields f)
        : m(std::move(f))
    {
    }

    // The getters that return references point into this object. Copy the value when calling them
    // on a temporary, such as the result of copyWith, if it is needed after that statement.
    const QString &id() const { return m.id; }
    const QString &name() const { return m.name; }
    const std::optional<SecurityScopedBookmark> &storageFolderBookmark() const { return m.storageFolderBookmark; }
    const std::optional<SecurityScopedBookmark> &logoBookmark() const { return m.logoBookmark; }
    int accentHueShift() const { return m.accentHueShift; }
    const QList<Slot> &slotList() const { return m.slotList; }
    const std::optional<ThemeOverride> &themeOverride() const { return m.themeOverride; }
    const RecordingPolicy &recordingPolicy() const { return m.recordingPolicy; }
    bool freezeSlotSourcesDuringRecording() const { return m.freezeSlotSourcesDuringRecording; }
    SidebarState sidebarState() const { return m.sidebarState; }
    const WebcamPlacement &webcamPlacement() const { return m.webcamPlacement; }
    const Timestamp &createdAt() const { return m.createdAt; }
    const Timestamp &updatedAt() const { return m.updatedAt; }

    // Returns a new workspace and leaves this one as it was, so the result must be stored for the
    // change to have an effect.
    Workspace copyWith(const Changes &c) const;
    Workspace clearLogoBookmark() const;

    static Workspace fromJson(JsonIn json);
    void write(JsonWriter &out) const;
    Json toJson() const { return toJsonTree(*this); }

    // Written out by hand, so a new field is ignored until it is added here. The slot list stands
    // last because && stops at the first difference, which spares walking the slots when a simpler
    // field already differs.
    friend bool operator==(const Workspace &a, const Workspace &b)
    {
        return a.m.id == b.m.id && a.m.name == b.m.name && a.m.storageFolderBookmark == b.m.storageFolderBookmark
            && a.m.logoBookmark == b.m.logoBookmark && a.m.accentHueShift == b.m.accentHueShift
            && a.m.themeOverride == b.m.themeOverride && a.m.recordingPolicy == b.m.recordingPolicy
            && a.m.freezeSlotSourcesDuringRecording == b.m.freezeSlotSourcesDuringRecording
            && a.m.sidebarState == b.m.sidebarState && a.m.webcamPlacement == b.m.webcamPlacement
            && a.m.createdAt == b.m.createdAt && a.m.updatedAt == b.m.updatedAt && a.m.slotList == b.m.slotList;
    }

private:
    // There are no setters, so from outside the class the state changes only by assigning a whole
    // workspace.
    Fields m;
};

// Together with operator== this lets a Workspace be a QHash key or a QSet element.
std::size_t qHash(const Workspace &v, std::size_t seed = 0);

} // namespace orvanta::app
