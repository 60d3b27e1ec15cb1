// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"
#include "core/time/scheduler.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <deque>

class QJSEngine;
class QQmlEngine;

namespace orvanta::app {

class AppScope;

/// One notice for the user.
struct Notice {
    enum class Kind {
        snackBar, ///< a short line at the bottom of the window
        errorSnackBar, ///< the same on the error colour
        errorPill, ///< a pill on the presenter screen's stage
    };
    quint64 id = 0;
    Kind kind = Kind::snackBar;
    QString text;
    int durationMs = 4000; ///< snack bars only
    friend bool operator==(const Notice &, const Notice &) = default;
};

/// The application-wide queue of notices. Snack bars are shown one at a time at window
/// level (so one outlives the page that raised it) for their duration each; error pills
/// wait here until the presenter screen's pill stack takes them.
class NoticeQueue : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Notices)
    QML_SINGLETON
    /// The snack bar on screen: its text, empty when none is shown.
    Q_PROPERTY(QString snackBarText READ snackBarText NOTIFY snackBarChanged)
    /// A snack bar is on screen.
    Q_PROPERTY(bool snackBarShown READ snackBarShown NOTIFY snackBarChanged)
    /// The snack bar on screen is an error one (drawn on the error colour).
    Q_PROPERTY(bool snackBarIsError READ snackBarIsError NOTIFY snackBarChanged)
    /// The error pills not dismissed yet, oldest first: maps with "id" and "text".
    Q_PROPERTY(QVariantList pills READ pillsForQml NOTIFY pillsChanged)
public:
    explicit NoticeQueue(AppScope &scope);
    explicit NoticeQueue(Scheduler &scheduler);
    static NoticeQueue *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<NoticeQueue>(); }

    /// Queues a snack bar; it shows once the ones before it have gone.
    Q_INVOKABLE void showSnackBar(const QString &text, int durationMs = 4000);
    /// Queues a snack bar on the error colour.
    Q_INVOKABLE void showErrorSnackBar(const QString &text, int durationMs = 4000);
    /// Adds an error pill; its id, for taking it away again.
    quint64 pushErrorPill(const QString &text);

    /// Hides the snack bar on screen at once; the next one, if any, follows.
    Q_INVOKABLE void dismissSnackBar();
    /// Removes the pill with this id; unknown ids are ignored.
    Q_INVOKABLE void dismissPill(quint64 id);

    /// The snack bar on screen, if any.
    const std::optional<Notice> &currentSnackBar() const { return m_current; }
    /// Snack bars waiting behind the one on screen.
    int waitingSnackBars() const { return int(m_waiting.size()); }
    const QList<Notice> &pills() const { return m_pills; }

    QString snackBarText() const { return m_current ? m_current->text : QString(); }
    bool snackBarShown() const { return m_current.has_value(); }
    bool snackBarIsError() const { return m_current && m_current->kind == Notice::Kind::errorSnackBar; }
    QVariantList pillsForQml() const;

Q_SIGNALS:
    void snackBarChanged();
    void pillsChanged();
    /// A pill was added (for views that animate new pills in).
    void pillPushed(const orvanta::app::Notice &pill);

private:
    void enqueue(Notice notice);
    void showNext();

    Scheduler &m_scheduler;
    SingleShot m_timer;
    quint64 m_nextId = 1;
    std::optional<Notice> m_current;
    std::deque<Notice> m_waiting;
    QList<Notice> m_pills;
};

} // namespace orvanta::app
