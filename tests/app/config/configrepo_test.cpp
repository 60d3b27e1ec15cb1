// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/configrepo.h"
#include "core/config/migrations.h"
#include "core/errors/errors.h"
#include "support/awaittask.h"
#include "support/configfixtures.h"
#include "support/eventloop.h"
#include "support/logcapture.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace orvanta::app;
using namespace orvanta::test;

namespace {

// Writes in place: truncation keeps the same file, so other hard links to it would change too. The
// folder must exist already, since opening a file does not make one. A failed ASSERT leaves only
// this helper; the calling test is marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Gives empty bytes for a missing file as well as for an empty one, so comparing with non-empty
// bytes also proves that the file exists.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists folders as well as files, sorted by name, so comparing with an exact list catches
// leftovers such as a .tmp file. Names starting with a dot are not listed.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// A version 1 document: identities inside workspaces, no schemaVersion.
QByteArray v1Document()
{
    // The active workspace is the second one, so a migration that simply took the first identity
    // would be noticed. VersionZeroIsBackedUpThenFails edits the opening lines of this text by
    // exact match, so their spacing matters.
    return R"({
  "workspaces": [
    {"id": "a", "name": "A", "slots": [], "presenterIdentity": {"displayName": "From A"},
     "recordingPolicy": {"frameRate": 30, "audioSidecar": true, "fileNamingPattern": "{date}"},
     "createdAt": "2024-01-01T00:00:00.000Z", "updatedAt": "2024-01-01T00:00:00.000Z"},
    {"id": "b", "name": "B", "slots": [], "presenterIdentity": {"displayName": "From B", "title": "Lead"},
     "recordingPolicy": {"frameRate": 24, "audioSidecar": false, "fileNamingPattern": "{time}"},
     "createdAt": "2024-01-01T00:00:00.000Z", "updatedAt": "2024-01-01T00:00:00.000Z"}
  ],
  "activeWorkspaceId": "b",
  "globalSettings": {"defaultLocale": "de", "showOnboarding": false}
})";
}

// GoogleTest builds a new fixture for each test, so no files or notices carry over between tests.
// The support folder is not made here: save() creates it, while tests that place files by hand
// must call mkpath first.
class ConfigRepoTest : public ::testing::Test {
protected:
    // Must stay declared before repo, whose initialiser calls folder() and so reads the path of
    // this directory.
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QStringLiteral("/support"); }
    QString path() const { return folder() + QStringLiteral("/config.json"); }
    ConfigRepo repo{folder()};
    LogCapture log;
};

} // namespace

TEST_F(ConfigRepoTest, FirstRunGivesTheFirstRunConfigurationAndWritesNothing)
{
    const AppConfig c = awaitTask(repo.load());
    EXPECT_EQ(c, AppConfig::firstRun());
    EXPECT_EQ(c.schemaVersion(), 2);
    EXPECT_TRUE(c.workspaces().isEmpty());
    EXPECT_FALSE(c.activeWorkspaceId());
    EXPECT_EQ(c.globalSettings().defaultLocale(), "en");
    EXPECT_TRUE(c.globalSettings().showOnboarding());
    EXPECT_FALSE(c.globalSettings().presenterIdentity());
    // Looking for a configuration must leave no file behind, or the next start would no longer
    // count as a first run.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(log.matching("[ConfigRepo] No config.json found — first run, returning empty config").size(), 1u);
}

TEST_F(ConfigRepoTest, SaveWritesAtomicallyAndLoadsBackEqual)
{
    const AppConfig c = richConfig();
    awaitTask(repo.save(c));
    EXPECT_EQ(readFile(path()), ConfigRepo::encode(c));
    // Nothing was replaced, so no previous copy; the lock file stays for the next writer.
    EXPECT_EQ(filesIn(folder()), (QStringList{"config.json", "config.json.lock"}));
    // The temporary file is created with mode 0600 and the rename carries that mode along, so
    // neither the group nor others can read the settings.
    EXPECT_EQ(QFile(path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_EQ(awaitTask(repo.load()), c);
    EXPECT_EQ(log.matching("[ConfigRepo] Config saved successfully").size(), 1u);
    // A leftover temporary file from an interrupted save is simply replaced.
    writeFile(path() + QStringLiteral(".tmp"), "garbage");
    // The leftover is opened with O_TRUNC under the lock, so none of its bytes survive. This save
    // is also the first that has a file to replace, which is why config.json.previous joins the
    // list below.
    awaitTask(repo.save(c.copyWith({.activeWorkspaceId = std::nullopt})));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".tmp")));
    EXPECT_FALSE(awaitTask(repo.load()).activeWorkspaceId());
    EXPECT_EQ(filesIn(folder()), (QStringList{"config.json", "config.json.lock", "config.json.previous"}));
}

TEST_F(ConfigRepoTest, EachSaveKeepsTheReplacedFileAsAHardLinkedPreviousCopy)
{
    // Three different configurations, so the bytes of each file tell which save they came from.
    const AppConfig first = generatedConfig(1, 2, 2), second = generatedConfig(2, 3, 1), third = generatedConfig(3, 1, 1);
    awaitTask(repo.save(first));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &before), 0);
    awaitTask(repo.save(second));
    struct stat previous {}, current {};
    ASSERT_EQ(::stat(QFile::encodeName(path() + ".previous").constData(), &previous), 0);
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &current), 0);
    // The very file that was replaced, not a copy of it.
    EXPECT_EQ(previous.st_ino, before.st_ino);
    // The replaced file is still alive as .previous, so its inode number cannot have been reused;
    // a different number therefore proves that a new file was renamed into place instead of the
    // old one being rewritten.
    EXPECT_NE(current.st_ino, before.st_ino);
    EXPECT_EQ(readFile(path() + ".previous"), ConfigRepo::encode(first));
    // Only one generation is kept: .previous now moves on to the second configuration, and the
    // first has no name left.
    awaitTask(repo.save(third));
    EXPECT_EQ(readFile(path() + ".previous"), ConfigRepo::encode(second));
    EXPECT_EQ(awaitTask(repo.load()), third);
    // The hard link is first made under this name and then renamed to .previous, so it must be
    // gone after a complete save.
    EXPECT_FALSE(QFile::exists(path() + ".previous.tmp"));
}

TEST_F(ConfigRepoTest, ASaveWaitsWhileAnotherWriterHoldsTheLock)
{
    const AppConfig first = generatedConfig(1, 1, 1), second = generatedConfig(2, 1, 1);
    awaitTask(repo.save(first));
    // An flock belongs to the opened file, not to the process, so this second opening of the .lock
    // file shuts out the save just as another program would. path() is no symbolic link here, so
    // both sides lock the same name.
    auto other = std::make_unique<orvanta::io::DurableLock>(path());
    bool done = false;
    // The flag is held by reference, so it must outlive the coroutine. The lambda captures nothing
    // on purpose-free ground: captures would live in the lambda object, not in the coroutine's
    // frame.
    auto track = [](QCoro::Task<> t, bool &flag) -> QCoro::Task<> {
        co_await std::move(t);
        flag = true;
    };
    QCoro::Task<> saving = track(repo.save(second), done);
    // The wait has to run out with the flag still false. The lock is released further down on this
    // same thread, so a save that blocked here while locking would never let the test get that
    // far.
    EXPECT_FALSE(waitUntil([&] { return done; }, 300));
    EXPECT_EQ(readFile(path()), ConfigRepo::encode(first));
    // Destroying the lock closes its descriptor, which lets the waiting save go on.
    other.reset();
    EXPECT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(readFile(path()), ConfigRepo::encode(second));
}

TEST_F(ConfigRepoTest, ASymlinkedConfigIsWrittenThroughAndTheLinkKept)
{
    // Relative and absolute links, and a link to a link.
    const QString real = dir.path() + QStringLiteral("/dotfiles/orvanta-settings.json");
    QDir().mkpath(dir.path() + QStringLiteral("/dotfiles"));
    QDir().mkpath(folder());
    // The links are made before their target exists, so the first save has to create the file at
    // the end of the chain.
    ASSERT_TRUE(QFile::link(QStringLiteral("../dotfiles/orvanta-settings.json"), folder() + "/middle.json"));
    ASSERT_TRUE(QFile::link(QStringLiteral("middle.json"), path()));
    const AppConfig first = generatedConfig(1, 1, 1), second = generatedConfig(2, 2, 1);
    awaitTask(repo.save(first));
    awaitTask(repo.save(second));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_TRUE(QFileInfo(folder() + "/middle.json").isSymLink());
    // Followed one level at a time: config.json leads to support/middle.json, that to
    // support/../dotfiles/orvanta-settings.json, which is cleaned to
    // dotfiles/orvanta-settings.json. Each relative target counts from the folder of its own link.
    EXPECT_EQ(orvanta::io::resolveSymlinks(path()), real);
    EXPECT_EQ(readFile(real), ConfigRepo::encode(second));
    // The save's own files sit beside the file it replaces.
    EXPECT_EQ(readFile(real + ".previous"), ConfigRepo::encode(first));
    EXPECT_TRUE(QFile::exists(real + ".lock"));
    EXPECT_EQ(awaitTask(repo.load()), second);
}

TEST_F(ConfigRepoTest, AnUnreadableFileIsKeptAndThePreviousCopyRestored)
{
    const AppConfig first = generatedConfig(1, 2, 2), second = generatedConfig(2, 1, 1);
    // In order: JSON cut off, an empty file, valid JSON that is no object, and an object whose
    // workspaces have the wrong type. Each must lead to the same recovery.
    const QByteArray unreadable[] = {"{\"schemaVersion\": 2,", "", "[1, 2]", "{\"schemaVersion\": 2, \"workspaces\": 3}"};
    for (const QByteArray &doc : unreadable) {
        SCOPED_TRACE(doc.toStdString());
        // Without a fresh folder, the unreadable file kept in an earlier round would be counted
        // again below.
        QDir(folder()).removeRecursively();
        awaitTask(repo.save(first));
        // Two saves are needed: the second makes the first the previous copy. Getting the first
        // back from load() then shows where the data came from.
        awaitTask(repo.save(second));
        writeFile(path(), doc); // in place: the previous copy is another file
        log.clear();
        const AppConfig loaded = awaitTask(repo.load());
        EXPECT_EQ(loaded, first);
        EXPECT_EQ(readFile(path()), ConfigRepo::encode(first));
        const QStringList kept = QDir(folder()).entryList({"config.json.unreadable-*"}, QDir::Files);
        // Stops the test here on any other count, because kept[0] is used from here on.
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(QRegularExpression("^config\\.json\\.unreadable-\\d{8}T\\d{6}Z$").match(kept[0]).hasMatch())
            << kept[0].toStdString();
        EXPECT_EQ(readFile(folder() + u'/' + kept[0]), doc);
        EXPECT_EQ(repo.takeUserNotices(),
                  QStringList{"Your settings file could not be read; the previous copy was restored and the "
                              "unreadable file kept as " + kept[0] + "."});
        // Taking the notices empties the list, so the user is told only once.
        EXPECT_TRUE(repo.takeUserNotices().isEmpty());
        EXPECT_EQ(log.matching("[ConfigRepo] config.json could not be read (").size(), 1u);
        // The next start reads the restored file without help.
        EXPECT_EQ(ConfigRepo::loadFile(path()), first);
    }
}

TEST_F(ConfigRepoTest, WithoutAReadablePreviousCopyTheLoadFailsAndNothingMoves)
{
    struct Case {
        const char *name;
        QByteArray current;
        std::optional<QByteArray> previous; // none: no previous copy
    };
    // Still valid JSON, but it claims version 7 and its workspaces are a number; the former array
    // lives on under "old". Both replacements rely on the exact spacing that encode() writes.
    QByteArray newer = ConfigRepo::encode(generatedConfig(1, 1, 1));
    newer.replace("\"schemaVersion\": 2", "\"schemaVersion\": 7");
    newer.replace("\"workspaces\": [", "\"workspaces\": 3, \"old\": [");
    const QByteArray good = ConfigRepo::encode(generatedConfig(2, 1, 1));
    const Case cases[] = {
        {"no previous copy", "{", std::nullopt},
        {"previous unreadable too", "{", "[]"},
        {"a newer version's file is never replaced", newer, good},
        {"a failed upgrade is no unreadable file", "{\"schemaVersion\": 0}", good},
    };
    // The last two cases do have a readable previous copy. It must still not be used: that would
    // put older settings over a newer version's file, or hide a failed upgrade.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        writeFile(path(), c.current);
        if (c.previous)
            writeFile(path() + ".previous", *c.previous);
        // The cases fail with different kinds of error, so only the fact of a failure is checked
        // here; the kinds are checked in other tests.
        EXPECT_ANY_THROW(awaitTask(repo.load()));
        EXPECT_EQ(readFile(path()), c.current);
        EXPECT_TRUE(QDir(folder()).entryList({"config.json.unreadable-*"}, QDir::Files).isEmpty());
        EXPECT_TRUE(repo.takeUserNotices().isEmpty());
    }
}

TEST_F(ConfigRepoTest, FailedSaveLeavesTheFileUntouchedAndReportsTheError)
{
    awaitTask(repo.save(richConfig()));
    const QByteArray before = readFile(path());
    // A folder where the temporary file should go makes the write fail.
    ASSERT_TRUE(QDir().mkpath(path() + QStringLiteral(".tmp")));
    try {
        awaitTask(repo.save(AppConfig::firstRun()));
        ADD_FAILURE() << "save succeeded";
    } catch (const orvanta::io::FileSystemError &e) {
        // The error names the temporary file, as that is the path whose opening failed.
        EXPECT_NE(std::string(e.what()).find("config.json.tmp"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readFile(path()), before);
}

TEST_F(ConfigRepoTest, VersionOneIsBackedUpMigratedAndRewrittenOnlyBySave)
{
    QDir().mkpath(folder());
    writeFile(path(), v1Document());
    const AppConfig c = awaitTask(repo.load());
    EXPECT_EQ(c.schemaVersion(), 2);
    EXPECT_EQ(c.workspaces().size(), 2);
    ASSERT_TRUE(c.globalSettings().presenterIdentity());
    // Workspace b is the active one, so its identity wins although a comes first.
    EXPECT_EQ(c.globalSettings().presenterIdentity()->displayName(), QStringLiteral("From B"));
    EXPECT_EQ(c.globalSettings().defaultLocale(), "de");
    EXPECT_EQ(readFile(path() + QStringLiteral(".backup-v1")), v1Document());
    // load() migrates in memory only. The file keeps its version 1 bytes until the save below.
    EXPECT_EQ(readFile(path()), v1Document());
    EXPECT_EQ(log.matching("[ConfigRepo] Created pre-migration backup: " + path().toStdString() + ".backup-v1").size(),
              1u);
    awaitTask(repo.save(c));
    const QByteArray saved = readFile(path());
    EXPECT_TRUE(saved.startsWith("{\n  \"schemaVersion\": 2,"));
    EXPECT_FALSE(saved.contains("\"presenterIdentity\": {\n          \"displayName\": \"From A\""));
    EXPECT_EQ(awaitTask(repo.load()), c);
}

TEST_F(ConfigRepoTest, NewerVersionIsReadAsCurrentWithoutBackup)
{
    QDir().mkpath(folder());
    QByteArray doc = ConfigRepo::encode(richConfig());
    // Only the version number differs, so everything else in the document can be read as it is.
    doc.replace("\"schemaVersion\": 2", "\"schemaVersion\": 5");
    writeFile(path(), doc);
    const AppConfig c = awaitTask(repo.load());
    EXPECT_EQ(c, richConfig());
    // The exact list shows that reading alone makes no backup, no previous copy and no lock file.
    EXPECT_EQ(filesIn(folder()), QStringList{QStringLiteral("config.json")});
    EXPECT_TRUE(repo.takeUserNotices().isEmpty());

    // The first save keeps the newer version's file before replacing it, and says so.
    awaitTask(repo.save(c));
    EXPECT_EQ(readFile(path() + ".backup-v5"), doc);
    EXPECT_EQ(readFile(path()), ConfigRepo::encode(c));
    EXPECT_EQ(repo.takeUserNotices(),
              QStringList{"Settings were made by a newer Orvanta; a copy was kept as config.json.backup-v5"});
    // Later saves replace our own file: no second copy, no second notice.
    writeFile(path() + ".backup-v5", "kept");
    // The backup now holds a marker text, so a second copy made by this save would overwrite it
    // and show up below.
    awaitTask(repo.save(c.copyWith({.activeWorkspaceId = std::nullopt})));
    EXPECT_EQ(readFile(path() + ".backup-v5"), "kept");
    EXPECT_TRUE(repo.takeUserNotices().isEmpty());
    // The copy counts among the newest backups, so pruning keeps it.
    for (int v = 1; v <= 4; ++v)
        writeFile(path() + ".backup-v" + QString::number(v), "old");
    // Five backups, versions 1 to 5, stand here, and pruning leaves the three highest: 3, 4 and 5.
    ConfigRepo::pruneBackups(folder());
    EXPECT_TRUE(QFile::exists(path() + ".backup-v5"));
}

TEST_F(ConfigRepoTest, ARestoredPreviousCopyFromANewerVersionIsKeptBeforeTheFirstSaveToo)
{
    QDir().mkpath(folder());
    QByteArray newer = ConfigRepo::encode(richConfig());
    newer.replace("\"schemaVersion\": 2", "\"schemaVersion\": 3");
    // The readable settings exist only as the previous copy, and they come from version 3;
    // config.json itself is broken, so load() has to restore them.
    writeFile(path() + ".previous", newer);
    writeFile(path(), "{");
    EXPECT_EQ(awaitTask(repo.load()), richConfig());
    // This is the notice about the restored copy. Taking it here leaves only the backup notice for
    // the check after the save.
    EXPECT_EQ(repo.takeUserNotices().size(), 1);
    awaitTask(repo.save(AppConfig::firstRun()));
    EXPECT_EQ(readFile(path() + ".backup-v3"), newer);
    EXPECT_EQ(repo.takeUserNotices(),
              QStringList{"Settings were made by a newer Orvanta; a copy was kept as config.json.backup-v3"});
}

TEST_F(ConfigRepoTest, VersionZeroIsBackedUpThenFails)
{
    QDir().mkpath(folder());
    QByteArray doc = v1Document();
    // Adds a version 0 at the front and leaves the rest as it was. No step from 0 to 1 is
    // registered, so the upgrade cannot start.
    doc.replace("{\n  \"workspaces\"", "{\n  \"schemaVersion\": 0, \"workspaces\"");
    writeFile(path(), doc);
    try {
        awaitTask(repo.load());
        ADD_FAILURE() << "load succeeded";
    } catch (const ConfigError &e) {
        EXPECT_EQ(e.code(), "migrationFailed");
        EXPECT_EQ(e.technicalDetail(), QStringLiteral("migrationFailed: v0→v1 — No migration registered for v0 → v1"));
        EXPECT_EQ(e.userMessage(), "Configuration upgrade failed.");
    }
    // The backup is made before the migration is tried, so it exists even though the load failed.
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".backup-v0")));
}

TEST_F(ConfigRepoTest, PruningKeepsTheThreeNewestBackupsOnly)
{
    QDir().mkpath(folder());
    for (int v = 1; v <= 5; ++v)
        writeFile(path() + QStringLiteral(".backup-v") + QString::number(v), "old");
    // Three names that only resemble backups: one with a suffix, one without a number and one with
    // a letter after the number. Pruning must leave them alone, as only digits may follow "-v".
    writeFile(path() + QStringLiteral(".backup-v2.old"), "keep me");
    writeFile(path() + QStringLiteral(".backup-v"), "no digits");
    writeFile(path() + QStringLiteral(".backup-v10x"), "not a backup");
    writeFile(path(), v1Document());
    // Loading a version 1 document prunes as well: of versions 1 to 5, the two lowest go, which
    // gives the two log records counted below.
    awaitTask(repo.load());
    EXPECT_EQ(filesIn(folder()),
              (QStringList{"config.json", "config.json.backup-v", "config.json.backup-v10x", "config.json.backup-v2.old",
                           "config.json.backup-v3", "config.json.backup-v4", "config.json.backup-v5"}));
    EXPECT_EQ(log.matching("[ConfigRepo] Pruned old backup: ").size(), 2u);
    // Versions compare as numbers, not as text.
    writeFile(path() + QStringLiteral(".backup-v10"), "x");
    writeFile(path() + QStringLiteral(".backup-v009"), "x");
    // The backups are now 3, 4, 5, 009 and 10. As numbers the three highest are 10, 9 and 5, so 3
    // and 4 go; compared as text, 3, 4 and 5 would have stayed.
    ConfigRepo::pruneBackups(folder());
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".backup-v10")));
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".backup-v009")));
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".backup-v5")));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".backup-v4")));
}

TEST_F(ConfigRepoTest, UnreadableDocumentsFailWithTheParsersOrTypeChecksError)
{
    QDir().mkpath(folder());
    // The schema version has to be a whole number: the text "2" and the fraction 2.5 are refused,
    // not converted.
    const std::pair<QByteArray, const char *> cases[] = {
        {"{\"schemaVersion\": 2,", "parse error"},
        {"", "parse error"},
        {"[1, 2]", "type error"},
        {"\"text\"", "type error"},
        {"{\"schemaVersion\": \"2\"}", "type error"},
        {"{\"schemaVersion\": 2.5}", "type error"},
    };
    for (const auto &[doc, fragment] : cases) {
        SCOPED_TRACE(doc.toStdString());
        // There is no previous copy in this folder, so nothing can be restored and the reading
        // error itself reaches the caller.
        writeFile(path(), doc);
        // The handler for AppError stands first so that an application error is reported as a
        // failure and does not count as the expected parser or type error.
        try {
            awaitTask(repo.load());
            ADD_FAILURE() << "load succeeded";
        } catch (const AppError &e) {
            ADD_FAILURE() << "application error " << e.what();
        } catch (const std::exception &e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

struct IdentityCase {
    const char *name;
    const char *document;
    const char *expectedIdentity; // JSON of globalSettings.presenterIdentity, or "" for none
};

TEST(Migration, ChoosesOneGlobalIdentity)
{
    // The order of choice is the active workspace's identity, then the first workspace that has
    // one, then the global one already there. In the second case a holds a string instead of an
    // object and the active b has nothing, so c is chosen.
    const IdentityCase cases[] = {
        {"active workspace wins over an earlier one",
         R"({"activeWorkspaceId": "b", "workspaces": [{"id": "a", "presenterIdentity": {"displayName": "A"}},
            {"id": "b", "presenterIdentity": {"displayName": "B"}}]})",
         R"({"displayName":"B"})"},
        {"active without identity falls back to the first that has one",
         R"({"activeWorkspaceId": "b", "workspaces": [{"id": "a", "presenterIdentity": "not an object"},
            {"id": "b"}, {"id": "c", "presenterIdentity": {"title": "C"}}]})",
         R"({"title":"C"})"},
        {"active id not found",
         R"({"activeWorkspaceId": "z", "workspaces": [{"id": "a", "presenterIdentity": {"displayName": "A"}}]})",
         R"({"displayName":"A"})"},
        {"no identity anywhere keeps the global one",
         R"({"workspaces": [{"id": "a"}], "globalSettings": {"presenterIdentity": {"displayName": "G"}}})",
         R"({"displayName":"G"})"},
        {"nothing at all", R"({"workspaces": [{"id": "a"}]})", ""},
        {"no workspaces key", R"({})", ""},
        {"chosen identity replaces the global one",
         R"({"workspaces": [{"id": "a", "presenterIdentity": {"displayName": "A"}}],
            "globalSettings": {"presenterIdentity": {"displayName": "G"}, "showOnboarding": true}})",
         R"({"displayName":"A"})"},
    };
    for (const IdentityCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Json in = Json::parse(c.document);
        const Json out = migrateV1ToV2(in);
        EXPECT_EQ(out["schemaVersion"], 2);
        // Identities go from every workspace, also from those that were not chosen; otherwise two
        // places could disagree about the presenter.
        for (const Json &w : out["workspaces"])
            EXPECT_FALSE(w.contains("presenterIdentity"));
        const Json &settings = out["globalSettings"];
        if (*c.expectedIdentity) {
            // dump() without arguments writes compact JSON, so the expected texts must contain no
            // spaces between their parts.
            EXPECT_EQ(settings["presenterIdentity"].dump(), c.expectedIdentity);
        } else {
            EXPECT_FALSE(settings.contains("presenterIdentity"));
        }
        // Moving the identity must not lose the other global settings; one of the cases carries
        // this key to show it.
        if (in.contains("globalSettings") && in["globalSettings"].contains("showOnboarding")) {
            EXPECT_EQ(settings["showOnboarding"], in["globalSettings"]["showOnboarding"]);
        }
        // A missing key reads as null on both sides, so the check also holds for documents without
        // an active workspace.
        EXPECT_EQ(out.value("activeWorkspaceId", Json()), in.value("activeWorkspaceId", Json()));
    }
    // Steps are filed under the version they start from. Only 1 is present, which is why a version
    // 0 document fails to load.
    EXPECT_EQ(migrationRegistry().size(), 1u);
    EXPECT_TRUE(migrationRegistry().contains(1));
}
