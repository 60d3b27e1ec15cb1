// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/errors/errors.h"
#include "features/recording/domain/recordingoutput.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace orvanta::app {

class AppScope;

/// recordingWarningProvider: the last sidecar failure of a recording, set by the recorder
/// bridge; nothing displays it.
class RecordingWarningNotifier : public QObject {
    Q_OBJECT
public:
    explicit RecordingWarningNotifier(AppScope &) { }
    const std::optional<RecordingError> &value() const { return m_value; }
    void set(RecordingError error);
    /// No warning.
    void clear();

Q_SIGNALS:
    void changed();

private:
    std::optional<RecordingError> m_value;
};

/// recoverySheetProvider: the outcome of the last stop until the recovery sheet closes.
class RecoverySheetController : public QObject {
    Q_OBJECT
public:
    explicit RecoverySheetController(AppScope &) { }
    const std::optional<RecordingStopOutcome> &value() const { return m_value; }
    void set(RecordingStopOutcome outcome);
    /// No outcome (the sheet was closed).
    void clear();

Q_SIGNALS:
    void changed();

private:
    std::optional<RecordingStopOutcome> m_value;
};

/// recordingHistoryRepoProvider: there is no recording history yet.
class RecordingHistoryRepo {
public:
    explicit RecordingHistoryRepo(AppScope &) { }
    /// Always false, so deleting a slot never asks for an extra confirmation.
    QCoro::Task<bool> wasSlotUsedRecently(QString slotId);
};

} // namespace orvanta::app
