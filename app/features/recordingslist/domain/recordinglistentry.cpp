// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recordingslist/domain/recordinglistentry.h"

#include <QHashFunctions>

namespace orvanta::app {

// Hashes the fields operator== compares, so equal entries hash alike; a missing sidecar counts as
// an empty path and size -1.
size_t qHash(const RecordingListEntry &e, size_t seed)
{
    return qHashMulti(seed, e.path, e.sizeBytes, e.modified, e.m4aPath.value_or(QString()), e.m4aSizeBytes.value_or(-1),
        e.vttPath.value_or(QString()), e.vttSizeBytes.value_or(-1));
}

} // namespace orvanta::app
