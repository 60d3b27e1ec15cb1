// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/settingsscreenmodel.h"

#include "core/errors/errorhandlers.h"
#include "core/notices/noticequeue.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "features/settings/application/failuremessage.h"
#include "features/settings/application/settingscommands.h"
#include "features/settings/application/settingsformnotifier.h"
#include "features/settings/application/settingsselection.h"
#include "features/settings/domain/configoperations.h"
#include "features/settings/domain/settingsrules.h"
#include "features/workspace/application/workspacedeleter.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <iterator>

namespace orvanta::app::settings {

namespace {

// Runs one settings screen: it turns the shared form, selection, section and validation objects
// into properties for the view, and runs each user action as a coroutine. Signals of the shared
// objects are passed on as the screen's own, so the view knows what to read again. Cancelling,
// activating, adding and deleting first go through resolveUnsavedChanges(), which may wait for the
// view's answer; saving does not. A QPointer taken before the first wait tells afterwards whether
// the model still exists, since the screen can go away meanwhile.
const char *const kSectionNames[] = { "workspace", "presenter", "permissions", "shortcuts", "about" };

} // namespace

SettingsScreenModel::SettingsScreenModel(QObject *parent)
    : SettingsScreenModel(AppScope::require(), parent)
{
}

SettingsScreenModel::SettingsScreenModel(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
    , m_form(scope.get<SettingsFormNotifier>())
    , m_selection(scope.get<SettingsSelectedWorkspaceIdNotifier>())
    , m_section(scope.get<SettingsRailSectionNotifier>())
    , m_errors(scope.get<ValidationErrorsProvider>())
{
    // Emits only when the result differs from the last one announced. Form, validation and saving
    // all feed it, so whichever signal comes last settles the value: an edit that brings a
    // validation error keeps canSave() false and emits nothing.
    const auto canSaveMayChange = [this] {
        if (canSave() != m_lastCanSave) {
            m_lastCanSave = canSave();
            Q_EMIT canSaveChanged();
        }
    };
    connect(&m_form, &SettingsFormNotifier::changed, this, [this, canSaveMayChange] {
        Q_EMIT formChanged();
        Q_EMIT railChanged();
        canSaveMayChange();
    });
    connect(&m_errors, &ValidationErrorsProvider::changed, this, canSaveMayChange);
    connect(this, &SettingsScreenModel::savingChanged, this, canSaveMayChange);
    connect(&m_selection, &SettingsSelectedWorkspaceIdNotifier::changed, this, [this] {
        Q_EMIT selectionChanged();
        Q_EMIT railChanged();
    });
    connect(&m_section, &SettingsRailSectionNotifier::changed, this, [this] {
        Q_EMIT sectionChanged();
        Q_EMIT railChanged();
    });
    // Seeded without a signal, so the first canSaveChanged marks a real change. The form outlives
    // the screen and may already be dirty here, which is why false is not simply assumed.
    m_lastCanSave = canSave();
    // Registered last, when the connections and the seeded value are in place. A scope without
    // SettingsCommands is accepted.
    if (m_scope.has<SettingsCommands>())
        m_scope.get<SettingsCommands>().registerScreen(this);
}

bool SettingsScreenModel::dirty() const
{
    return m_form.isDirty();
}

bool SettingsScreenModel::canSave() const
{
    return m_form.isDirty() && m_errors.value().isEmpty() && !m_saving;
}

QString SettingsScreenModel::section() const
{
    // The enum value is the index, so kSectionNames must keep the order of SettingsRailSection.
    // setSection() relies on the same order for the way back.
    return QLatin1String(kSectionNames[int(m_section.value())]);
}

QString SettingsScreenModel::selectedId() const
{
    return m_selection.value().value_or(QString());
}

// Differs from a non-empty selectedId(): the selection is a bare id and can name a workspace that
// the working copy does not hold, in which case this is false.
bool SettingsScreenModel::hasSelection() const
{
    return selectedWorkspaceOrNull(m_form.working(), m_selection.value()).has_value();
}

QVariantList SettingsScreenModel::railRows() const
{
    QVariantList rows;
    const AppConfig &working = m_form.working();
    // The selection is kept while another section is open, but no row is then marked selected.
    // That makes the rows depend on the section too, hence railChanged on a section change.
    const bool workspaceSection = m_section.value() == SettingsRailSection::workspace;
    int number = 0;
    for (const Workspace &w : railOrder(working)) {
        const bool active = working.activeWorkspaceId() == w.id();
        const QString label = railLabel(w.name());
        rows.append(QVariantMap { { QStringLiteral("id"), w.id() }, { QStringLiteral("number"), ++number },
            { QStringLiteral("label"), label }, { QStringLiteral("active"), active },
            { QStringLiteral("selected"), workspaceSection && m_selection.value() == w.id() },
            { QStringLiteral("accessibleName"),
                QStringLiteral("Workspace: %1 (%2)").arg(label, active ? QStringLiteral("active") : QStringLiteral("inactive")) } });
    }
    return rows;
}

void SettingsScreenModel::setSection(const QString &name)
{
    // An unknown name matches nothing and leaves the section as it is. "shortcuts" matches at i =
    // 3 and sets SettingsRailSection(3).
    for (int i = 0; i < int(std::size(kSectionNames)); ++i)
        if (name == QLatin1String(kSectionNames[i]))
            m_section.set(SettingsRailSection(i));
}

void SettingsScreenModel::selectWorkspace(const QString &id)
{
    m_section.set(SettingsRailSection::workspace);
    m_selection.set(id);
}

void SettingsScreenModel::activate(const QString &id)
{
    launchGuarded(handleActivate(id));
}

void SettingsScreenModel::addWorkspace()
{
    launchGuarded(handleAdd());
}

void SettingsScreenModel::deleteSelected()
{
    launchGuarded(handleDelete());
}

void SettingsScreenModel::save()
{
    launchGuarded(handleSave());
}

void SettingsScreenModel::cancel()
{
    launchGuarded(handleCancel());
}

void SettingsScreenModel::answerUnsavedChanges(bool discard)
{
    Q_EMIT unsavedChangesAnswered(discard);
}

bool SettingsScreenModel::recording() const
{
    return m_scope.get<RecordingStateNotifier>().value() == RecState::recording;
}

void SettingsScreenModel::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

// Returns at once when the form is clean, so the caller goes on without a question. Otherwise it
// waits for answerUnsavedChanges(); false means the caller must stop and the edits stay in the
// form.
QCoro::Task<bool> SettingsScreenModel::resolveUnsavedChanges()
{
    if (!m_form.isDirty())
        co_return true;
    QPointer<SettingsScreenModel> self(this);
    // The wait is set up before the question is emitted; a view that answers from within the
    // signal would otherwise be missed.
    auto answer = qCoro(this, &SettingsScreenModel::unsavedChangesAnswered);
    Q_EMIT unsavedChangesAsked();
    const bool discard = co_await std::move(answer);
    if (!self || !discard)
        co_return false;
    m_form.discard();
    co_return true;
}

QCoro::Task<> SettingsScreenModel::handleSave()
{
    // A second Ctrl+S during a running save ends here. handleCancel() has the same test, so the
    // screen does not close under a save.
    if (m_saving)
        co_return;
    QPointer<SettingsScreenModel> self(this);
    setSaving(true);
    NoticeQueue &notices = m_scope.get<NoticeQueue>();
    std::exception_ptr failure;
    try {
        QCoro::Task<> saving = m_form.save();
        co_await std::move(saving);
    } catch (...) {
        // Keeps the exception alive beyond the handler, so the failure is dealt with below like an
        // ordinary result.
        failure = std::current_exception();
    }
    if (failure) {
        const QString message = userMessageOf(failure);
        if (!self)
            co_return;
        // The flag has to be cleared on failure as well as on success, or Save and Cancel would
        // stay blocked. The screen stays open, so the user can correct the form and try again.
        setSaving(false);
        notices.showErrorSnackBar(message);
        co_return;
    }
    if (!self)
        co_return;
    setSaving(false);
    notices.showSnackBar(QStringLiteral("Settings saved"));
    Q_EMIT closeRequested();
}

QCoro::Task<> SettingsScreenModel::handleCancel()
{
    if (m_saving)
        co_return;
    QPointer<SettingsScreenModel> self(this);
    QCoro::Task<bool> resolving = resolveUnsavedChanges();
    const bool resolved = co_await std::move(resolving);
    if (!self || !resolved)
        co_return;
    Q_EMIT closeRequested();
}

// The id is taken by value because the coroutine still uses it after its waits, when a caller's
// string may be gone.
QCoro::Task<> SettingsScreenModel::handleActivate(QString id)
{
    if (m_form.working().activeWorkspaceId() == id)
        co_return;
    // Fetched before the first wait: the closing notices are shown even if the model has gone
    // during the switch, when m_scope could no longer be read.
    NoticeQueue &notices = m_scope.get<NoticeQueue>();
    // Tested before the question, so nobody is asked to discard edits for a switch that is refused
    // anyway.
    if (recording()) {
        notices.showErrorSnackBar(
            QStringLiteral("Stop recording first — switching workspaces is blocked during recording."));
        co_return;
    }
    QPointer<SettingsScreenModel> self(this);
    QCoro::Task<bool> resolving = resolveUnsavedChanges();
    const bool resolved = co_await std::move(resolving);
    if (!resolved || !self)
        co_return;
    // Read after the discard, so the notice carries the saved name: with an unsaved rename from
    // "A" to "B" it says "Switched to 'A'".
    const std::optional<Workspace> target = selectedWorkspaceOrNull(m_form.working(), id);
    const QString name = target ? target->name() : QString();
    bool failed = false;
    try {
        QCoro::Task<> switching = m_scope.get<AppConfigNotifier>().setActiveWorkspace(id);
        co_await std::move(switching);
    } catch (...) {
        failed = true;
    }
    if (failed)
        notices.showErrorSnackBar(QStringLiteral("Could not switch workspace."));
    else
        notices.showSnackBar(QStringLiteral("Switched to '%1'").arg(name));
}

QCoro::Task<> SettingsScreenModel::handleAdd()
{
    if (recording()) {
        m_scope.get<NoticeQueue>().showErrorSnackBar(
            QStringLiteral("Stop recording first — adding workspaces is blocked during recording."));
        co_return;
    }
    QPointer<SettingsScreenModel> self(this);
    QCoro::Task<bool> resolving = resolveUnsavedChanges();
    const bool resolved = co_await std::move(resolving);
    if (!resolved || !self)
        co_return;
    // Only asks the view to open its dialog; no workspace is created here.
    Q_EMIT addWorkspaceDialogRequested();
}

QCoro::Task<> SettingsScreenModel::handleDelete()
{
    // The choice is fixed before the question. What follows goes by this id, even if the rail
    // selection moves during the wait.
    const std::optional<Workspace> selected = selectedWorkspaceOrNull(m_form.working(), m_selection.value());
    if (!selected)
        co_return;
    QPointer<SettingsScreenModel> self(this);
    QCoro::Task<bool> resolving = resolveUnsavedChanges();
    const bool resolved = co_await std::move(resolving);
    if (!resolved || !self)
        co_return;
    // The saved workspace is the one deleted; the discarded working copy now equals it.
    const std::optional<Workspace> saved = selectedWorkspaceOrNull(m_form.working(), selected->id());
    if (!saved)
        co_return;
    QCoro::Task<bool> deleting = m_scope.get<WorkspaceDeleter>().confirmAndDelete(QPointer<QObject>(this), *saved);
    const bool deleted = co_await std::move(deleting);
    // Clears the selection only if it still names the deleted workspace, so a newer choice
    // survives. Once empty, the selection takes the active workspace at the next configuration
    // change.
    if (deleted && self && m_selection.value() == saved->id())
        m_selection.set(std::nullopt);
}

} // namespace orvanta::app::settings
