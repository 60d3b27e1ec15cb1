// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/asyncvalue.h"
#include "core/state/providerfamily.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace orvanta::app {

class AppScope;
class BookmarkChannel;
class SlotsProvider;

/// slotSourceAccessProvider(slotId): keeps the host's access to a bookmarked source open.
/// Each change of the slot list closes the access and resolves the bookmark again; the
/// path a resolution returned is released on the next change and when the member goes.
class SlotSourceAccessProvider : public QObject {
    Q_OBJECT
public:
    SlotSourceAccessProvider(SlotsProvider &items, BookmarkChannel &bookmarks, QString slotId);
    ~SlotSourceAccessProvider() override;

    /// Data (true) once access is open or not needed; a BookmarkError as failure.
    const AsyncValue<bool> &value() const { return m_value; }
    /// Completes when the value is no longer loading; rethrows a failure.
    QCoro::Task<> ready();

Q_SIGNALS:
    void changed();

private:
    void recompute();
    void dispose();
    QCoro::Task<> resolve(QString bookmarkData, quint64 generation);
    void set(AsyncValue<bool> value);

    SlotsProvider &m_slots;
    BookmarkChannel &m_bookmarks;
    QString m_slotId;
    AsyncValue<bool> m_value;
    quint64 m_generation = 0;
    std::optional<QString> m_openPath;
};

class SlotSourceAccessFamily : public ProviderFamily<QString, SlotSourceAccessProvider> {
public:
    explicit SlotSourceAccessFamily(AppScope &scope);
};

} // namespace orvanta::app
