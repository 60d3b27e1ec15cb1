// SPDX-License-Identifier: GPL-3.0-or-later
// The bookmarks and file-manager channels, driven through real messages.
#include "bookmarks/bookmarkshandler.h"
#include "finder/finderhandler.h"
#include "support/eventloop.h"

#include <orvanta/channel/channelnames.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdio>

using namespace orvanta::channel;
using namespace orvanta::host;
using orvanta::test::waitUntil;

namespace {

struct ScriptedPicker : FilePicker {
    std::vector<FolderPickerRequest> folderRequests;
    std::vector<ImagePickerRequest> imageRequests;
    std::vector<FilePickerRequest> fileRequests;
    // Shared by all three picks and kept until a test changes it. Empty, the initial state, plays
    // a dialog the user cancelled.
    std::optional<QString> answer;
    std::optional<QString> pickFolder(const FolderPickerRequest &r) override
    {
        folderRequests.push_back(r);
        return answer;
    }
    std::optional<QString> pickImage(const ImagePickerRequest &r) override
    {
        imageRequests.push_back(r);
        return answer;
    }
    std::optional<QString> pickFile(const FilePickerRequest &r) override
    {
        fileRequests.push_back(r);
        return answer;
    }
};

// The reply comes through a callback, so this runs the event loop until the callback has filled
// the result. When the wait runs out, the expectation fails and the caller still gets a "timeout"
// failure to compare, rather than a read of an empty optional.
MethodResult call(Messenger &m, const QString &channel, const QString &method, const Value &args)
{
    std::optional<MethodResult> result;
    MethodChannel(m.app(), channel).invokeMethod(method, args, [&](MethodResult r) { result = r; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    return result.value_or(MethodResult::failure("timeout", ""));
}

struct Bookmarks : ::testing::Test {
    Messenger messenger;
    QWindow window;
    QTemporaryDir dir;
    // The handler takes ownership through the unique_ptr below. This raw pointer only lets tests
    // script answers and read requests, so it must not be deleted here or used after the handler
    // is gone.
    ScriptedPicker *picker = new ScriptedPicker;
    // The access check looks here on each call, so a test can refuse a path long after the handler
    // was built.
    QSet<QString> denied;
    // Keep this after the members above: its initialiser uses the messenger, window and picker,
    // and reverse destruction order makes the handler go before the messenger and window it was
    // given.
    BookmarksHandler handler{messenger.host(), &window, std::unique_ptr<FilePicker>(picker),
                             [this](const QString &p) { return !denied.contains(p); }};

    MethodResult bm(const QString &method, const Value &args = ValueMap{})
    {
        return call(messenger, names::bookmarks, method, args);
    }
    // Creates an empty file, or empties an existing one, and returns its full path. The file is
    // closed again on return.
    QString touch(const QString &name)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
    // A failed creation is reported without stopping the test; the caller then carries on with
    // whatever text the value holds, or an empty string.
    QString bookmarkOf(const QString &path)
    {
        auto r = bm("createBookmark", ValueMap{{"path", path}});
        EXPECT_TRUE(r.ok()) << r.error.message.toStdString();
        return r.value.toText().value_or(QString());
    }
};

} // namespace

TEST_F(Bookmarks, BadArgumentsAndMissingFilesGiveTheCodedErrors)
{
    const auto badData = MethodResult::failure("badArguments", "bookmarkData missing or invalid base64");
    EXPECT_EQ(bm("createBookmark"), MethodResult::failure("badArguments", "path missing"));
    // A path of the wrong type, and below it a list in place of a map, get the same answer as no
    // path at all.
    EXPECT_EQ(bm("createBookmark", ValueMap{{"path", 7}}), MethodResult::failure("badArguments", "path missing"));
    EXPECT_EQ(bm("createBookmark", ValueList{"path"}), MethodResult::failure("badArguments", "path missing"));
    EXPECT_EQ(bm("resolveBookmark"), badData);
    EXPECT_EQ(bm("resolveBookmark", ValueMap{{"bookmarkData", "%%% not base64 %%%"}}), badData);
    EXPECT_EQ(bm("resolveBookmark", ValueMap{{"bookmarkData", "aGVsbG8gd29ybGQ="}}), badData); // base64, not ours

    // Here the argument is well formed but the file does not exist, so the code changes from
    // badArguments to createFailed and the message carries the system's reason.
    const auto missing = bm("createBookmark", ValueMap{{"path", dir.filePath("nope")}});
    EXPECT_EQ(missing.error.code, "createFailed");
    EXPECT_TRUE(missing.error.message.contains("No such file")) << missing.error.message.toStdString();
    EXPECT_EQ(bm("somethingElse"), MethodResult::notImplemented());
}

// One bookmark is followed through its file's life, so the steps depend on their order: resolved
// while untouched, stale after a replacement, failing once the file is removed. A second file then
// covers refused access.
TEST_F(Bookmarks, ResolveOpensAccessAndReportsStaleAndMissing)
{
    const QString path = touch("deck.md");
    const QString data = bookmarkOf(path);

    EXPECT_EQ(bm("resolveBookmark", ValueMap{{"bookmarkData", data}}),
              MethodResult::success(ValueMap{{"resolvedPath", path}, {"isStale", false}}));
    EXPECT_TRUE(handler.activeBookmarkUrls().contains(path));

    // Replaced by a new file of the same name (saved the way editors do): resolved, but stale.
    const QString replacement = touch("deck.md.new");
    // Both files exist until this moment, so they are distinct files, and the rename leaves the
    // bookmarked path naming the new one. Writing into the old file instead would not replace it.
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_EQ(bm("resolveBookmark", ValueMap{{"bookmarkData", data}}),
              MethodResult::success(ValueMap{{"resolvedPath", path}, {"isStale", true}}));

    QFile::remove(path);
    auto gone = bm("resolveBookmark", ValueMap{{"bookmarkData", data}});
    EXPECT_EQ(gone.error.code, "resolveFailed");
    EXPECT_FALSE(gone.error.message.isEmpty());

    // The path is denied before its bookmark is made, and bookmarkOf still expects success: the
    // access check affects resolving, not creating. The refused path must not be left among the
    // active ones either.
    const QString locked = touch("locked.md");
    denied.insert(locked);
    EXPECT_EQ(bm("resolveBookmark", ValueMap{{"bookmarkData", bookmarkOf(locked)}}),
              MethodResult::failure("accessDenied", "startAccessingSecurityScopedResource returned false"));
    EXPECT_FALSE(handler.activeBookmarkUrls().contains(locked));
}

TEST_F(Bookmarks, StopAccessingIsQuietForUnknownPathsAndClosesARepeatedResolve)
{
    EXPECT_EQ(bm("stopAccessing"), MethodResult::success(Value()));
    EXPECT_EQ(bm("stopAccessing", ValueMap{{"path", "/never/resolved"}}), MethodResult::success(Value()));

    const QString folder = dir.path();
    const QString data = bookmarkOf(folder);
    ASSERT_TRUE(bm("resolveBookmark", ValueMap{{"bookmarkData", data}}).ok());
    // Resolving twice does not count up. The folder is held as one active entry, so the single
    // stopAccessing below is enough to leave none.
    ASSERT_TRUE(bm("resolveBookmark", ValueMap{{"bookmarkData", data}}).ok());
    EXPECT_EQ(handler.activeBookmarkUrls().size(), 1);
    EXPECT_EQ(bm("stopAccessing", ValueMap{{"path", folder}}), MethodResult::success(Value()));
    EXPECT_TRUE(handler.activeBookmarkUrls().isEmpty());
}

TEST_F(Bookmarks, FolderPickerPassesItsTextsAndAnswersNothingOnCancel)
{
    // No answer is scripted yet, so this is the cancel case: a success with a null value, not an
    // error. The prompt falls back to "Choose Folder" and the other two texts stay empty.
    EXPECT_EQ(bm("createBookmarkFromPicker"), MethodResult::success(Value()));
    ASSERT_EQ(picker->folderRequests.size(), 1u);
    EXPECT_EQ(picker->folderRequests[0], (FolderPickerRequest{"Choose Folder", {}, {}}));

    picker->answer = dir.path();
    const auto r = bm("createBookmarkFromPicker",
                      ValueMap{{"prompt", "Grant"}, {"message", "Grant folder access"}, {"initialPath", "/tmp"}});
    EXPECT_EQ(picker->folderRequests[1], (FolderPickerRequest{"Grant", "Grant folder access", "/tmp"}));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value["resolvedPath"], Value(dir.path()));
    EXPECT_EQ(r.value["isStale"], Value(false));
    // The picker's bookmark resolves back to the same folder; the picker itself opened nothing.
    EXPECT_TRUE(handler.activeBookmarkUrls().isEmpty());
    const auto resolved = bm("resolveBookmark", ValueMap{{"bookmarkData", r.value["bookmarkData"]}});
    EXPECT_EQ(resolved.value["resolvedPath"], Value(dir.path()));
}

TEST_F(Bookmarks, ImagePickerOffersImageExtensions)
{
    // The purpose does not appear in the recorded request. Without allowedExtensions the picker is
    // offered the four default ones.
    EXPECT_EQ(bm("createImageBookmarkFromPicker", ValueMap{{"purpose", "workspace-logo"}}), MethodResult::success(Value()));
    picker->answer = touch("logo.PNG");
    // Extensions are lower-cased before they reach the picker, so "PNG" is requested as "png",
    // while the chosen file keeps its own spelling, logo.PNG, in the reply.
    const auto r = bm("createImageBookmarkFromPicker", ValueMap{{"allowedExtensions", ValueList{"PNG", "webp"}}});
    ASSERT_EQ(picker->imageRequests.size(), 2u);
    EXPECT_EQ(picker->imageRequests[0], (ImagePickerRequest{"Choose Image", {"png", "jpg", "jpeg", "svg"}}));
    EXPECT_EQ(picker->imageRequests[1], (ImagePickerRequest{"Choose Image", {"png", "webp"}}));
    EXPECT_EQ(r.value["resolvedPath"], Value(dir.filePath("logo.PNG")));
}

TEST_F(Bookmarks, FilePickerAnswersThePathOnlyAndNothingOnCancel)
{
    // "MD" reaches the picker as "md", and the missing initialPath as an empty one. The cancelled
    // pick again answers success with a null value.
    EXPECT_EQ(bm("pickFile", ValueMap{{"allowedExtensions", ValueList{"MD"}}, {"typeLabel", "Markdown"}}),
              MethodResult::success(Value()));
    picker->answer = touch("talk.md");
    const auto r = bm("pickFile", ValueMap{{"allowedExtensions", ValueList{"html", "htm"}}, {"typeLabel", "HTML"},
                                           {"initialPath", dir.path()}});
    ASSERT_EQ(picker->fileRequests.size(), 2u);
    EXPECT_EQ(picker->fileRequests[0], (FilePickerRequest{"Markdown", {"md"}, {}}));
    EXPECT_EQ(picker->fileRequests[1], (FilePickerRequest{"HTML", {"html", "htm"}, dir.path()}));
    // No bookmark is made and no access opened: the application decides.
    EXPECT_EQ(r, MethodResult::success(ValueMap{{"path", dir.filePath("talk.md")}}));
    EXPECT_TRUE(handler.activeBookmarkUrls().isEmpty());
}

namespace {

/// A file manager on the test session bus that remembers what it was asked to show.
class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Grows with each call, so a reveal that was sent twice would show up as an extra entry in the
    // comparison.
    QStringList shown;
public Q_SLOTS:
    // Exported over D-Bus by its own name and argument types, so renaming it or changing its
    // signature would stop callers from finding it. The second argument is ignored.
    void ShowItems(const QStringList &uris, const QString &) { shown += uris; }
};

} // namespace

TEST(Finder, RevealAsksTheFileManagerOnTheSessionBus)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "scripts/test starts a session bus";
    // A connection of its own name keeps the service side apart from the shared sessionBus()
    // connection the revealer uses, so the request really travels over the bus.
    QDBusConnection serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stand-in-file-manager");
    ASSERT_TRUE(serviceBus.isConnected());
    StandInFileManager fm;
    // The object goes up before the service name is claimed, so whoever sees the name can already
    // reach the object.
    ASSERT_TRUE(serviceBus.registerObject("/org/freedesktop/FileManager1", &fm, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceBus.registerService("org.freedesktop.FileManager1"));

    Messenger messenger;
    bool fellBack = false;
    FinderHandler finder(messenger.host(), std::make_unique<FileManagerRevealer>(
                                               QDBusConnection::sessionBus(), [&](const QUrl &) { return fellBack = true; }));
    EXPECT_EQ(call(messenger, names::finder, "reveal", ValueMap{{"path", "/tmp/My Recording.mp4"}}),
              MethodResult::success(Value()));
    // The plain path must arrive as a file URI: the space in "My Recording.mp4" becomes %20.
    EXPECT_EQ(fm.shown, QStringList{"file:///tmp/My%20Recording.mp4"});
    EXPECT_FALSE(fellBack);

    EXPECT_EQ(call(messenger, names::finder, "reveal", ValueList{"/tmp/x"}),
              MethodResult::failure("INVALID_ARGS", "reveal requires a path"));
    EXPECT_EQ(call(messenger, names::finder, "reveal", ValueMap{}),
              MethodResult::failure("INVALID_ARGS", "reveal requires a path"));
    serviceBus.unregisterService("org.freedesktop.FileManager1");
    QDBusConnection::disconnectFromBus("stand-in-file-manager");
}

TEST(Finder, WithoutABusTheFolderIsOpenedInstead)
{
    Messenger messenger;
    QUrl opened;
    // No connection was opened under this name, so the object is a disconnected one and the
    // revealer has to use its fallback.
    FinderHandler finder(messenger.host(),
                         std::make_unique<FileManagerRevealer>(QDBusConnection(QStringLiteral("no-bus")),
                                                               [&](const QUrl &u) {
                                                                   opened = u;
                                                                   return true;
                                                               }));
    EXPECT_EQ(call(messenger, names::finder, "reveal", ValueMap{{"path", "/tmp/rec/a.mp4"}}), MethodResult::success(Value()));
    // The fallback receives the containing folder, not the file: /tmp/rec/a.mp4 opens /tmp/rec.
    EXPECT_EQ(opened, QUrl::fromLocalFile("/tmp/rec"));
}

#include "bookmarks_test.moc"
