// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"
#include "core/state/asyncvalue.h"
#include "core/state/providerfamily.h"
#include "main/appexport.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace orvanta::app {

class AppScope;
class AppConfigNotifier;
class ActiveWorkspaceProvider;
class ActiveWorkspaceIdProvider;
class BookmarkChannel;
namespace slot {
class HotReloadSignalProvider;
}

using SlotList = QList<Slot>;

/// workspaceSlotsProvider(id): the workspace's slots as stored; WorkspaceError.notFound
/// when no workspace has the id; loading (or the load failure) until the configuration is there.
class ORVANTA_APP_EXPORT WorkspaceSlotsProvider : public QObject {
    Q_OBJECT
public:
    WorkspaceSlotsProvider(AppConfigNotifier &config, QString workspaceId);
    const AsyncValue<SlotList> &value() const { return m_value; }

signals:
    void changed();

private:
    void recompute();
    AppConfigNotifier &m_config;
    QString m_workspaceId;
    AsyncValue<SlotList> m_value;
    bool m_computed = false;
};

/// The family of workspaceSlotsProvider, one member per workspace id.
class ORVANTA_APP_EXPORT WorkspaceSlotsFamily : public ProviderFamily<QString, WorkspaceSlotsProvider> {
public:
    explicit WorkspaceSlotsFamily(AppScope &scope);
};

/// activeWorkspaceSlotsProvider: the active workspace's stored slots; empty without one.
class ORVANTA_APP_EXPORT ActiveWorkspaceSlotsProvider : public QObject {
    Q_OBJECT
public:
    explicit ActiveWorkspaceSlotsProvider(AppScope &scope);
    const SlotList &value() const { return m_value; }

signals:
    void changed();

private:
    void follow();
    void recompute();
    ActiveWorkspaceProvider &m_active;
    WorkspaceSlotsFamily &m_family;
    std::shared_ptr<WorkspaceSlotsProvider> m_watched;
    SlotList m_value;
};

/// slotsProvider: the active workspace's slots in display order.
class ORVANTA_APP_EXPORT SlotsProvider : public QObject {
    Q_OBJECT
public:
    explicit SlotsProvider(AppScope &scope);
    const SlotList &value() const { return m_value; }
    /// The slot with the id, if the list has it.
    std::optional<Slot> find(const QString &id) const;

signals:
    void changed();

private:
    void recompute();
    ActiveWorkspaceSlotsProvider &m_upstream;
    SlotList m_value;
};

/// userSelectedSlotIdProvider: the user's choice; cleared when the active workspace id
/// changes to a different value.
class ORVANTA_APP_EXPORT UserSelectedSlotIdProvider : public QObject {
    Q_OBJECT
public:
    explicit UserSelectedSlotIdProvider(AppScope &scope);
    const std::optional<QString> &value() const { return m_value; }
    void set(std::optional<QString> id);

signals:
    void changed();

private:
    std::optional<QString> m_value;
};

/// activeSlotIdProvider: the user's selection when it names a slot, else the first slot.
class ORVANTA_APP_EXPORT ActiveSlotIdProvider : public QObject {
    Q_OBJECT
public:
    explicit ActiveSlotIdProvider(AppScope &scope);
    const std::optional<QString> &value() const { return m_value; }

signals:
    void changed();

private:
    void recompute();
    UserSelectedSlotIdProvider &m_selected;
    SlotsProvider &m_slots;
    std::optional<QString> m_value;
};

/// activeSlotProvider: the slot the active id names.
class ORVANTA_APP_EXPORT ActiveSlotProvider : public QObject {
    Q_OBJECT
public:
    explicit ActiveSlotProvider(AppScope &scope);
    const std::optional<Slot> &value() const { return m_value; }

signals:
    void changed();

private:
    void recompute();
    ActiveSlotIdProvider &m_id;
    SlotsProvider &m_slots;
    std::optional<Slot> m_value;
};

/// slotSourceAccessProvider(slotId): keeps the host's access to a bookmarked source open.
/// Each change of the slot list closes the access and resolves the bookmark again; the
/// path a resolution returned is released on the next change and when the member goes.
class ORVANTA_APP_EXPORT SlotSourceAccessProvider : public QObject {
    Q_OBJECT
public:
    SlotSourceAccessProvider(SlotsProvider &items, BookmarkChannel &bookmarks, QString slotId);
    ~SlotSourceAccessProvider() override;

    /// Data (true) once access is open or not needed; a BookmarkError as failure.
    const AsyncValue<bool> &value() const { return m_value; }
    /// Completes when the value is no longer loading; rethrows a failure.
    QCoro::Task<> ready();

signals:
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

class ORVANTA_APP_EXPORT SlotSourceAccessFamily : public ProviderFamily<QString, SlotSourceAccessProvider> {
public:
    explicit SlotSourceAccessFamily(AppScope &scope);
};

/// slotContentProvider(slotId): the text of a local slot's file, read again when the slot
/// list changes, on each bump of the slot's reload signal and on invalidate(). Keeps the
/// previous value while reading again, so a reload does not flash a loading state.
class ORVANTA_APP_EXPORT SlotContentProvider : public QObject {
    Q_OBJECT
public:
    SlotContentProvider(AppScope &scope, QString slotId);
    const AsyncValue<QString> &value() const { return m_value; }
    /// Computes the value again (after the slot was edited or deleted).
    void invalidate() { recompute(); }

signals:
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

class ORVANTA_APP_EXPORT SlotContentFamily : public ProviderFamily<QString, SlotContentProvider> {
public:
    explicit SlotContentFamily(AppScope &scope);
};

/// Reads a whole file as UTF-8; throws SlotSourceError.fileMissing / parseFailed.
ORVANTA_APP_EXPORT QString readSlotText(const QString &path);

} // namespace orvanta::app
