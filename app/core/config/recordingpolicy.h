// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonwrite.h"

#include "core/config/enums.h"
#include "core/config/securityscopedbookmark.h"

#include <optional>

namespace orvanta::app {

/// Per-workspace recording settings. Default-constructed it is the policy every new
/// workspace gets.
class RecordingPolicy {
public:
    // A designated initialiser that leaves a field out gets the default given here:
    // Fields{.frameRate = 60} still has the sidecar on. Such initialisers must follow the
    // declaration order, so reordering these fields breaks copyWith and fromJson.
    struct Fields {
        int frameRate = 30;
        bool audioSidecar = true;
        std::optional<SecurityScopedBookmark> outputFolderBookmark {};
        QString fileNamingPattern = QStringLiteral("{date}_{time}");
        RecordingQuality recordingQuality = RecordingQuality::standard;
    };
    // An empty optional means keep the current value. An empty outputFolderBookmark therefore
    // cannot remove the folder; clearOutputFolderOverride does that.
    struct Changes {
        std::optional<int> frameRate {};
        std::optional<bool> audioSidecar {};
        std::optional<SecurityScopedBookmark> outputFolderBookmark {};
        std::optional<QString> fileNamingPattern {};
        std::optional<RecordingQuality> recordingQuality {};
    };

    RecordingPolicy() = default;
    explicit RecordingPolicy(Fields f)
        : m(std::move(f))
    {
    }

    int frameRate() const { return m.frameRate; }
    bool audioSidecar() const { return m.audioSidecar; }
    // The reference points into this policy, so take a copy when calling it on a temporary such as
    // the result of copyWith.
    const std::optional<SecurityScopedBookmark> &outputFolderBookmark() const { return m.outputFolderBookmark; }
    const QString &fileNamingPattern() const { return m.fileNamingPattern; }
    RecordingQuality recordingQuality() const { return m.recordingQuality; }

    RecordingPolicy copyWith(const Changes &c) const;
    RecordingPolicy clearOutputFolderOverride() const;

    // A missing frame rate, sidecar flag or pattern fails instead of taking its default from
    // Fields.
    static RecordingPolicy fromJson(JsonIn json);
    void write(JsonWriter &out) const;
    Json toJson() const { return toJsonTree(*this); }

    // A new field must be added here as well as to copyWith, fromJson and write; otherwise
    // policies that differ in it alone compare equal.
    friend bool operator==(const RecordingPolicy &a, const RecordingPolicy &b)
    {
        return a.m.frameRate == b.m.frameRate && a.m.audioSidecar == b.m.audioSidecar
            && a.m.outputFolderBookmark == b.m.outputFolderBookmark && a.m.fileNamingPattern == b.m.fileNamingPattern
            && a.m.recordingQuality == b.m.recordingQuality;
    }

private:
    // Private with read-only accessors, so a policy changes only as a whole, by assigning another
    // one.
    Fields m;
};

std::size_t qHash(const RecordingPolicy &v, std::size_t seed = 0);

} // namespace orvanta::app
