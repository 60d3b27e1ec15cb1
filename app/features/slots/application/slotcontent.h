// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/asyncvalue.h"
#include "core/state/providerfamily.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace orvanta::app {

class AppScope;
class SlotsProvider;
class SlotSourceAccessFamily;
class SlotSourceAccessProvider;

/// slotContentProvider(slotId): the text of a local slot's file, read again when the slot
/// list changes, on each bump of the slot's reload signal and on invalidate(). Keeps the
/// previous value while reading again, so a reload does not flash a loading state.
class SlotContentProvider : public QObject {
    Q_OBJECT
public:
    SlotContentProvider(AppScope &scope, QString slotId);
    const AsyncValue<QString> &value() const { return m_value; }
    /// Computes the value again (after the slot was edited or deleted).
    void invalidate() { recompute(); }

Q_SIGNALS:
    void changed();

private:
    void recompute();
    QCoro::Task<> load(QString path, quint64 generation);
    void set(AsyncValue<QString> value);

    AppScope &m_scope;
    SlotsProvider &m_slots;
    SlotSourceAccessFamily &m_access;
    QString m_slotId;
    std::shared_ptr<SlotSourceAccessProvider> m_accessMember;
    AsyncValue<QString> m_value;
    quint64 m_generation = 0;
};

class SlotContentFamily : public ProviderFamily<QString, SlotContentProvider> {
public:
    explicit SlotContentFamily(AppScope &scope);
    ~SlotContentFamily();

private:
    QMetaObject::Connection m_edits;
};

/// Reads a whole file as UTF-8; throws SlotSourceError.fileMissing / parseFailed.
QString readSlotText(const QString &path);

} // namespace orvanta::app
