// SPDX-License-Identifier: GPL-3.0-or-later
// The web stage: its scripts and rules, then a real web view on a local file and on a
// local HTTPS server.
#include "core/errors/errorhandlers.h"
#include "core/logging/logsetup.h"
#include "core/state/appscope.h"
#include "features/outline/application/webviewtocentries.h"
#include "features/stage/application/webstagecontroller.h"
#include "features/stage/domain/webpolicy.h"
#include "features/stage/domain/webstagescripts.h"
#include "features/stageview/application/stagestate.h"
#include "features/stageview/application/tocviewstate.h"
#include "support/eventloop.h"
#include "support/fakewebcontent.h"
#include "support/logcapture.h"
#include "web/webcontenthandler.h"

#include <orvanta/channel/messenger.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cctype>

using namespace orvanta::app;
using namespace orvanta::app::stage;
using namespace orvanta::app::stageview;
using orvanta::app::outline::TocEntry;
using orvanta::test::FakeWebContent;
using orvanta::test::waitUntil;

namespace {

/// Stands in for the host's web guard in tests without a web view.
FakeWebContent &withFakeWeb(AppScope &scope)
{
    static auto *messenger = new orvanta::channel::Messenger; // outlives every scope
    // The scope owns the fake, so the reference is valid as long as the scope. Tests call this
    // before they build a controller, which then finds the fake instead of the real channel.
    return scope.override<WebContentChannel>(std::make_unique<FakeWebContent>(messenger->app()));
}

} // namespace

TEST(WebStageScripts, JumpScriptsEscapeApostrophesAndFallBackToOffsets)
{
    // The keys cover both ways of finding a heading: "idx-2" names a heading by its index, and the
    // empty key is what a heading with no id at all looks up.
    const QMap<QString, double> offsets = { { "idx-2", 120 }, { "", 33.5 } };
    // An ordinary id is found as an element in the page, even though the offsets do not hold it.
    // The apostrophe is escaped because the id sits inside a single-quoted script string and would
    // end it early.
    EXPECT_EQ(jumpScript({ 2, "It's", QString("it's here") }, offsets),
        "var el = document.getElementById('it\\'s here');if (el) el.scrollIntoView({behavior: 'smooth', "
        "block: 'start'});");
    EXPECT_EQ(
        jumpScript({ 2, "Third", QString("idx-2") }, offsets), "window.scrollTo({top: 120.0, behavior: 'smooth'});");
    EXPECT_EQ(jumpScript({ 2, "No id", std::nullopt }, offsets), "window.scrollTo({top: 33.5, behavior: 'smooth'});");
    // An "idx-" id missing from the offsets scrolls to the top; it does not fall back to an
    // element lookup.
    EXPECT_EQ(
        jumpScript({ 2, "Unknown", QString("idx-9") }, offsets), "window.scrollTo({top: 0.0, behavior: 'smooth'});");
    // A restore has no smooth behavior, unlike a jump. Whole numbers are written with one decimal,
    // so 800 becomes 800.0.
    EXPECT_EQ(restoreScript(800), "window.scrollTo(0, 800.0);");
    EXPECT_EQ(formatOffset(0.25), "0.25");
    // Entries that do not fit are dropped one by one and the rest kept: 5 is not a string id, "b"
    // has no top, and "x" is not an object. Text that is not JSON gives an empty map.
    EXPECT_EQ(parseHeadingPositions(R"([{"id":"a","top":10},{"id":5,"top":1},{"id":"b"},"x"])"),
        (QMap<QString, double> { { "a", 10 } }));
    EXPECT_TRUE(parseHeadingPositions("nope").isEmpty());
    // With an empty description, the error domain's name stands in, so the user still gets a
    // reason.
    EXPECT_EQ(reloadFailureDescription("", "DnsErrorDomain"), "Network error (DnsErrorDomain)");
}

TEST(WebStageController, ExtractsTheOutlineThenRestoresOnce)
{
    AppScope scope;
    withFakeWeb(scope);
    scope.get<PreservedSlotScrollOffsetProvider>().setFor("s1", 800);
    // The last argument says whether this is a URL slot. With false, no page text is asked for,
    // which keeps the script counts below at two and three.
    WebStageController ctl(scope, "s1", false);
    QSignalSpy evaluated(&ctl, &WebStageController::evaluate);

    // Each step waits for the result of the one before: load, headings, positions, restore.
    // scriptResult() plays the view's answer, and its first argument names the script it belongs
    // to.
    ctl.loadFinished();
    ASSERT_EQ(evaluated.size(), 1);
    EXPECT_EQ(evaluated[0][0].toString(), kHeadingScript);
    ctl.scriptResult("headings", R"([{"level":1,"text":"A","id":"a"},{"level":2,"text":"B","id":null}])");
    EXPECT_EQ(scope.get<outline::WebviewTocEntriesProvider>().entriesFor("s1").size(), 2);
    ASSERT_EQ(evaluated.size(), 2);
    EXPECT_EQ(evaluated[1][0].toString(), kPositionScript);
    // The second heading came with a null id, so its position is reported under its index, as
    // "idx-1".
    ctl.scriptResult("positions", R"([{"id":"a","top":0},{"id":"idx-1","top":900}])");
    EXPECT_EQ(scope.get<StageHeadingOffsetsProvider>().value().value("idx-1"), 900);
    ASSERT_EQ(evaluated.size(), 3);
    EXPECT_EQ(evaluated[2][0].toString(), "window.scrollTo(0, 800.0);");

    // A second load extracts again but does not restore again.
    ctl.loadFinished();
    ctl.scriptResult("headings", R"([{"level":1,"text":"A","id":"a"}])");
    ctl.scriptResult("positions", R"([{"id":"a","top":0}])");
    // Three scripts from the first load plus headings and positions from the second make five; a
    // repeated restore would make six.
    EXPECT_EQ(evaluated.size(), 5);
}

TEST(WebStageController, PageWithoutHeadingsClearsOffsetsAndNeverRestores)
{
    AppScope scope;
    withFakeWeb(scope);
    scope.get<PreservedSlotScrollOffsetProvider>().setFor("s1", 300);
    scope.get<StageHeadingOffsetsProvider>().setOffsets({ { "old", 1 } });
    WebStageController ctl(scope, "s1", true);
    QSignalSpy evaluated(&ctl, &WebStageController::evaluate);
    ctl.loadFinished();
    // An empty outline ends the chain: no position script is sent, so the step that would restore
    // is not reached. The offsets left by an earlier page are cleared all the same.
    ctl.scriptResult("headings", "[]");
    // A URL page is also asked for its text, for the captions.
    ASSERT_EQ(evaluated.size(), 2);
    EXPECT_EQ(evaluated[1][1].toString(), "pageText");
    ctl.scriptResult("pageText", "Launch plan");
    EXPECT_EQ(scope.get<SlotPageTextProvider>().value().value("s1"), "Launch plan");
    EXPECT_TRUE(scope.get<StageHeadingOffsetsProvider>().value().isEmpty());
    // Scroll reports before a restore update the stage offset only.
    ctl.scrollChanged(420);
    // This scope keeps its own scheduler, so the report arrives after a real delay and has to be
    // awaited.
    ASSERT_TRUE(waitUntil([&] { return scope.get<StageScrollOffsetProvider>().value() == 420; }));
    // Still 300: a page that was not restored must not overwrite the place the user left, or the
    // 420 would be kept instead.
    EXPECT_EQ(scope.get<PreservedSlotScrollOffsetProvider>().offsetFor("s1"), 300);
}

TEST(WebStageController, UrlReloadEndsIdleOrErrorAndStuckLoadingIsReset)
{
    AppScope scope;
    withFakeWeb(scope);
    auto &states = scope.get<UrlSlotReloadStateProvider>();
    states.markLoading("u1"); // asked for while the slot was off stage
    // A new controller starts with no reload of its own running, so it sets the leftover Loading
    // state back to Idle; otherwise the slot would show as loading with nothing to end it.
    WebStageController ctl(scope, "u1", true);
    EXPECT_EQ(states.stateFor("u1").status, UrlReloadStatus::Idle);

    QSignalSpy reloads(&ctl, &WebStageController::reloadRequested);
    QSignalSpy snacks(&ctl, &WebStageController::snackBarRequested);
    ctl.loadFailed("boom", 2); // not requested: not reported
    EXPECT_EQ(states.stateFor("u1").status, UrlReloadStatus::Idle);

    // The state is marked first and the request sent second, the order in which the controller can
    // later end the loading.
    states.markLoading("u1");
    scope.get<UrlSlotReloadRequestProvider>().request("u1");
    // A request for another slot is ignored, so the count stays at one.
    scope.get<UrlSlotReloadRequestProvider>().request("other");
    EXPECT_EQ(reloads.size(), 1);
    // An empty text with code 6 takes the fallback wording, which ends up both in the state and in
    // the snack bar.
    ctl.loadFailed("", 6);
    EXPECT_EQ(
        states.stateFor("u1"), (UrlReloadState { UrlReloadStatus::Error, QString("Network error (DnsErrorDomain)") }));
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0][0].toString(), "Reload failed: Network error (DnsErrorDomain)");

    states.markLoading("u1");
    scope.get<UrlSlotReloadRequestProvider>().request("u1");
    // An earlier error does not stick: the next reload that finishes brings the state back to
    // Idle.
    ctl.loadFinished();
    EXPECT_EQ(states.stateFor("u1").status, UrlReloadStatus::Idle);
}

TEST(WebStageController, JumpsOnlyForItsOwnSlot)
{
    AppScope scope;
    withFakeWeb(scope);
    WebStageController ctl(scope, "s1", false);
    QSignalSpy evaluated(&ctl, &WebStageController::evaluate);
    auto &jumps = scope.get<stageview::TocJumpRequestNotifier>();
    jumps.requestJump({ 1, "X", QString("x") }, "s2");
    EXPECT_TRUE(evaluated.isEmpty());
    EXPECT_TRUE(jumps.value().has_value()); // left for its own stage
    // Here the request is cleared as soon as the script is sent. The Markdown stage instead holds
    // it until jumpFinished(), because it follows its own animation.
    jumps.requestJump({ 1, "X", QString("x") }, "s1");
    ASSERT_EQ(evaluated.size(), 1);
    EXPECT_FALSE(jumps.value().has_value());
}

TEST(WebPolicy, ClicksLeavingThePageOpenTheBrowserAndThePagesOwnNavigationsAreFollowed)
{
    using V = NavigationVerdict;
    const QUrl local = QUrl::fromLocalFile("/w/site/report.html");
    const QUrl web("https://example.com/a");
    const auto click = NavigationCause::UserClick;
    const auto other = NavigationCause::Other;
    // The facts are, in order: the current page, the target, the cause, whether the main frame is
    // moving, and the granted folder. Web pages have no folder, so theirs is left empty.
    struct Case {
        const char *what;
        NavigationFacts facts;
        V verdict;
    } cases[] = {
        { "first load", { {}, local, other, true, "/w/site" }, V::Follow },
        { "a page's own script", { local, QUrl("https://elsewhere.org/"), other, true, "/w/site" }, V::Follow },
        { "a frame", { local, QUrl("https://elsewhere.org/"), click, false, "/w/site" }, V::Follow },
        { "a click inside the grant", { local, QUrl::fromLocalFile("/w/site/b/page2.html"), click, true, "/w/site" },
            V::Follow },
        { "a click to an anchor", { local, QUrl("file:///w/site/report.html#s2"), click, true, "/w/site" }, V::Follow },
        { "a click outside the grant", { local, QUrl::fromLocalFile("/w/other/x.html"), click, true, "/w/site" },
            V::Refuse },
        { "a click up and out", { local, QUrl("file:///w/site/../other/x.html"), click, true, "/w/site" }, V::Refuse },
        { "a click to the web from a local page", { local, web, click, true, "/w/site" }, V::OpenInBrowser },
        { "a click on the same site", { web, QUrl("https://example.com/b"), click, true, {} }, V::Follow },
        { "a click to another site", { web, QUrl("https://other.example/"), click, true, {} }, V::OpenInBrowser },
        { "a click to another port", { web, QUrl("https://example.com:8443/"), click, true, {} }, V::OpenInBrowser },
        { "a click to a local file from the web", { web, local, click, true, {} }, V::Refuse },
        { "a click to mail", { web, QUrl("mailto:a@example.com"), click, true, {} }, V::Refuse },
        { "a click to data", { web, QUrl("data:text/html,hi"), click, true, {} }, V::Refuse },
    };
    // The path decides after its dots are resolved: /w/site/../other/x.html begins with the grant
    // as text but means /w/other/x.html, so it is refused. For web pages the port counts as part
    // of the site, so 8443 on the same host goes to the browser.
    for (const Case &c : cases)
        EXPECT_EQ(decideNavigation(c.facts), c.verdict) << c.what;

    // The second argument says whether the user clicked. A click is needed but not enough: file
    // and javascript addresses are turned down even with one.
    EXPECT_TRUE(opensNewWindowInBrowser(web, true));
    EXPECT_FALSE(opensNewWindowInBrowser(web, false)) << "pop-ups without a click";
    EXPECT_FALSE(opensNewWindowInBrowser(local, true));
    EXPECT_FALSE(opensNewWindowInBrowser(QUrl("javascript:alert(1)"), true));

    // The given grant is used when it is a folder that holds the page; in the other cases below
    // the page's own folder is used.
    EXPECT_EQ(webGrantFolder("/w/site/pages/report.html", "/w/site"), "/w/site");
    EXPECT_EQ(webGrantFolder("/w/site/report.html", "/w/site/report.html"), "/w/site") << "a file bookmark";
    EXPECT_EQ(webGrantFolder("/w/site/report.html", "/w/other"), "/w/site") << "a grant that does not hold it";
    EXPECT_EQ(webGrantFolder("/w/site/report.html", ""), "/w/site");
    // "/w/site" is a plain text prefix of "/w/sitex" but not a parent folder, so the comparison
    // has to stop at a path separator.
    EXPECT_EQ(webGrantFolder("/w/sitex/report.html", "/w/site"), "/w/sitex");
}

TEST(WebStageController, ALocalPageWaitsForItsGrantAndGivesItBackWhenItGoes)
{
    AppScope scope;
    FakeWebContent &web = withFakeWeb(scope);
    auto ctl = std::make_unique<WebStageController>(scope, "s1", false);
    EXPECT_FALSE(ctl->accessReady()) << "no page before the host guards it";
    // The grant is asked for here and answered through the event loop, so accessReady() turns true
    // later. What is granted is the folder, so files beside the page can load too.
    ctl->setPageUrl(QUrl::fromLocalFile("/w/site/report.html"));
    ASSERT_TRUE(waitUntil([&] { return ctl->accessReady(); }));
    EXPECT_EQ(web.grants, QStringList { "/w/site" });

    // A click that leaves for the web opens the browser; the page stays where it is.
    EXPECT_FALSE(ctl->navigationAllowed(ctl->pageUrl(), QUrl("https://example.com/more"), true, true));
    ctl->newWindowRequested(QUrl("https://example.com/popup"), false);
    ctl->newWindowRequested(QUrl("https://example.com/asked"), true);
    EXPECT_TRUE(ctl->navigationAllowed(ctl->pageUrl(), QUrl("https://example.com/script"), false, true));
    // Two of the four addresses arrive: "popup" came without a click, and "script" is the page's
    // own navigation, which stays in the view.
    ASSERT_TRUE(waitUntil([&] { return web.opened.size() == 2; }));
    EXPECT_EQ(web.opened, (QList<QUrl> { QUrl("https://example.com/more"), QUrl("https://example.com/asked") }));
    EXPECT_FALSE(ctl->featureAllowed(0));

    // Destroying the controller gives the grant back. That message also travels through the event
    // loop, so it is awaited.
    ctl.reset();
    ASSERT_TRUE(waitUntil([&] { return web.ended.size() == 1; }));
    EXPECT_EQ(web.ended.first(), web.next);
}

namespace {

// Runs the real WebStage.qml in a window, with both ends of one messenger in this process: the
// host handler on one side, the app's channel in the scope on the other. Member order matters:
// messenger and opened come before the handler that uses them, and view comes after scope, so the
// window is destroyed first.
struct WebStageView {
    orvanta::channel::Messenger messenger;
    QList<QUrl> opened; ///< what went to the system browser
    // Takes the place of the system browser: it notes the address and reports success, so no test
    // opens a real one.
    orvanta::host::WebContentHandler host { messenger.host(), [this](const QUrl &u) {
                                               opened.append(u);
                                               return true;
                                           } };
    AppScope scope;
    QQuickView view;
    QQuickItem *stage = nullptr;

    WebStageView(const QString &slotId, bool url, const QUrl &page, bool acceptUntrusted = false)
    {
        scope.override<WebContentChannel>(std::make_unique<WebContentChannel>(messenger.app()));
        // Made current before setSource(), because the QML gets just a slot id and its controller
        // needs a scope to work in.
        AppScope::setCurrent(&scope);
        view.engine()->addImportPath("qrc:/qt/qml");
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1000, 700);
        // Initial properties have to be set before setSource(), which creates the root item; set
        // later, they would miss its creation.
        view.setInitialProperties(
            { { "slotId", slotId }, { "urlSlot", url }, { "acceptUntrustedCertificates", acceptUntrusted } });
        view.setSource(QUrl("qrc:/qt/qml/Orvanta/Stage/features/stage/qml/WebStage.qml"));
        EXPECT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        stage = view.rootObject();
        stage->setProperty("pageUrl", page);
        view.show();
    }
    // This body runs before the members are destroyed, so the static pointer is cleared while the
    // scope still exists.
    ~WebStageView() { AppScope::setCurrent(nullptr); }
};

} // namespace

TEST(WebStageView, LocalPageIsStyledOutlinedAndJumpable)
{
    const QString page = QStringLiteral(ORVANTA_TEST_DATA "/web/page.html");
    WebStageView v("slot_html", false, QUrl::fromLocalFile(page));
    auto &entries = v.scope.get<outline::WebviewTocEntriesProvider>();
    auto &offsets = v.scope.get<StageHeadingOffsetsProvider>();
    // Positions are the last part of the extraction, so once four offsets are there the outline
    // entries are complete as well. The long limit leaves time for the web engine to start.
    ASSERT_TRUE(waitUntil([&] { return offsets.value().size() == 4; }, 30000));
    const auto toc = entries.entriesFor("slot_html");
    ASSERT_EQ(toc.size(), 4);
    EXPECT_EQ(toc[1], (TocEntry { 2, "It's here", QString("it's here") }));
    EXPECT_EQ(toc[2].id, std::nullopt);
    // The third heading has no id, so its offset is stored under its index.
    EXPECT_TRUE(offsets.value().contains("idx-2"));

    // The linked sheet styled the page.
    ASSERT_TRUE(waitUntil([&] { return v.view.grabWindow().pixelColor(5, 650) == QColor(10, 120, 200); }, 10000));

    auto &scroll = v.scope.get<StageScrollOffsetProvider>();
    v.scope.get<stageview::TocJumpRequestNotifier>().requestJump(toc[1], "slot_html");
    // The jump scrolls smoothly and reports arrive with a delay, so the test waits for a value
    // past 1000 and then allows 40 of difference from the measured heading.
    ASSERT_TRUE(waitUntil([&] { return scroll.value() > 1000; }, 10000));
    EXPECT_NEAR(scroll.value(), offsets.value().value("it's here"), 40);
}

namespace {

/// A tiny HTTPS server on loopback with a throwaway self-signed certificate.
class LocalHttpsServer {
public:
    // Builds the certificate, then answers each request with the same body, whatever path was
    // asked for. The socket work runs in the test's own event loop, so pages load while the test
    // waits.
    explicit LocalHttpsServer(QByteArray body)
        : m_body(std::move(body))
    {
        QProcess openssl;
        // Needs the openssl command line tool on the PATH. It writes the key without a password,
        // so the file can be read back below with no prompt.
        openssl.start("openssl",
            { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", m_dir.filePath("key.pem"), "-out",
                m_dir.filePath("cert.pem"), "-subj", "/CN=localhost", "-days", "2" });
        openssl.waitForFinished(30000);
        QFile certFile(m_dir.filePath("cert.pem")), keyFile(m_dir.filePath("key.pem"));
        certFile.open(QIODevice::ReadOnly);
        keyFile.open(QIODevice::ReadOnly);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(certFile.readAll()));
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        m_server.setSslConfiguration(config);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // nextPendingConnection() returns null.
            while (auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection())) {
                // The socket is also the context object, so the handler is disconnected when the
                // socket is destroyed.
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    // A request can arrive in pieces. Nothing is sent until the blank line that
                    // ends the headers, and a plain page request has no body after it.
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    m_request.clear();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    // Pending bytes are still written before the socket closes. Each load
                    // therefore needs a new connection, which is why a reload fails once the
                    // server has stopped listening.
                    socket->disconnectFromHost();
                });
            }
        });
        // With no port given, the system picks a free one, and url() reads it back. Parallel test
        // runs do not collide on a fixed number.
        m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(QStringLiteral("https://localhost:%1/").arg(m_server.serverPort())); }
    bool listening() const { return m_server.isListening(); }
    void close() { m_server.close(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_body;
    QByteArray m_request;
    QSslServer m_server;
};

} // namespace

TEST(WebStageView, UrlSlotReloadsAndReportsAFailedReload)
{
    LocalHttpsServer server("<html><body><h1 id='a'>Alpha</h1><h2>Beta</h2></body></html>");
    ASSERT_TRUE(server.listening());
    // The last argument lets the view accept the self-signed certificate, which it would otherwise
    // reject.
    WebStageView v("slot_url", true, server.url(), true);
    auto &entries = v.scope.get<outline::WebviewTocEntriesProvider>();
    ASSERT_TRUE(waitUntil([&] { return entries.entriesFor("slot_url").size() == 2; }, 30000));

    auto &states = v.scope.get<UrlSlotReloadStateProvider>();
    // Marked as loading before the request; if the state were still Idle, the wait below would
    // succeed before any reload had taken place.
    states.markLoading("slot_url");
    v.scope.get<UrlSlotReloadRequestProvider>().request("slot_url");
    ASSERT_TRUE(waitUntil([&] { return states.stateFor("slot_url").status == UrlReloadStatus::Idle; }, 30000));

    server.close();
    // The root item's type comes from QML and has no C++ class here, so the signal is named by its
    // text signature.
    QSignalSpy snacks(v.stage, SIGNAL(snackBar(QString)));
    states.markLoading("slot_url");
    v.scope.get<UrlSlotReloadRequestProvider>().request("slot_url");
    ASSERT_TRUE(waitUntil([&] { return states.stateFor("slot_url").status == UrlReloadStatus::Error; }, 30000));
    // The wording comes from the web engine, so the test asks just for some text and for the fixed
    // prefix of the snack bar.
    EXPECT_FALSE(states.stateFor("slot_url").description.value_or("").isEmpty());
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_TRUE(snacks[0][0].toString().startsWith("Reload failed: "));
}

TEST(WebStageView, APageGetsNoPermissionAndItsOutboundClicksGoToTheBrowser)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("report.html");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The page asks for location and notifications and writes both answers to its title as JSON
    // once the second has come in. The title can be read from outside, so no script has to be run
    // in the page. The link is a block 400 pixels high, an easy target for the click.
    f.write(R"(<html><body style="margin:0"><h1>Report</h1>
<a id="out" href="https://example.com/elsewhere" style="display:block;height:400px">Elsewhere</a>
<script>
var results = {};
function done(name, value) { results[name] = value; if (Object.keys(results).length === 2) document.title = JSON.stringify(results); }
navigator.geolocation.getCurrentPosition(function () { done('location', 'granted'); }, function (e) { done('location', 'denied ' + e.code); });
Notification.requestPermission().then(function (p) { done('notifications', p); });
</script></body></html>)");
    f.close();
    WebStageView v("slot_html", false, QUrl::fromLocalFile(page));
    auto *web = v.stage->findChild<QQuickItem *>("webStageView");
    ASSERT_NE(web, nullptr);
    // The first character "{" marks the finished JSON; until then the title is something else. A
    // request left unanswered would run into the time limit.
    ASSERT_TRUE(waitUntil([&] { return web->property("title").toString().startsWith('{'); }, 30000))
        << "every permission request was answered";
    const QString title = web->property("title").toString();
    // Code 1 is the geolocation API's "permission denied", as opposed to a position that is
    // unavailable or timed out.
    EXPECT_TRUE(title.contains("\"location\":\"denied 1\"")) << title.toStdString();
    EXPECT_TRUE(title.contains("\"notifications\":\"denied\"")) << title.toStdString();

    // With no body margin, a point 200 pixels down lies below the heading and inside the tall
    // link.
    QTest::mouseClick(&v.view, Qt::LeftButton, {}, QPoint(200, 200));
    ASSERT_TRUE(waitUntil([&] { return !v.opened.isEmpty(); }, 10000));
    EXPECT_EQ(v.opened, QList<QUrl> { QUrl("https://example.com/elsewhere") });
    // Lets events already queued run first, so that a navigation wrongly started by the click has
    // a chance to show in the address.
    orvanta::test::drainEvents();
    EXPECT_EQ(web->property("url").toUrl(), QUrl::fromLocalFile(page)) << "the stage keeps its page";
}

namespace {

QByteArray fileText(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a caller that polls the log just counts
    // nothing and tries again.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Console errors of the flood page written to the log, and those counted as suppressed.
std::pair<int, int> floodRecords(const QByteArray &text)
{
    int written = 0;
    int suppressed = 0;
    for (const QByteArray &line : text.split('\n')) {
        if (line.contains("[orvanta.web.console] console.error"))
            ++written;
        // The count is the word right before this phrase: a line ending in "4980 console messages
        // suppressed" adds 4980. Several such lines are summed, one for each window that held
        // messages back.
        const qsizetype at = line.indexOf(" console messages suppressed");
        if (at > 0)
            suppressed += line.left(at).split(' ').last().toInt();
    }
    return { written, suppressed };
}

} // namespace

TEST(WebStageView, AConsoleFloodAddsLittleToTheLogAndNoErrorRecords)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("logs");
    // Kept so that the default logger can be put back at the end; otherwise later tests would go
    // on writing to this folder.
    auto previous = spdlog::default_logger();
    const QString log = setupLogging(folder);
    ASSERT_FALSE(log.isEmpty());
    // The size is taken before the page loads, so the limit below measures the flood and not the
    // start-up lines.
    const qint64 before = QFileInfo(log).size();

    const QString page = dir.filePath("flood.html");
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each message is about 110 bytes, so all 5,000 would add some 550 KB without a limit, far
        // over the 100 KB allowed below. The title changes after the loop and so shows that every
        // message was sent.
        f.write("<html><head><title>flood</title></head><body><h1>Flood</h1><script>\n"
                "for (let i = 0; i < 5000; i++) console.error('flood ' + i + ' ' + 'x'.repeat(100));\n"
                "document.title = 'done';\n"
                "</script></body></html>\n");
    }
    {
        WebStageView v("slot_flood", false, QUrl::fromLocalFile(page));
        QObject *web = v.stage->property("webView").value<QObject *>();
        ASSERT_TRUE(web);
        ASSERT_TRUE(waitUntil([&] { return web->property("title").toString() == "done"; }, 30000));
        // A page's window ends 10 s after its first message; then one line counts the rest.
        const bool accounted = waitUntil(
            [&] {
                const auto [written, suppressed] = floodRecords(fileText(log));
                return written + suppressed >= 5000;
            },
            45000);
        EXPECT_TRUE(accounted);
    }
    // The view is gone by now. Passing null gives Qt its default message handler back before the
    // old logger returns.
    qInstallMessageHandler(nullptr);
    spdlog::set_default_logger(previous);

    const QByteArray text = fileText(log);
    const qint64 added = QFileInfo(log).size() - before;
    EXPECT_LT(added, 100 * 1024) << "5,000 console errors added " << added << " bytes";
    for (const QByteArray &line : text.split('\n')) {
        // Records start with their date; other lines continue the one before.
        if (line.size() < 5 || !std::isdigit(static_cast<unsigned char>(line[0])) || line[4] != '-')
            continue;
        // Split at spaces, the third field is the level. The check on the size protects the reads
        // of fields[2] below.
        const QList<QByteArray> fields = line.split(' ');
        ASSERT_GE(fields.size(), 4) << line.toStdString();
        EXPECT_NE(fields[2], "error") << line.toStdString();
        EXPECT_FALSE(line.contains("UnknownError")) << line.toStdString();
        if (line.contains("[orvanta.web.console]")) {
            EXPECT_EQ(fields[2], "debug") << line.toStdString();
        }
    }
    const auto [written, suppressed] = floodRecords(text);
    // At least one full window of 20 has to be written; 60 leaves room for a flood that spreads
    // over three windows.
    EXPECT_GE(written, 20);
    EXPECT_LE(written, 60) << "twenty per 10 s";
    EXPECT_EQ(written + suppressed, 5000) << "every message was either written or counted";
}

TEST(WebStageView, AViewWithItsOwnConsoleHandlerPassesMessagesToTheSameLimit)
{
    orvanta::test::LogCapture log;
    QQmlEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    QQmlComponent component(&engine);
    // Thirty messages from one address, then one from another. The loop goes ten past the limit of
    // twenty, and the last message shows whether the limit is shared between addresses.
    component.setData("import QtQml\nimport Orvanta.App\nQtObject { Component.onCompleted: {\n"
                      "  for (let i = 0; i < 30; ++i) WebConsoleLog.message(2, 'own ' + i, 4, 'https://own.test/a.js')\n"
                      "  WebConsoleLog.message(1, 'elsewhere', 1, 'https://else.test/')\n} }",
        QUrl("bridge.qml"));
    // Component.onCompleted runs inside create(), so the messages have been logged when it returns
    // and no waiting is needed.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    const auto records = log.matching("[orvanta.web.console]");
    // Twenty from the first address plus one from the second; "own 20" to "own 29" are held back.
    ASSERT_EQ(records.size(), 21u);
    // A page's console.error is recorded at debug level, so faults in shown pages do not look like
    // errors of the app.
    EXPECT_EQ(records[0].level, "debug");
    EXPECT_EQ(records[0].text, "[orvanta.web.console] console.error https://own.test/a.js:4: own 0");
    // The second address has its own allowance, so its message gets through although the first has
    // used up its twenty. Level 1 is written as console.warn and level 2 as console.error.
    EXPECT_EQ(records[20].text, "[orvanta.web.console] console.warn https://else.test/:1: elsewhere");
}
