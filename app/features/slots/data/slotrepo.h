// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <optional>

namespace orvanta::app {

class AppScope;
class AppConfigNotifier;
class BookmarkChannel;

/// Adds, edits, duplicates, reorders and deletes slots. Every change is computed inside
/// AppConfigNotifier::update, so changes run one at a time on the latest configuration.
class SlotRepo : public QObject {
    Q_OBJECT
public:
    explicit SlotRepo(AppScope &scope);

    QCoro::Task<Slot> add(QString workspaceId, QString title, SlotType type, QString source,
        std::optional<SecurityScopedBookmark> sourceBookmark = std::nullopt);
    QCoro::Task<Slot> update(Slot slot);
    /// delete (a C++ keyword).
    QCoro::Task<> deleteSlot(QString id);
    QCoro::Task<Slot> duplicate(QString id);
    QCoro::Task<> reorder(QString workspaceId, QStringList slotIds);

Q_SIGNALS:
    /// A slot was edited or deleted: whatever was derived from it is stale.
    void slotChanged(const QString &slotId);

private:
    QCoro::Task<bool> sourceIsFile(SlotType type, QString path);

    AppScope &m_scope;
    AppConfigNotifier &m_config;
    BookmarkChannel &m_bookmarks;
};

} // namespace orvanta::app
