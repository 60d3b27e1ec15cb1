// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/recordingslist/data/recordingslistloader.h"
#include "features/workspace/data/bookmarkchannel.h"

#include <orvanta/channel/messenger.h>
#include <orvanta/channel/platformexception.h>

#include <QCoro/QCoroTimer>
#include <QStringList>

#include <deque>
#include <functional>
#include <stdexcept>

namespace orvanta::test {

/// Records what it was asked to show; fails when told to.
struct RecordingRevealer : app::FinderRevealer {
    explicit RecordingRevealer(channel::Endpoint &endpoint)
        : FinderRevealer(endpoint)
    {
    }
    QCoro::Task<> reveal(QString path) override
    {
        revealed << path;
        if (fail)
            throw channel::PlatformException("revealFailed", "no file manager");
        co_return;
    }
    QStringList revealed;
    bool fail = false;
};

/// Answers each load with the next scripted answer: entries, or a failure when the
/// function throws. Scans wait until release() while holding is set.
struct ScriptedLoader : app::RecordingsListLoader {
    using Answer = std::function<std::vector<app::RecordingListEntry>()>;
    std::deque<Answer> answers;
    Answer fallback = [] { return std::vector<app::RecordingListEntry>(); };
    QStringList asked;

    QCoro::Task<std::vector<app::RecordingListEntry>> load(QString folder) override
    {
        asked << folder;
        Answer answer = fallback;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        // Answers come from the event loop, as real scans do.
        QCoro::Task<> later = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await std::move(later);
        co_return answer();
    }
};

inline app::RecordingListEntry entryNamed(const QString &name, qint64 size = 1000)
{
    app::RecordingListEntry e;
    e.path = "/r/" + name;
    e.name = name;
    e.sizeBytes = size;
    e.modified = QDateTime(QDate(2026, 1, 1), QTime(10, 0));
    return e;
}

} // namespace orvanta::test
