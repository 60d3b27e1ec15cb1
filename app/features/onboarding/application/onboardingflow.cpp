// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/application/onboardingflow.h"

#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/navigation/rootnavigator.h"
#include "core/navigation/shellpages.h"
#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "features/onboarding/application/onboardingcompletion.h"
#include "features/onboarding/application/onboardingnotifier.h"
#include "features/onboarding/domain/completionrules.h"
#include "features/onboarding/domain/onboardingpresets.h"
#include "features/onboarding/domain/onboardingtexts.h"
#include "features/onboarding/domain/permissionrow.h"
#include "features/permissions/data/permissionschannel.h"
#include "features/workspace/data/bookmarkchannel.h"

#include <QHash>

namespace orvanta::app {

namespace {

// Stands between the onboarding screens and the application: it turns the draft held by
// OnboardingNotifier into maps and strings for display, and user actions into draft updates. The
// draft is not stored here; the summary and permission getters read it afresh from the notifier,
// whose stateChanged signal is passed on as draftChanged. Actions that wait on the platform run as
// coroutines through launchGuarded(), and their results come back through updateDraft(). The final
// step is left to OnboardingCompletion, whose signals are forwarded too.
const TaggedLogger &pickLog()
{
    static const TaggedLogger logger(QStringLiteral("FirstWorkspaceStep"), lcOnboarding());
    return logger;
}

// Speech recognition leaves the switch and is answered by the last return, so every path returns a
// value. With no default label, the compiler can still warn when a new kind is not listed.
PermissionGrant grantOf(const OnboardingDraft &d, PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::screenRecording:
        return d.screenRecordingGrant();
    case PermissionKind::microphone:
        return d.microphoneGrant();
    case PermissionKind::speechRecognition:
        break;
    }
    return d.speechRecognitionGrant();
}

} // namespace

OnboardingFlow::OnboardingFlow(AppScope &scope)
    : OnboardingFlow(scope.get<OnboardingNotifier>(), scope.get<PermissionsChannel>(), scope.get<BookmarkChannel>(),
        scope.get<NoticeQueue>(), scope.get<OnboardingCompletion>())
{
    // The delegated constructor receives no navigator, so this is set only here and
    // startOnboarding() tests it before use.
    m_navigator = &scope.get<RootNavigator>();
}

OnboardingFlow::OnboardingFlow(OnboardingNotifier &onboarding, PermissionsChannel &permissions,
    BookmarkChannel &bookmarks, NoticeQueue &notices, OnboardingCompletion &completion)
    : m_onboarding(onboarding)
    , m_permissions(permissions)
    , m_bookmarks(bookmarks)
    , m_notices(notices)
    , m_completion(completion)
{
    // One signal covers the whole draft: any change to it invalidates the permission rows and the
    // summary together.
    connect(&m_onboarding, &OnboardingNotifier::stateChanged, this, &OnboardingFlow::draftChanged);
    connect(&m_completion, &OnboardingCompletion::runningChanged, this, &OnboardingFlow::completingChanged);
    connect(&m_completion, &OnboardingCompletion::finished, this, &OnboardingFlow::closeRequested);
}

QVariantMap OnboardingFlow::texts() const
{
    return onboardingTexts();
}

QVariantList OnboardingFlow::themeCards() const
{
    QVariantList cards;
    for (const PresetDef &p : onboardingPresets())
        cards.append(QVariantMap { { QStringLiteral("key"), p.key }, { QStringLiteral("label"), p.label },
            { QStringLiteral("tagline"), p.tagline } });
    return cards;
}

QVariantList OnboardingFlow::permissionRows() const
{
    QVariantList rows;
    const OnboardingDraft &d = m_onboarding.state().draft;
    // The app:: prefix selects the free function with the row definitions, since the bare name
    // would mean this member. The order of the rows matters: a row's position is the index that
    // requestPermission(), skipPermission() and openPermissionSettings() expect back.
    for (const PermissionRowDef &row : app::permissionRows()) {
        const PermissionGrant g = grantOf(d, row.kind);
        // Buttons and chip are worked out from the grant and the optional flag on each call, so
        // they cannot drift from the draft.
        const PermissionRowControls c = permissionRowControls(g, row.optional);
        rows.append(QVariantMap {
            { QStringLiteral("title"), row.title },
            { QStringLiteral("text"), row.text },
            { QStringLiteral("badge"), row.badge },
            { QStringLiteral("optional"), row.optional },
            { QStringLiteral("grant"), grantName(g) },
            { QStringLiteral("primaryButton"), c.primaryButton },
            { QStringLiteral("skipButton"), c.skipButton },
            { QStringLiteral("openSettingsButton"), c.openSettingsButton },
            { QStringLiteral("retryButton"), c.retryButton },
            { QStringLiteral("chipLabel"), c.chipLabel },
            { QStringLiteral("chipIcon"), c.chipIcon },
            { QStringLiteral("chipColorRole"), c.chipColorRole },
            { QStringLiteral("chipBackgroundRole"), c.chipBackgroundRole },
        });
    }
    return rows;
}

QString OnboardingFlow::summaryWorkspace() const
{
    return m_onboarding.state().draft.workspaceName().value_or(onboardingText("summaryNoWorkspace"));
}

QString OnboardingFlow::summaryFolder() const
{
    return m_onboarding.storageFolderPath();
}

QString OnboardingFlow::summaryTheme() const
{
    // Uses the same key that OnboardingCompletion passes when it creates the workspace, so the
    // summary names the theme that will be applied.
    return onboardingPresetLabel(m_onboarding.state().draft.presetKeyOrDefault());
}

QVariantList OnboardingFlow::summaryPermissions() const
{
    QVariantList parts;
    for (const PermissionSummaryPart &p : permissionSummary(m_onboarding.state().draft))
        parts.append(QVariantMap { { QStringLiteral("mark"), p.mark }, { QStringLiteral("colorRole"), p.colorRole },
            { QStringLiteral("label"), p.label } });
    return parts;
}

bool OnboardingFlow::summaryHasPresenter() const
{
    // summaryPresenterName() returns a substitute text when no name is set, so the name alone
    // cannot tell whether there is a presenter; this can.
    return m_onboarding.state().draft.presenterDisplayName().has_value();
}

QString OnboardingFlow::summaryPresenterName() const
{
    return m_onboarding.state().draft.presenterDisplayName().value_or(onboardingText("summaryAnonymous"));
}

QString OnboardingFlow::summaryPresenterTitle() const
{
    return m_onboarding.state().draft.presenterTitle().value_or(QString());
}

bool OnboardingFlow::completing() const
{
    return m_completion.running();
}

void OnboardingFlow::pickFolder()
{
    // Returns without waiting for the picker; the result shows up later as a draft change.
    launchGuarded(pickFolderTask());
}

QCoro::Task<> OnboardingFlow::pickFolderTask()
{
    try {
        QCoro::Task<std::optional<SecurityScopedBookmark>> picking = m_bookmarks.createBookmarkFromPicker();
        const auto picked = co_await std::move(picking);
        if (!picked)
            co_return; // cancelled: nothing changes
        // Changes the draft as it stands once the picker has closed, not a copy from before, so
        // edits made meanwhile are kept.
        m_onboarding.updateDraft(
            [&](const OnboardingDraft &d) { return d.copyWith({ .storageFolderBookmark = [&] { return picked; } }); });
    } catch (const BookmarkError &e) {
        m_notices.showErrorSnackBar(e.userMessage());
    } catch (...) {
        // The details go to the log while the user gets a general text. With this branch no
        // failure of the pick itself leaves the coroutine.
        pickLog().e(QStringLiteral("Unexpected folder pick error"), LoggedError::from(std::current_exception()));
        m_notices.showErrorSnackBar(onboardingText("folderPickerFailed"), 4000);
    }
}

void OnboardingFlow::requestPermission(int row)
{
    // Ignores an index outside the table: with three rows, 0 to 2 pass and -1 or 3 do nothing.
    if (row < 0 || row >= app::permissionRows().size())
        return;
    launchGuarded(requestTask(app::permissionRows()[row].kind));
}

QCoro::Task<> OnboardingFlow::requestTask(PermissionKind kind)
{
    QCoro::Task<PermissionGrant> asking = kind == PermissionKind::screenRecording
        ? m_permissions.requestScreenRecording()
        : kind == PermissionKind::microphone ? m_permissions.requestMicrophone()
                                             : m_permissions.requestSpeechRecognition();
    // Stays denied when the request throws a PermissionError, so setGrant() below records a
    // refusal. Any other exception leaves the coroutine before that and the draft keeps its old
    // grant.
    PermissionGrant grant = PermissionGrant::denied;
    try {
        grant = co_await std::move(asking);
    } catch (const PermissionError &e) {
        // A failed request never stops the flow: it counts as refused.
        m_notices.showErrorSnackBar(e.userMessage());
    }
    setGrant(kind, grant);
}

void OnboardingFlow::skipPermission(int row)
{
    // Rows not marked optional are refused here too, so a required permission cannot be recorded
    // as skipped whatever the screen shows.
    if (row < 0 || row >= app::permissionRows().size() || !app::permissionRows()[row].optional)
        return;
    setGrant(app::permissionRows()[row].kind, PermissionGrant::skipped);
}

void OnboardingFlow::openPermissionSettings(int row)
{
    if (row < 0 || row >= app::permissionRows().size())
        return;
    const QString pane = settingsPaneName(app::permissionRows()[row].kind);
    // The channel and pane are parameters, not captures: a coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object, a temporary that is gone after this
    // statement. The channel is still a reference and must outlive the call.
    launchGuarded([](PermissionsChannel &channel, QString pane) -> QCoro::Task<> {
        try {
            QCoro::Task<> opening = channel.openSettingsPane(pane);
            co_await std::move(opening);
        } catch (...) {
            // Opening settings is a courtesy; nothing depends on it.
        }
    }(m_permissions, pane));
}

void OnboardingFlow::startOnboarding()
{
    if (m_navigator)
        m_navigator->push(ShellPages::onboardingScreen());
}

void OnboardingFlow::startRecording()
{
    // Repeated presses are harmless, as run() returns at once while a completion is under way. An
    // unexpected error that run() rethrows ends up in launchGuarded().
    launchGuarded(m_completion.run());
}

QString OnboardingFlow::glyph(const QString &name)
{
    // Built on the first call and reused. The values are single UTF-16 units, so one QChar holds
    // each; a code point above 0xFFFF would need a surrogate pair and would not fit this table.
    static const QHash<QString, char16_t> points {
        { QStringLiteral("check"), 0xe5ca },
        { QStringLiteral("cancel"), 0xe5c9 },
        { QStringLiteral("block"), 0xe14b },
        { QStringLiteral("skip_next"), 0xe044 },
        { QStringLiteral("play_arrow"), 0xe037 },
        { QStringLiteral("work"), 0xe8f9 },
        { QStringLiteral("folder"), 0xe2c7 },
        { QStringLiteral("check_circle"), 0xe86c },
    };
    const auto it = points.find(name);
    // An unknown name gives an empty string, so a missing entry shows as no icon.
    return it == points.end() ? QString() : QString(QChar(*it));
}

void OnboardingFlow::setGrant(PermissionKind kind, PermissionGrant grant)
{
    // Shared by requestTask() and skipPermission(). Exactly one grant is replaced per call, and
    // the resulting stateChanged refreshes the rows.
    m_onboarding.updateDraft([&](const OnboardingDraft &d) {
        // copyWith() takes a grant as a function that returns the value, hence the small wrapper.
        const auto value = [grant] { return grant; };
        switch (kind) {
        case PermissionKind::screenRecording:
            return d.copyWith({ .screenRecordingGrant = value });
        case PermissionKind::microphone:
            return d.copyWith({ .microphoneGrant = value });
        case PermissionKind::speechRecognition:
            // Speech recognition is handled by the return after the switch, the same layout as in
            // grantOf(); a new kind needs a case in both.
            break;
        }
        return d.copyWith({ .speechRecognitionGrant = value });
    });
}

} // namespace orvanta::app
