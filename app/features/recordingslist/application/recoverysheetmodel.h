// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/logging/taggedlogger.h"
#include "features/recording/domain/recordingoutput.h"
#include "features/recordingslist/data/recordingfiles.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvanta::app {

class AppScope;
class FinderRevealer;
class RecoverySheetController;

/// What the recovery sheet shows for the outcome of the last stop, and its three actions.
/// It takes the outcome when told to (the sheet opening) and keeps it while the sheet
/// closes, so the sheet never empties while it fades out. Every action ends with the
/// outcome cleared, which closes the sheet.
class RecoverySheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasOutcome READ hasOutcome NOTIFY outcomeChanged)
    Q_PROPERTY(bool success READ success NOTIFY outcomeChanged)
    Q_PROPERTY(QString title READ title NOTIFY outcomeChanged)
    /// The failure's message; for a success, why it ended when the presenter did not stop it.
    Q_PROPERTY(QString message READ message NOTIFY outcomeChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY outcomeChanged)
    Q_PROPERTY(QString videoPath READ videoPath NOTIFY outcomeChanged)
    Q_PROPERTY(QString audioPath READ audioPath NOTIFY outcomeChanged)
    Q_PROPERTY(QString transcriptPath READ transcriptPath NOTIFY outcomeChanged)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY outcomeChanged)
    Q_PROPERTY(bool hasTranscript READ hasTranscript NOTIFY outcomeChanged)
    /// How many chapters the recording has (one per slot shown), 0 without any.
    Q_PROPERTY(int chapterCount READ chapterCount NOTIFY outcomeChanged)
    /// A failed recording's saved part (the video up to the failure), or empty.
    Q_PROPERTY(QString savedPath READ savedPath NOTIFY outcomeChanged)
    Q_PROPERTY(bool hasSavedPart READ hasSavedPart NOTIFY outcomeChanged)
    /// "Audio sidecar failed: <reason> — video saved OK", or empty.
    Q_PROPERTY(QString sidecarWarning READ sidecarWarning NOTIFY outcomeChanged)
    Q_PROPERTY(QString videoSizeText READ videoSizeText NOTIFY sizesChanged)
    Q_PROPERTY(QString audioSizeText READ audioSizeText NOTIFY sizesChanged)
    Q_PROPERTY(QString transcriptSizeText READ transcriptSizeText NOTIFY sizesChanged)
    Q_PROPERTY(bool sizesFailed READ sizesFailed NOTIFY sizesChanged)
    /// Labels and button texts, by name (see recordingstexts.h).
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    /// Uses the running application's scope.
    explicit RecoverySheetModel(QObject *parent = nullptr);
    explicit RecoverySheetModel(AppScope &scope, QObject *parent = nullptr);

    bool hasOutcome() const { return m_outcome.has_value(); }
    bool success() const;
    QString title() const;
    QString message() const;
    QString durationText() const;
    QString videoPath() const;
    QString audioPath() const;
    QString transcriptPath() const;
    bool hasAudio() const { return output() && output()->m4a; }
    bool hasTranscript() const { return output() && output()->vtt; }
    int chapterCount() const { return output() ? output()->chapterCount : 0; }
    QString savedPath() const;
    bool hasSavedPart() const { return !savedPath().isEmpty(); }
    QString sidecarWarning() const;
    QString videoSizeText() const;
    QString audioSizeText() const;
    QString transcriptSizeText() const;
    bool sizesFailed() const { return m_sizesFailed; }
    static QVariantMap texts();

    /// Takes the current outcome of the last stop and, for a success, starts loading the
    /// file sizes once.
    Q_INVOKABLE void takeOutcome();
    /// Shows outcome (tests and the screenshot harness).
    void show(RecordingStopOutcome outcome);
    /// Close: clears the outcome.
    Q_INVOKABLE void close();
    /// Open Folder: shows the video (or a failed recording's saved part) in the file
    /// manager, then clears the outcome. A failure to reveal is logged and otherwise ignored.
    Q_INVOKABLE void openFolder();
    /// Shows one of the recording's files in the file manager; failures go to the global
    /// error handling.
    Q_INVOKABLE void reveal(const QString &path);
    /// The user confirmed Discard: deletes every file of the recording (for a failed one,
    /// its saved part), then clears the outcome.
    Q_INVOKABLE void discardConfirmed();

    QCoro::Task<> openFolderAsync();
    QCoro::Task<> discardAsync();
    QCoro::Task<> loadSizesAsync();

Q_SIGNALS:
    void outcomeChanged();
    void sizesChanged();
    /// An action ended with the outcome cleared: the sheet closes.
    void finished();

private:
    const RecordingOutput *output() const;
    void clearOutcome();

    RecoverySheetController &m_sheet;
    FinderRevealer &m_revealer;
    TaggedLogger m_log;
    std::optional<RecordingStopOutcome> m_outcome;
    std::optional<recordingslist::FileSizes> m_sizes;
    bool m_sizesFailed = false;
    quint64 m_generation = 0;
};

} // namespace orvanta::app
