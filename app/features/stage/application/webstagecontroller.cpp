// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/application/webstagecontroller.h"

#include "core/errors/errorhandlers.h"
#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "features/outline/application/webviewtocentries.h"
#include "features/slots/application/slotcounter.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotsourceaccess.h"
#include "features/stage/data/webcontentchannel.h"
#include "features/stage/domain/webpolicy.h"
#include "features/stage/domain/webstagescripts.h"
#include "features/stageview/application/stagestate.h"
#include "features/stageview/application/tocviewstate.h"

#include <orvanta/channel/platformexception.h>

#include <QJsonDocument>
#include <QPointer>

namespace orvanta::app::stage {

// Drives a web page's stage by asking the view to run scripts and by handling what it reports
// back. start() connects the shared providers and asks the host to guard the page; accessReady()
// turns true only after the host has answered and a bookmarked source, if any, is open. Each
// finished load then starts a chain through scriptResult(): headings fill the outline, positions
// fill the shared offsets, and the first positions result restores the saved scroll offset. Host
// calls are coroutines that can outlive the stage or the page they were started for.
WebStageController::WebStageController(QObject *parent)
    : QObject(parent)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(100);
    connect(&m_debounce, &QTimer::timeout, this, &WebStageController::publishScroll);
}

// Delegates to the plain constructor, which sets up the debounce timer, and fills in the slot
// before start() reads it.
WebStageController::WebStageController(AppScope &scope, QString slotId, bool urlSlot, QObject *parent)
    : WebStageController(parent)
{
    m_scope = &scope;
    m_slotId = std::move(slotId);
    m_urlSlot = urlSlot;
    start();
}

WebStageController::~WebStageController()
{
    // Gives back the guard of the page on show, if the host has granted one.
    endPage();
}

void WebStageController::setPageUrl(const QUrl &url)
{
    if (m_pageUrl == url)
        return;
    m_pageUrl = url;
    Q_EMIT pageUrlChanged();
    // Before the start the address is only stored, and start() guards it. A URL slot needs no new
    // guard for a new address, as its guard is requested with an empty folder.
    if (m_started && !m_urlSlot)
        guardPage();
}

void WebStageController::endPage()
{
    if (m_page && m_webContent) {
        QCoro::Task<> end = m_webContent->endPage(*m_page);
        launchGuarded(std::move(end));
    }
    // Forgetting the id keeps a second call from ending the same page twice.
    m_page.reset();
}

void WebStageController::guardPage()
{
    // The old guard is dropped and readiness withdrawn before a new guard is requested, so
    // accessReady() stays false until the host answers for the new page.
    endPage();
    m_pageReady = false;
    m_pageError.clear();
    const std::optional<Slot> slot = m_urlSlot ? std::nullopt : m_scope->get<SlotsProvider>().find(m_slotId);
    // Only a local file in a local slot gets a folder, worked out from its path and, when there is
    // a bookmark, the path that bookmark resolved to. For a local slot an empty folder means no
    // guard is requested below, and the page does not become ready.
    m_grantFolder = m_urlSlot || !m_pageUrl.isLocalFile()
        ? QString()
        : webGrantFolder(m_pageUrl.toLocalFile(),
              slot && slot->sourceBookmark() ? slot->sourceBookmark()->resolvedPath() : QString());
    Q_EMIT accessChanged();
    // Nothing loads before the host's guard stands in front of the page.
    if (m_urlSlot || !m_grantFolder.isEmpty())
        launchGuarded(beginPage(m_grantFolder, ++m_pageGeneration));
}

void WebStageController::setSlotId(const QString &id)
{
    if (m_slotId == id)
        return;
    Q_ASSERT_X(!m_started, "WebStageController", "a stage belongs to one slot");
    m_slotId = id;
    Q_EMIT slotIdChanged();
}

void WebStageController::setUrlSlot(bool url)
{
    if (m_urlSlot == url)
        return;
    m_urlSlot = url;
    Q_EMIT urlSlotChanged();
}

void WebStageController::componentComplete()
{
    m_scope = AppScope::current();
    if (m_scope)
        start();
}

QString WebStageController::errorDomainName(int errorDomain)
{
    // The web view's ErrorDomain values, in their declared order.
    static const char *const names[] = { "NoErrorDomain", "InternalErrorDomain", "ConnectionErrorDomain",
        "CertificateErrorDomain", "HttpErrorDomain", "FtpErrorDomain", "DnsErrorDomain" };
    // The value is an index into the table: 2 gives "ConnectionErrorDomain", while -1 or 7 gives
    // "UnknownErrorDomain".
    if (errorDomain >= 0 && errorDomain < int(std::size(names)))
        return QString::fromLatin1(names[errorDomain]);
    return QStringLiteral("UnknownErrorDomain");
}

bool WebStageController::accessReady() const
{
    // Without a bookmark m_access is null and the host's guard alone decides.
    return m_pageReady && (!m_access || m_access->value().hasData());
}

bool WebStageController::accessLoading() const
{
    return (m_started && !m_pageReady && m_pageError.isEmpty()) || (m_access && m_access->value().isLoading());
}

QString WebStageController::accessErrorText() const
{
    const auto *failure = m_access ? m_access->value().failure() : nullptr;
    // A failure to open the bookmarked source takes precedence over an error from the host's
    // guard.
    const QString reason = failure ? failure->text : m_pageError;
    return reason.isEmpty() ? QString() : QStringLiteral("Failed to access slot source: ") + reason;
}

void WebStageController::start()
{
    m_started = true;
    // A bookmarked local page loads once its source is open, and keeps it open while shown.
    const std::optional<Slot> slot = m_urlSlot ? std::nullopt : m_scope->get<SlotsProvider>().find(m_slotId);
    if (slot && slot->sourceBookmark()) {
        // The stage holds this shared pointer as a member, so the access provider lives at least
        // as long as the stage does.
        m_access = m_scope->get<SlotSourceAccessFamily>().acquire(m_slotId);
        connect(m_access.get(), &SlotSourceAccessProvider::changed, this, &WebStageController::accessChanged);
        Q_EMIT accessChanged();
    }
    // Must be set before guardPage(), because beginPage() dereferences it without a check.
    m_webContent = &m_scope->get<WebContentChannel>();
    guardPage();
    m_preserved = m_scope->get<stageview::PreservedSlotScrollOffsetProvider>().offsetFor(m_slotId);
    auto &reloadState = m_scope->get<stageview::UrlSlotReloadStateProvider>();
    // A reload asked for while this slot was off stage had nobody to finish it.
    if (m_urlSlot && reloadState.stateFor(m_slotId).status == stageview::UrlReloadStatus::Loading)
        reloadState.markIdle(m_slotId);

    connect(&m_scope->get<stageview::UrlSlotReloadRequestProvider>(), &SlotCounter::bumped, this,
        [this](const QString &id) {
            if (!m_urlSlot || id != m_slotId)
                return;
            // Remembered so that loadFinished() or loadFailed() can settle the shared reload
            // state. Hot reloads of local pages, below, set no such flag and leave that state
            // alone.
            m_reloadPending = true;
            Q_EMIT reloadRequested();
        });
    connect(&m_scope->get<HotReloadSignalProvider>(), &SlotCounter::bumped, this, [this](const QString &id) {
        if (!m_urlSlot && id == m_slotId)
            Q_EMIT reloadRequested();
    });
    connect(&m_scope->get<stageview::TocJumpRequestNotifier>(), &stageview::TocJumpRequestNotifier::changed, this,
        &WebStageController::onJumpRequest);

    // Common start, after the first frame: this stage owns the shared stage values now.
    QTimer::singleShot(0, this, [this] {
        m_scope->get<stageview::StageScrollOffsetProvider>().reset();
        m_scope->get<stageview::StageHeadingOffsetsProvider>().clear();
    });
}

QCoro::Task<> WebStageController::beginPage(QString folder, quint64 generation)
{
    // The stage can be destroyed while the host answers, so members may be touched after the wait
    // only once self is checked. The channel is kept in a local reference for the same reason: it
    // is still needed when the stage is gone.
    QPointer<WebStageController> self(this);
    WebContentChannel &channel = *m_webContent;
    try {
        QCoro::Task<qint64> begin = channel.beginPage(folder, protectedAppFolders());
        const qint64 page = co_await std::move(begin);
        // The id just received is known only here, so it is ended on the spot. If request 1 is
        // still open when a new address starts request 2, the answer to 1 ends its own page and
        // leaves m_page to request 2.
        if (!self || generation != m_pageGeneration) {
            // The stage went, or shows another page, while the host answered.
            QCoro::Task<> end = channel.endPage(page);
            co_await std::move(end);
            co_return;
        }
        m_page = page;
        m_pageReady = true;
    } catch (const channel::PlatformException &e) {
        // A late failure of an outdated request must not show as the error of the current page.
        if (!self || generation != m_pageGeneration)
            co_return;
        m_pageError = e.message();
    }
    Q_EMIT accessChanged();
}

bool WebStageController::navigationAllowed(const QUrl &from, const QUrl &url, bool userClick, bool mainFrame)
{
    const NavigationFacts facts { from, url, userClick ? NavigationCause::UserClick : NavigationCause::Other,
        mainFrame, m_urlSlot ? QString() : m_grantFolder };
    // The view follows only on Follow. For OpenInBrowser the address is handed over asynchronously
    // and the view is still told to stay where it is.
    switch (decideNavigation(facts)) {
    case NavigationVerdict::Follow:
        return true;
    case NavigationVerdict::OpenInBrowser:
        launchGuarded(openInBrowser(url));
        return false;
    case NavigationVerdict::Refuse:
        break;
    }
    return false;
}

void WebStageController::newWindowRequested(const QUrl &url, bool userInitiated)
{
    if (opensNewWindowInBrowser(url, userInitiated))
        launchGuarded(openInBrowser(url));
}

bool WebStageController::featureAllowed(int) const
{
    return false;
}

QCoro::Task<> WebStageController::openInBrowser(QUrl url)
{
    if (!m_webContent)
        co_return;
    // Opening may finish after the stage is gone; a failure is then dropped, as the scope is
    // reached through the stage.
    QPointer<WebStageController> self(this);
    try {
        QCoro::Task<> open = m_webContent->openExternal(url);
        co_await std::move(open);
    } catch (const channel::PlatformException &e) {
        if (self && m_scope)
            m_scope->get<NoticeQueue>().showSnackBar(QStringLiteral("Could not open ") + url.toDisplayString() + QStringLiteral(": ") + e.message());
    }
}

void WebStageController::loadFinished()
{
    if (!m_scope)
        return;
    // Only a reload requested through the shared provider is marked idle here; the scripts below
    // run after any finished load.
    if (m_urlSlot && m_reloadPending) {
        m_reloadPending = false;
        m_scope->get<stageview::UrlSlotReloadStateProvider>().markIdle(m_slotId);
    }
    // First step of the chain: the view hands the result to scriptResult() under the same tag,
    // which then asks for the positions.
    Q_EMIT evaluate(kHeadingScript, QStringLiteral("headings"));
    if (m_urlSlot)
        Q_EMIT evaluate(QStringLiteral("document.body ? document.body.innerText : ''"), QStringLiteral("pageText"));
}

void WebStageController::loadFailed(const QString &description, int errorDomain)
{
    // Failures are reported only for a requested reload of a URL slot; other load errors change
    // nothing here.
    if (!m_scope || !m_urlSlot || !m_reloadPending)
        return;
    m_reloadPending = false;
    const QString text = reloadFailureDescription(description, errorDomainName(errorDomain));
    m_scope->get<stageview::UrlSlotReloadStateProvider>().markError(m_slotId, text);
    const QString snackBar = QStringLiteral("Reload failed: ") + text;
    m_scope->get<NoticeQueue>().showSnackBar(snackBar);
    Q_EMIT snackBarRequested(snackBar);
}

void WebStageController::scrollChanged(double y)
{
    m_pendingY = y;
    // The flag is taken when the scroll happens, not when the timer fires. A scroll from before
    // the restore therefore cannot overwrite the saved offset, even if the restore completes
    // within the 100 ms wait.
    m_pendingRestoredFlag = m_restored;
    // Starting a running QTimer restarts it, so only the last position of a burst is published.
    m_debounce.start();
}

void WebStageController::publishScroll()
{
    if (!m_scope)
        return;
    m_scope->get<stageview::StageScrollOffsetProvider>().set(m_pendingY);
    if (m_pendingRestoredFlag)
        m_scope->get<stageview::PreservedSlotScrollOffsetProvider>().setFor(m_slotId, m_pendingY);
}

void WebStageController::scriptResult(const QString &tag, const QVariant &result)
{
    // A script without a usable result leaves the outline, offsets and page text as they were.
    if (!m_scope || !result.isValid() || result.isNull())
        return;
    // Scripts return text; anything else is turned into text first.
    QString text = result.toString();
    // A map, for example, has no string form and yields empty text, so it is written as compact
    // JSON such as {"a":1}. A result that really is an empty string stays empty.
    if (text.isEmpty() && !result.canConvert<QString>())
        text = QString::fromUtf8(QJsonDocument::fromVariant(result).toJson(QJsonDocument::Compact));

    if (tag == QLatin1String("pageText")) {
        // For captions that know the page's words.
        m_scope->get<stageview::SlotPageTextProvider>().setFor(m_slotId, text);
    } else if (tag == QLatin1String("headings")) {
        const auto entries = outline::parseWebviewTocResult(text);
        m_scope->get<outline::WebviewTocEntriesProvider>().set(m_slotId, entries);
        // Without headings there is nothing to measure: offsets left from an earlier page are
        // cleared and the chain ends here.
        if (entries.isEmpty()) {
            m_scope->get<stageview::StageHeadingOffsetsProvider>().clear();
            return;
        }
        Q_EMIT evaluate(kPositionScript, QStringLiteral("positions"));
    } else if (tag == QLatin1String("positions")) {
        m_scope->get<stageview::StageHeadingOffsetsProvider>().setOffsets(parseHeadingPositions(text));
        // Runs for the first positions result only, since the flag is set right after it even when
        // no offset was saved. Later reloads refresh the offsets without moving the page. The
        // restore script has an empty tag, which matches no branch here.
        if (!m_restored && m_preserved && *m_preserved > 0)
            Q_EMIT evaluate(restoreScript(*m_preserved), QString());
        m_restored = true;
    }
}

void WebStageController::onJumpRequest()
{
    auto &jumps = m_scope->get<stageview::TocJumpRequestNotifier>();
    const auto &request = jumps.value();
    if (!request || request->slotId != m_slotId)
        return;
    // The script is built before clear(), because request refers to the value held by the
    // notifier. Unlike the Markdown stage, the request is cleared straight away, with no wait for
    // the scroll to end.
    const QString script = jumpScript(request->entry, m_scope->get<stageview::StageHeadingOffsetsProvider>().value());
    jumps.clear();
    Q_EMIT evaluate(script, QString());
}

} // namespace orvanta::app::stage
