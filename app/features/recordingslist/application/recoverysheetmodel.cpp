// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recordingslist/application/recoverysheetmodel.h"

#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/logging/logcategories.h"
#include "core/state/appscope.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/recordingslist/domain/recordingstexts.h"
#include "features/workspace/data/bookmarkchannel.h"

#include <QPointer>

namespace orvanta::app {

using namespace recordingslist;

// Holds a copy of the last stop's outcome and derives the sheet's texts, paths and actions from
// it. takeOutcome copies the shared value into show, which resets the sizes and, for a success,
// starts loading them in the background. Open Folder and Discard do their file work first and
// then, like Close, go through clearOutcome, which clears the shared value and emits finished
// while the local copy stays. The coroutines watch the model through a QPointer, and a generation
// number ties a size result to the outcome it was loaded for.
RecoverySheetModel::RecoverySheetModel(QObject *parent)
    : RecoverySheetModel(AppScope::require(), parent)
{
}

RecoverySheetModel::RecoverySheetModel(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_sheet(scope.get<RecoverySheetController>())
    , m_revealer(scope.get<FinderRevealer>())
    , m_log(QStringLiteral("RecoverySheet"), lcRecordings())
{
}

// Null both without an outcome and for a failed stop, so the getters need this one test to cover
// both. The pointer leads into m_outcome and is valid until show() replaces it; don't hold it
// across a co_await.
const RecordingOutput *RecoverySheetModel::output() const
{
    if (!m_outcome)
        return nullptr;
    const auto *s = std::get_if<StopOutcomeSuccess>(&*m_outcome);
    return s ? &s->output : nullptr;
}

bool RecoverySheetModel::success() const
{
    return output() != nullptr;
}

QString RecoverySheetModel::title() const
{
    if (!m_outcome)
        return {};
    return success() ? texts::stoppedTitle : texts::failedTitle;
}

QString RecoverySheetModel::message() const
{
    if (!m_outcome)
        return {};
    if (const auto *f = std::get_if<StopOutcomeFailed>(&*m_outcome))
        return f->message;
    // The failure was handled above and the variant has just two alternatives, so this get finds a
    // success. An empty note means the presenter stopped the recording.
    return std::get<StopOutcomeSuccess>(*m_outcome).note;
}

QString RecoverySheetModel::durationText() const
{
    return output() ? sheetDuration(output()->duration) : QString();
}

QString RecoverySheetModel::videoPath() const
{
    return output() ? output()->mp4 : QString();
}

QString RecoverySheetModel::audioPath() const
{
    // hasAudio() tests both output() and m4a, which is what allows the two dereferences here;
    // transcriptPath() relies on hasTranscript() in the same way.
    return hasAudio() ? *output()->m4a : QString();
}

QString RecoverySheetModel::transcriptPath() const
{
    return hasTranscript() ? *output()->vtt : QString();
}

QString RecoverySheetModel::savedPath() const
{
    if (!m_outcome)
        return {};
    const auto *f = std::get_if<StopOutcomeFailed>(&*m_outcome);
    // Empty for a success, for a failure that kept no file, and without an outcome; hasSavedPart()
    // is built on this.
    return f && f->savedPath ? *f->savedPath : QString();
}

QString RecoverySheetModel::sidecarWarning() const
{
    if (!output() || !output()->sidecarFailureReason)
        return {};
    return QStringLiteral("Audio sidecar failed: %1 — video saved OK").arg(*output()->sidecarFailureReason);
}

QString RecoverySheetModel::videoSizeText() const
{
    // The pending text also remains after a failed load, since m_sizes is then still unset;
    // sizesFailed is what tells the two apart.
    return m_sizes ? sheetBytes(m_sizes->video) : texts::pending;
}

QString RecoverySheetModel::audioSizeText() const
{
    // Two levels can be missing: the sizes as a whole, and the audio size when the recording has
    // no sidecar.
    return m_sizes && m_sizes->audio ? sheetBytes(*m_sizes->audio) : texts::pending;
}

QString RecoverySheetModel::transcriptSizeText() const
{
    return m_sizes && m_sizes->transcript ? sheetBytes(*m_sizes->transcript) : texts::pending;
}

QVariantMap RecoverySheetModel::texts()
{
    return {
        { QStringLiteral("duration"), texts::durationLabel },
        { QStringLiteral("video"), texts::videoLabel },
        { QStringLiteral("audio"), texts::audioLabel },
        { QStringLiteral("transcript"), texts::transcriptLabel },
        { QStringLiteral("chapters"), texts::chaptersLabel },
        { QStringLiteral("videoPath"), QStringLiteral("Video path") },
        { QStringLiteral("audioPath"), QStringLiteral("Audio path") },
        { QStringLiteral("transcriptPath"), QStringLiteral("Transcript path") },
        { QStringLiteral("savedPartPath"), texts::savedPartPath },
        { QStringLiteral("sizesFailed"), texts::sizesFailed },
        { QStringLiteral("discard"), texts::discard },
        { QStringLiteral("openFolder"), texts::openFolder },
        { QStringLiteral("close"), texts::close },
        { QStringLiteral("cancel"), texts::cancel },
        { QStringLiteral("discardTitle"), texts::discardTitle },
        { QStringLiteral("discardText"), texts::discardText },
        { QStringLiteral("showInFolder"), texts::showInFolder },
        { QStringLiteral("showAudioInFolder"), texts::showAudioInFolder },
        { QStringLiteral("showTranscriptInFolder"), texts::showTranscriptInFolder },
    };
}

// Does nothing when the shared value is empty, so what the sheet already shows stays.
void RecoverySheetModel::takeOutcome()
{
    if (const auto &current = m_sheet.value())
        show(*current);
}

// The sizes are reset and the generation raised before the load starts, because loadSizesAsync
// notes the generation when it begins. Raising it also makes a load still running for the previous
// outcome drop its result.
void RecoverySheetModel::show(RecordingStopOutcome outcome)
{
    m_outcome = std::move(outcome);
    m_sizes.reset();
    m_sizesFailed = false;
    ++m_generation;
    Q_EMIT outcomeChanged();
    Q_EMIT sizesChanged();
    if (success())
        launchGuarded(loadSizesAsync());
}

// Call it for a success outcome only: output() is dereferenced without a test.
QCoro::Task<> RecoverySheetModel::loadSizesAsync()
{
    QPointer<RecoverySheetModel> self(this);
    const quint64 generation = m_generation;
    // A copy, because show() may replace m_outcome while the sizes are being read.
    const RecordingOutput out = *output();
    try {
        QCoro::Task<FileSizes> loading = loadFileSizes(out);
        const FileSizes sizes = co_await std::move(loading);
        if (!self || generation != m_generation)
            co_return;
        m_sizes = sizes;
    } catch (const std::exception &) {
        // A failure of an outdated load must not mark the newer outcome's sizes as failed, so the
        // same test is made here as on success.
        if (!self || generation != m_generation)
            co_return;
        m_sizesFailed = true;
    }
    Q_EMIT sizesChanged();
}

void RecoverySheetModel::clearOutcome()
{
    // The sheet keeps what it shows while it closes; only the shared value goes.
    m_sheet.clear();
    Q_EMIT finished();
}

void RecoverySheetModel::close()
{
    clearOutcome();
}

void RecoverySheetModel::openFolder()
{
    launchGuarded(openFolderAsync());
}

QCoro::Task<> RecoverySheetModel::openFolderAsync()
{
    QPointer<RecoverySheetModel> self(this);
    // A success gives its video, a failure its saved part. Read before the wait, so a later
    // outcome cannot change which file is shown.
    const QString video = output() ? output()->mp4 : savedPath();
    // With no path there is nothing to reveal, and the outcome is left uncleared.
    if (video.isEmpty())
        co_return;
    try {
        QCoro::Task<> revealing = m_revealer.reveal(video);
        co_await std::move(revealing);
    } catch (...) {
        // The wait may have outlived the model, and m_log is a member, so the pointer is tested
        // before logging.
        if (self)
            m_log.w(QStringLiteral("Open Folder failed: %1").arg(errorText(std::current_exception())));
    }
    if (self)
        clearOutcome();
}

void RecoverySheetModel::reveal(const QString &path)
{
    launchGuarded(m_revealer.reveal(path));
}

void RecoverySheetModel::discardConfirmed()
{
    launchGuarded(discardAsync());
}

QCoro::Task<> RecoverySheetModel::discardAsync()
{
    QPointer<RecoverySheetModel> self(this);
    // The list is fixed before the wait, so the deletion keeps to the recording that was on the
    // sheet when Discard was confirmed. A failure without a saved part gives an empty list and
    // goes straight to clearing.
    const QStringList files = output() ? filesOf(*output())
        : hasSavedPart()               ? filesOfSavedPart(savedPath())
                                       : QStringList();
    if (!files.isEmpty()) {
        QCoro::Task<> deleting = deleteSilently(files);
        co_await std::move(deleting);
    }
    // Reached even when some files could not be deleted, since deleteSilently logs those failures
    // and does not throw them.
    if (self)
        clearOutcome();
}

} // namespace orvanta::app
