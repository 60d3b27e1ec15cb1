// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/data/slotrepo.h"

#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "features/slots/domain/slotrules.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/data/workspacerepo.h"
#include "features/workspace/domain/ids.h"

#include <QFileInfo>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <functional>

namespace orvanta::app {

namespace {

// The logger is built on the first call, not during static initialisation, and shared from then
// on.
const TaggedLogger &log()
{
    static const TaggedLogger logger(QStringLiteral("SlotRepo"), lcSlots());
    return logger;
}

using Change = std::function<AppConfig(const AppConfig &)>;

// A folder is not a document: only a regular file (or a link to one) passes.
bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

/// Index of the first workspace holding the slot, or -1.
qsizetype workspaceWithSlot(const QList<Workspace> &list, const QString &slotId)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        for (const Slot &s : list[i].slotList())
            if (s.id() == slotId)
                return i;
    return -1;
}

// Index of the workspace with this id, or -1. Callers must test for -1 before they index the list.
qsizetype workspaceIndex(const QList<Workspace> &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id() == id)
            return i;
    return -1;
}

QStringList idsOf(const QList<Slot> &items)
{
    QStringList ids;
    for (const Slot &s : items)
        ids.append(s.id());
    return ids;
}

// Keeps the first occurrence of each id: a, b, a gives a, b. The set only answers the membership
// test; the list carries the order.
QStringList distinctInOrder(const QStringList &ids)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &id : ids)
        if (!seen.contains(id)) {
            seen.insert(id);
            out.append(id);
        }
    return out;
}

// Builds a new configuration in which only the workspace at index differs: it gets the given slots
// and a fresh updatedAt. The index must be valid, and the configuration passed in stays as it was.
AppConfig replaced(const AppConfig &config, qsizetype index, QList<Slot> items)
{
    QList<Workspace> list = config.workspaces();
    list[index] = list[index].copyWith({ .slotList = std::move(items), .updatedAt = Timestamp::now() });
    return config.copyWith({ .workspaces = list });
}

} // namespace

// The notifier and the bookmark channel are held by reference, so both must outlive this object
// and any of its tasks still running.
SlotRepo::SlotRepo(AppScope &scope)
    : m_scope(scope)
    , m_config(scope.get<AppConfigNotifier>())
    , m_bookmarks(scope.get<BookmarkChannel>())
{
}

// The file check runs off the GUI thread, before the change takes its turn.
QCoro::Task<bool> SlotRepo::sourceIsFile(SlotType type, QString path)
{
    // A url slot or an empty path has no file to look at, so the answer is false without a trip to
    // the thread pool.
    if (type == SlotType::url || path.isEmpty())
        co_return false;
    // The path is captured by value because the lambda runs on a pool thread.
    QCoro::Task<bool> checking
        = runInBackground(*QThreadPool::globalInstance(), [path] { return isRegularFile(path); });
    co_return co_await std::move(checking);
}

// Arguments are taken by value: the coroutine suspends several times, and references to a caller's
// temporaries could dangle by the time it resumes. The new slot goes at the end of the workspace's
// list with the highest display order, and is returned as it was stored.
QCoro::Task<Slot> SlotRepo::add(QString workspaceId, QString title, SlotType type, QString source,
    std::optional<SecurityScopedBookmark> sourceBookmark)
{
    QCoro::Task<AppConfig> loading = loadedConfig(m_config);
    co_await std::move(loading);
    QCoro::Task<bool> checking = sourceIsFile(type, source);
    const bool isFile = co_await std::move(checking);
    // Filled inside the change and returned once the update has finished.
    Slot made;
    // Captures by reference reach into this coroutine's frame, which stays alive while the update
    // is awaited below. The workspace is looked up here, not earlier, because other changes may
    // run before this one gets its turn.
    Change change = [&](const AppConfig &config) {
        const qsizetype index = workspaceIndex(config.workspaces(), workspaceId);
        if (index < 0)
            throw WorkspaceError::notFound(workspaceId);
        // The display order of 1 is provisional; the real one is set after validation. The title
        // is trimmed first, so validation sees the text that will be stored.
        Slot slot({ .id = newSlotId(),
            .title = title.trimmed(),
            .type = type,
            .source = source,
            .sourceBookmark = sourceBookmark,
            .displayOrder = 1,
            .createdAt = Timestamp::now() });
        // Throws before a new configuration is returned, so a rejected slot is never part of one.
        validateSlot(slot, isFile);
        QList<Slot> items = config.workspaces()[index].slotList();
        int highest = 0;
        for (const Slot &s : items)
            highest = std::max(highest, s.displayOrder());
        // One above the highest order, not the count plus one: orders 1, 2, 5 give 6, where
        // counting would give 4 and sort the new slot before the last one.
        made = slot.copyWith({ .displayOrder = items.isEmpty() ? 1 : highest + 1 });
        items.append(made);
        log().i(QStringLiteral("Adding slot \"") + made.title() + QStringLiteral("\" to workspace ") + workspaceId);
        return replaced(config, index, items);
    };
    QCoro::Task<AppConfig> saving = m_config.update(std::move(change));
    co_await std::move(saving);
    co_return made;
}

// Finds the stored slot by id in whichever workspace holds it and replaces it whole, so every
// field of the argument counts, the display order included. Nothing is merged or renumbered.
QCoro::Task<Slot> SlotRepo::update(Slot slot)
{
    QCoro::Task<AppConfig> loading = loadedConfig(m_config);
    co_await std::move(loading);
    QCoro::Task<bool> checking = sourceIsFile(slot.type(), slot.source());
    const bool isFile = co_await std::move(checking);
    Change change = [&](const AppConfig &config) {
        const qsizetype index = workspaceWithSlot(config.workspaces(), slot.id());
        if (index < 0)
            throw SlotValidationError::notFound(slot.id());
        validateSlot(slot, isFile);
        QList<Slot> items = config.workspaces()[index].slotList();
        for (Slot &s : items)
            if (s.id() == slot.id()) {
                // Overwritten in place, so the slot keeps its position in the list.
                s = slot;
                break;
            }
        log().i(QStringLiteral("Updating slot \"") + slot.title() + QStringLiteral("\" (") + slot.id()
            + QStringLiteral(")"));
        return replaced(config, index, items);
    };
    QCoro::Task<AppConfig> saving = m_config.update(std::move(change));
    co_await std::move(saving);
    // Emitted only after the update has finished; if validation or the update throws, listeners
    // hear nothing.
    Q_EMIT slotChanged(slot.id());
    co_return slot;
}

QCoro::Task<> SlotRepo::deleteSlot(QString id)
{
    QCoro::Task<AppConfig> loading = loadedConfig(m_config);
    co_await std::move(loading);
    // Checked before the host is asked to close access, and again inside the queued change.
    {
        // A copy, so the slots examined below stay the same even if the configuration changes
        // while stopAccessing is awaited.
        const AppConfig current = *m_config.state().data();
        const qsizetype index = workspaceWithSlot(current.workspaces(), id);
        if (index < 0)
            throw SlotValidationError::notFound(id);
        const QList<Slot> &items = current.workspaces()[index].slotList();
        // A workspace must keep at least one slot. Failing here leaves the host's access to the
        // source open.
        if (items.size() < 2)
            throw SlotValidationError::cannotDeleteLastSlot();
        for (const Slot &s : items)
            if (s.id() == id && s.sourceBookmark()) {
                // A BookmarkError, from resolving the path or from closing access, is only logged
                // and the deletion goes on; any other exception ends it.
                try {
                    const QString path = s.sourceBookmark()->resolvedPath();
                    QCoro::Task<> stopping = m_bookmarks.stopAccessing(path);
                    co_await std::move(stopping);
                } catch (const BookmarkError &e) {
                    log().w(QStringLiteral("stopAccessing failed on delete: ") + e.technicalDetail());
                }
            }
    }
    Change change = [&](const AppConfig &config) {
        // The earlier index may be out of date after the waits, so the slot is looked up again.
        // Two deletions in a workspace of two slots can both pass the first check; the second to
        // get its turn stops here.
        const qsizetype index = workspaceWithSlot(config.workspaces(), id);
        if (index < 0)
            throw SlotValidationError::notFound(id);
        const Workspace &workspace = config.workspaces()[index];
        if (workspace.slotList().size() < 2)
            throw SlotValidationError::cannotDeleteLastSlot();
        QList<Slot> rest;
        for (const Slot &s : workspace.slotList())
            if (s.id() != id)
                rest.append(s);
        log().i(QStringLiteral("Deleting slot ") + id + QStringLiteral(" from workspace ") + workspace.id());
        // Sorted before numbering, so the remaining slots keep their visible order and the gap
        // closes: removing order 2 from 1, 2, 3 leaves 1, 2.
        return replaced(config, index, numbered(sortedByDisplayOrder(rest)));
    };
    QCoro::Task<AppConfig> saving = m_config.update(std::move(change));
    co_await std::move(saving);
    Q_EMIT slotChanged(id);
}

// Places the copy directly after its original and renumbers the workspace: duplicating A in A, B,
// C gives A, copy, B, C with orders 1 to 4. slotChanged is not emitted, since no existing slot's
// content was edited.
QCoro::Task<Slot> SlotRepo::duplicate(QString id)
{
    QCoro::Task<AppConfig> loading = loadedConfig(m_config);
    co_await std::move(loading);
    Slot stored;
    Change change = [&](const AppConfig &config) {
        const qsizetype index = workspaceWithSlot(config.workspaces(), id);
        if (index < 0)
            throw SlotValidationError::notFound(id);
        const QList<Slot> sorted = sortedByDisplayOrder(config.workspaces()[index].slotList());
        QList<Slot> inOrder;
        QString copyId;
        QString copyTitle;
        for (const Slot &s : sorted) {
            inOrder.append(s);
            // The empty copyId marks that no copy has been made yet, so at most one is inserted.
            if (s.id() == id && copyId.isEmpty()) {
                copyId = newSlotId();
                copyTitle = s.title() + QStringLiteral(" (copy)");
                // The copy keeps the source but not its bookmark, which is cleared explicitly;
                // fields left out here carry over from the original.
                inOrder.append(s.copyWith({ .id = copyId,
                    .title = copyTitle,
                    .sourceBookmark = Clearable<SecurityScopedBookmark>(std::nullopt),
                    .createdAt = Timestamp::now() }));
            }
        }
        const QList<Slot> items = numbered(inOrder);
        // The copy is picked up after numbering, so the caller receives its final display order.
        for (const Slot &s : items)
            if (s.id() == copyId)
                stored = s;
        log().i(QStringLiteral("Duplicating slot ") + id + QStringLiteral(" as \"") + copyTitle + QStringLiteral("\""));
        return replaced(config, index, items);
    };
    QCoro::Task<AppConfig> saving = m_config.update(std::move(change));
    co_await std::move(saving);
    co_return stored;
}

QCoro::Task<> SlotRepo::reorder(QString workspaceId, QStringList slotIds)
{
    QCoro::Task<AppConfig> loading = loadedConfig(m_config);
    co_await std::move(loading);
    Change change = [&](const AppConfig &config) {
        const qsizetype index = workspaceIndex(config.workspaces(), workspaceId);
        if (index < 0)
            throw WorkspaceError::notFound(workspaceId);
        const QList<Slot> &current = config.workspaces()[index].slotList();
        const QStringList currentIds = idsOf(current);
        const QStringList given = distinctInOrder(slotIds);
        // All three tests are needed. With slots a, b, c, the list a, a, b has the right length
        // but only two distinct ids, and a, b, d passes both counts but names a slot that isn't
        // there.
        const bool permutation = slotIds.size() == current.size() && given.size() == slotIds.size()
            && QSet<QString>(given.begin(), given.end()) == QSet<QString>(currentIds.begin(), currentIds.end());
        if (!permutation)
            throw SlotValidationError::reorderMismatch(distinctInOrder(currentIds), given);
        QList<Slot> inOrder;
        // currentIds runs parallel to current, so an index in one is valid in the other, and the
        // permutation test guarantees that indexOf finds each id.
        for (const QString &slotId : slotIds)
            inOrder.append(current[currentIds.indexOf(slotId)]);
        log().i(QStringLiteral("Reordering slots in workspace ") + workspaceId);
        // The position in slotIds becomes the display order: c, a, b is stored as c 1, a 2, b 3.
        return replaced(config, index, numbered(inOrder));
    };
    QCoro::Task<AppConfig> saving = m_config.update(std::move(change));
    co_await std::move(saving);
}

} // namespace orvanta::app
