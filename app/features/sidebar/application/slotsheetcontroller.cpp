// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sidebar/application/slotsheetcontroller.h"

#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "core/state/derivedproviders.h"
#include "features/slots/application/slotcontent.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/data/slotrepo.h"
#include "features/slots/domain/htmlrefs.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/data/workspacerepo.h"

#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <stdexcept>

namespace orvanta::app {

namespace {

/// The folder an HTML page's local references need, or none (no references, or the page
/// cannot be read).
std::optional<QString> grantFolderFor(const QString &path)
{
    // pick() runs this on a pool thread, so it must not touch the controller. A page that cannot
    // be read counts as needing no folder, and pick() then bookmarks the file alone.
    try {
        const QString text = readSlotText(path);
        if (!htmlHasLocalRefs(text))
            return std::nullopt;
        return inferHtmlBookmarkDir(text, path, [](const QString &p) { return QFileInfo(p).isFile(); });
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

SlotSheetController::SlotSheetController(QObject *parent)
    : SlotSheetController(AppScope::require(), parent)
{
}

SlotSheetController::SlotSheetController(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
{
}

QString SlotSheetController::sheetTitle() const
{
    return editing() ? slotformtexts::editTitle : slotformtexts::addTitle;
}

QString SlotSheetController::fileButtonText() const
{
    return m_form.pickedPath ? QFileInfo(*m_form.pickedPath).fileName() : slotformtexts::chooseFile;
}

QVariantMap SlotSheetController::texts()
{
    namespace t = slotformtexts;
    return { { QStringLiteral("markdown"), t::markdown }, { QStringLiteral("html"), t::html },
        { QStringLiteral("url"), t::url }, { QStringLiteral("urlHint"), t::urlHint },
        { QStringLiteral("chooseFile"), t::chooseFile }, { QStringLiteral("title"), t::title },
        { QStringLiteral("cancel"), t::cancel }, { QStringLiteral("save"), t::save },
        { QStringLiteral("kindLabel"), t::kindLabel } };
}

void SlotSheetController::beginAdd()
{
    // A new number makes current() false in any pick() or store() still waiting from the session
    // before, so its answer cannot land in this form.
    ++m_session;
    // editing() and the branch in store() depend only on this value: empty means add.
    m_original.reset();
    m_picking = false;
    Q_EMIT sessionChanged();
    setForm(slotform::initialAdd());
}

bool SlotSheetController::beginEdit(const QString &slotId)
{
    const std::optional<Slot> slot = m_scope.get<SlotsProvider>().find(slotId);
    // Checked before anything is touched, so an unknown id leaves the running session as it was.
    if (!slot)
        return false;
    ++m_session;
    m_original = slot;
    m_picking = false;
    Q_EMIT sessionChanged();
    setForm(slotform::initialEdit(*slot));
    return true;
}

void SlotSheetController::end()
{
    // Cancels nothing: a write already started goes on, and only its answer is ignored.
    ++m_session;
    // Tasks of the closed session return without clearing their flags, so they are cleared here;
    // otherwise the sheet would stay busy.
    if (m_picking || m_form.saving) {
        m_picking = false;
        m_form.saving = false;
        Q_EMIT formChanged();
    }
}

void SlotSheetController::setForm(SlotForm form)
{
    // Setting the same values again emits nothing. m_picking is not part of the form, so code that
    // changes it has to emit formChanged() itself.
    if (form == m_form)
        return;
    m_form = std::move(form);
    Q_EMIT formChanged();
}

void SlotSheetController::setKind(const QString &kindName)
{
    const auto kind = sourceKindFromName(kindName);
    // An unknown name is ignored, and the kind is frozen while a save runs.
    if (kind && !m_form.saving)
        setForm(slotform::withKind(m_form, *kind, editing()));
}

void SlotSheetController::setUrlText(const QString &text)
{
    if (m_form.kind == SourceKind::url && text != m_form.urlText)
        setForm(slotform::withUrl(m_form, text, !editing()));
}

void SlotSheetController::setTitleText(const QString &text)
{
    SlotForm next = m_form;
    // The limit counts UTF-16 units, so an emoji outside the basic plane uses two of them.
    next.titleText = text.left(slotform::kTitleMaxLength);
    setForm(std::move(next));
}

std::optional<QString> SlotSheetController::storageFolder() const
{
    const Workspace *workspace = m_scope.get<ActiveWorkspaceProvider>().workspace();
    if (!workspace)
        return std::nullopt;
    if (const auto &bookmark = workspace->storageFolderBookmark())
        return bookmark->resolvedPath();
    // The app-managed folder is the workspace's storage folder too.
    return WorkspaceRepo::defaultStorageFolder(workspace->id());
}

void SlotSheetController::fail(std::exception_ptr error)
{
    QString text;
    try {
        // Rethrown to sort it by type: an AppError brings its own text for the user, anything else
        // gets the general one.
        std::rethrow_exception(error);
    } catch (const AppError &e) {
        text = e.userMessage();
    } catch (...) {
        UnknownError logged(std::current_exception());
        text = slotformtexts::somethingWrong;
    }
    SlotForm next = m_form;
    next.saving = false;
    next.errorText = text;
    m_picking = false;
    // Assigned directly instead of through setForm(), which would stay silent for an equal form
    // although m_picking, and with it canSave(), has changed.
    m_form = std::move(next);
    Q_EMIT formChanged();
}

void SlotSheetController::pickFile()
{
    launchGuarded(pick());
}

void SlotSheetController::save()
{
    launchGuarded(store());
}

QCoro::Task<> SlotSheetController::pick()
{
    // A URL has no file to pick, and a second panel must not open over a running pick or save.
    if (m_form.kind == SourceKind::url || m_picking || m_form.saving)
        co_return;
    // The sheet can be destroyed during any co_await. After each one, current() has to be checked
    // before a member is used; it tests the pointer first, then the session and the kind.
    QPointer<SlotSheetController> self(this);
    const quint64 session = m_session;
    const SourceKind kind = m_form.kind;
    // Taken before the panel opens, so a workspace switch meanwhile does not change which folder
    // the pick is compared with.
    const std::optional<QString> folder = storageFolder();
    const auto current = [&] { return self && self->m_session == session && self->m_form.kind == kind; };
    m_picking = true;
    Q_EMIT formChanged();
    try {
        QCoro::Task<std::optional<QString>> choosing = m_scope.get<FileSystemBridge>().pickFile(
            slotform::allowedExtensions(kind), slotform::fileTypeLabel(kind), folder);
        const std::optional<QString> path = co_await std::move(choosing);
        // Leaves m_picking alone, because the flag may by now belong to a newer session.
        if (!current())
            co_return;
        // No path ends the pick and keeps the earlier file, bookmark and error text.
        if (!path) {
            m_picking = false;
            Q_EMIT formChanged();
            co_return;
        }
        // Stays empty for a file in the storage folder: with the folder /w/slots, picking
        // /w/slots/a.md creates no bookmark.
        std::optional<SecurityScopedBookmark> bookmark;
        // Files in the storage folder are readable through the workspace's own access.
        if (!(folder && slotform::isWithinFolder(*path, *folder))) {
            auto &bookmarks = m_scope.get<BookmarkChannel>();
            std::optional<QString> grant;
            if (kind == SourceKind::html) {
                // Reading the page and probing for its files happens on the pool, so a large page
                // does not block the caller's thread.
                QCoro::Task<std::optional<QString>> inferring
                    = runInBackground(*QThreadPool::globalInstance(), [p = *path] { return grantFolderFor(p); });
                grant = co_await std::move(inferring);
                if (!current())
                    co_return;
            }
            if (grant) {
                QCoro::Task<std::optional<SecurityScopedBookmark>> granting = bookmarks.createBookmarkFromPicker(
                    slotformtexts::grantPrompt, slotformtexts::grantMessage, *grant);
                bookmark = co_await std::move(granting);
                if (!current())
                    co_return;
            }
            // Reached by Markdown files, by HTML pages that need no folder, and by pages whose
            // folder prompt gave no bookmark; all of these get one for the file itself.
            if (!bookmark) {
                QCoro::Task<QString> creating = bookmarks.create(*path);
                const QString data = co_await std::move(creating);
                bookmark = SecurityScopedBookmark({ data, *path, false });
            }
        }
        if (!current())
            co_return;
        m_picking = false;
        // Built from the form as it is now, so a title typed while the panel was open is kept.
        m_form = slotform::withPick(m_form, *path, bookmark);
        Q_EMIT formChanged();
    } catch (const BookmarkError &e) {
        // The previous pick stays.
        if (current()) {
            m_picking = false;
            m_form.errorText = e.userMessage();
            Q_EMIT formChanged();
        }
    } catch (...) {
        if (current())
            fail(std::current_exception());
    }
}

QCoro::Task<> SlotSheetController::store()
{
    // canSave() is also false during a pick, so a path is not saved before its bookmark is
    // decided.
    if (!canSave())
        co_return;
    QPointer<SlotSheetController> self(this);
    const quint64 session = m_session;
    const auto current = [&] { return self && self->m_session == session; };
    auto &repo = m_scope.get<SlotRepo>();
    try {
        if (m_original) {
            const Slot changed = slotform::editedSlot(*m_original, m_form);
            // An unchanged slot closes the sheet without a write and without ever showing as
            // saving.
            if (changed == *m_original) {
                Q_EMIT finished();
                co_return;
            }
            SlotForm busy = m_form;
            busy.saving = true;
            setForm(std::move(busy));
            QCoro::Task<Slot> updating = repo.update(changed);
            co_await std::move(updating);
            // The saving flag stays set on success; end() clears it when the sheet closes.
            if (current())
                Q_EMIT finished();
            co_return;
        }
        SlotForm busy = m_form;
        busy.saving = true;
        setForm(std::move(busy));
        const QString workspaceId = m_scope.get<ActiveWorkspaceProvider>().workspaceId();
        // Thrown inside the try so that fail() clears the saving flag set above and shows the
        // general error text.
        if (workspaceId.isEmpty())
            throw std::runtime_error("No active workspace to add the slot to");
        QCoro::Task<Slot> adding = repo.add(
            workspaceId, m_form.titleText, slotTypeOf(m_form.kind), slotform::sourceOf(m_form), m_form.pickedBookmark);
        const Slot made = co_await std::move(adding);
        // If the sheet was closed during the add, the slot still exists but the user's selection
        // does not jump to it.
        if (!current())
            co_return;
        m_scope.get<UserSelectedSlotIdProvider>().set(made.id());
        Q_EMIT finished();
    } catch (...) {
        if (current())
            fail(std::current_exception());
    }
}

} // namespace orvanta::app
