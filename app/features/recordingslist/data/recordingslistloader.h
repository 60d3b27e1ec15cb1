// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/recordingslist/domain/recordinglistentry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <vector>

namespace orvanta::app {

class AppScope;

/// recordingsListLoaderProvider: reads a recordings folder off the GUI thread.
class RecordingsListLoader {
public:
    RecordingsListLoader() = default;
    static std::unique_ptr<RecordingsListLoader> create(AppScope &) { return std::make_unique<RecordingsListLoader>(); }
    virtual ~RecordingsListLoader() = default;

    /// The ".mp4" files of folder (exact lower-case extension, not recursive, links
    /// followed) with their ".m4a" and ".vtt" siblings, newest first; empty when the folder
    /// does not exist. Files that cannot be read are logged and left out.
    virtual QCoro::Task<std::vector<RecordingListEntry>> load(QString folder);

    /// The same, on the calling thread.
    static std::vector<RecordingListEntry> loadNow(const QString &folder);
};

} // namespace orvanta::app
