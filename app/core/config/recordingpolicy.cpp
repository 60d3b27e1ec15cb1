// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/recordingpolicy.h"

#include "core/config/clearable.h"
#include "core/config/hashing.h"

namespace orvanta::app {

// Converts recording settings to and from JSON, and makes changed copies and hashes of them.
// Reading requires the frame rate, the sidecar flag and the naming pattern, treats the output
// folder as optional, and lets the quality fall back to standard. Writing always includes the
// quality, so a policy loaded without one has it after the next save.
RecordingPolicy RecordingPolicy::copyWith(const Changes &c) const
{
    return RecordingPolicy({.frameRate = keepOr(c.frameRate, m.frameRate),
                            .audioSidecar = keepOr(c.audioSidecar, m.audioSidecar),
                            .outputFolderBookmark = keepOr(c.outputFolderBookmark, m.outputFolderBookmark),
                            .fileNamingPattern = keepOr(c.fileNamingPattern, m.fileNamingPattern),
                            .recordingQuality = keepOr(c.recordingQuality, m.recordingQuality)});
}

// Works on a copy of the fields, so the other settings carry over and this policy keeps its
// folder.
RecordingPolicy RecordingPolicy::clearOutputFolderOverride() const
{
    Fields f = m;
    f.outputFolderBookmark.reset();
    return RecordingPolicy(std::move(f));
}

RecordingPolicy RecordingPolicy::fromJson(JsonIn json)
{
    const int frameRate = json::requiredInt(json, "frameRate");
    const bool audioSidecar = json::requiredBool(json, "audioSidecar");
    std::optional<SecurityScopedBookmark> output;
    if (const auto v = json::optional(json, "outputFolderBookmark")) {
        // Only a missing or null member means no folder. Anything else must be an object with the
        // bookmark's own required members, or the load fails.
        json::expectObject(*v, "outputFolderBookmark");
        output = SecurityScopedBookmark::fromJson(*v);
    }
    QString pattern = json::requiredText(json, "fileNamingPattern");
    // This member cannot fail a load through its type or its name: missing, null, a number such as
    // 7, or an unknown name all give standard. The isString test comes first so that toText is
    // called on strings alone.
    RecordingQuality quality = RecordingQuality::standard;
    if (const auto v = json::optional(json, "recordingQuality"); v && v->isString())
        quality = recordingQualityFromName(json::toText(*v)).value_or(RecordingQuality::standard);
    return RecordingPolicy({.frameRate = frameRate,
                            .audioSidecar = audioSidecar,
                            .outputFolderBookmark = std::move(output),
                            .fileNamingPattern = std::move(pattern),
                            .recordingQuality = quality});
}

void RecordingPolicy::write(JsonWriter &out) const
{
    out.beginObject();
    out.member("frameRate", m.frameRate);
    out.member("audioSidecar", m.audioSidecar);
    // Without a folder the member is left out altogether, not written as null; fromJson reads both
    // the same way.
    if (m.outputFolderBookmark)
        m.outputFolderBookmark->write(out.key("outputFolderBookmark"));
    out.member("fileNamingPattern", m.fileNamingPattern);
    // Stored by name, so saved settings do not depend on the numeric order of the enum.
    out.member("recordingQuality", nameOf(m.recordingQuality));
    out.endObject();
}

std::size_t qHash(const RecordingPolicy &v, std::size_t seed)
{
    // Uses the same fields as operator==. Hashing something that operator== ignores would let
    // equal policies hash differently and break lookups in hashed containers.
    seed = qHashMulti(seed, v.frameRate(), v.audioSidecar(), v.fileNamingPattern(), int(v.recordingQuality()));
    return hashOptional(v.outputFolderBookmark(), seed);
}

} // namespace orvanta::app
