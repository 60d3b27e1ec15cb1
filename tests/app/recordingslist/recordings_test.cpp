// SPDX-License-Identifier: GPL-3.0-or-later
// The recordings list (folder loading on real files, the refresh cycle on a hand-moved
// clock) and the recovery sheet's model (formats, sizes, discard, open folder).
#include "core/format/formatters.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"
#include "core/time/scheduler.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/recordingslist/application/recordingslist.h"
#include "features/recordingslist/application/recoverysheetmodel.h"
#include "features/recordingslist/data/recordingslistloader.h"
#include "features/recordingslist/domain/recordingstexts.h"
#include "features/workspace/data/workspacerepo.h"
#include "recordingsfakes.h"
#include "support/awaittask.h"
#include "support/eventloop.h"
#include "support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using namespace std::chrono_literals;
using orvanta::test::waitUntil;

namespace {

// Fixed reference time for file dates. Modification times are counted back from it, so
// newest-first order depends on the minutesAgo a test passes and not on how quickly the files were
// written: 1 sorts before 10, and 10 before 30.
const QDateTime kBase(QDate(2026, 3, 1), QTime(12, 0));

// A file of size bytes, last modified minutesAgo before kBase.
QString writeFile(const QDir &dir, const QString &name, qint64 size, int minutesAgo = 0)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
    f.close();
    // The data is flushed by the first close, which moves the modification time to now. Reopening
    // without writing lets setFileTime have the last word, and it needs an open file. The checks
    // are EXPECT because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(kBase.addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
    f.close();
    return path;
}

// Keeps the order of the entries, so the result can be compared with an expected sort order.
QStringList names(const std::vector<RecordingListEntry> &entries)
{
    QStringList n;
    for (const auto &e : entries)
        n << e.name;
    return n;
}

} // namespace

// Both tables sit on the edges where the text changes form. Sizes use steps of 1024, with one
// decimal below 10 units and none from 10 up: 123456789 / 1048576 is about 117.7 and gives "118
// MB". A negative size reads as zero, and TB is the largest unit, so 3 * 2^50 bytes stay "3072
// TB".
TEST(RecordingsTexts, SheetBytesAndDurations)
{
    const std::vector<std::pair<qint64, QString>> bytes {
        { -5, "0 B" },
        { 0, "0 B" },
        { 1, "1 B" },
        { 512, "512 B" },
        { 1023, "1023 B" },
        { 1024, "1.0 KB" },
        { 1536, "1.5 KB" },
        { 10240, "10 KB" },
        { 123456789, "118 MB" },
        { 5LL << 30, "5.0 GB" },
        { 3LL << 50, "3072 TB" },
    };
    for (const auto &[n, text] : bytes)
        EXPECT_EQ(recordingslist::sheetBytes(n), text) << n;
    // Durations are cut to whole seconds, not rounded: 59900 ms gives "00:59" and 3599999 ms stays
    // "59:59". The hours field appears only from one hour on and may grow past two digits, as
    // 360000000 ms is 100 hours.
    const std::vector<std::pair<std::chrono::milliseconds, QString>> durations {
        { 0ms, "00:00" },
        { 59900ms, "00:59" },
        { 60000ms, "01:00" },
        { 3599999ms, "59:59" },
        { 3600000ms, "01:00:00" },
        { 3723000ms, "01:02:03" },
        { 36000000ms * 10, "100:00:00" },
    };
    for (const auto &[d, text] : durations)
        EXPECT_EQ(recordingslist::sheetDuration(d), text) << d.count();
}

TEST(RecordingsTexts, PathsAndTheMoreLine)
{
    const QString sixty = "/home/presenter/talks/recordings/2026-03-01_12-00-00-a.mp4";
    // Guards the literal, because the cuts below count characters: 58 plus "xx" makes 60, from
    // which left(48) and left(49) take the two sides of the limit.
    ASSERT_EQ(sixty.size(), 58);
    const QString p60 = sixty + "xx";
    EXPECT_EQ(recordingslist::shortenedPath(p60), "…" + p60.right(45));
    EXPECT_EQ(recordingslist::shortenedPath(p60).size(), 46);
    // Up to 48 characters a path stays whole. From 49 on it becomes an ellipsis and its last 45
    // characters, so 49 shrinks to 46 and the file name end stays readable.
    EXPECT_EQ(recordingslist::shortenedPath(p60.left(48)), p60.left(48));
    EXPECT_EQ(recordingslist::shortenedPath(p60.left(49)), "…" + p60.left(49).right(45));
    EXPECT_EQ(recordingslist::moreRecordingsLine(1), "+1 more recording in folder.");
    EXPECT_EQ(recordingslist::moreRecordingsLine(2), "+2 more recordings in folder.");
    // The folder name contains a dot on purpose: only a dot in the last path component counts as
    // the start of an extension. Without one, as in the next line, the new extension is appended.
    EXPECT_EQ(recordingslist::withExtension("/a/b.c/talk.mp4", ".m4a"), "/a/b.c/talk.m4a");
    EXPECT_EQ(recordingslist::withExtension("/a/b.c/talk", ".vtt"), "/a/b.c/talk.vtt");
}

// Fills a real folder with recordings, sidecars and near misses, then scans it synchronously
// through loadNow. Of all the names, four come back: new, mid, old and the working link. The
// directory, the dangling link, the upper-case extension and the lone sidecar are dropped.
TEST(RecordingsListLoader, ListsOnlyLowerCaseMp4FilesWithTheirSiblingsNewestFirst)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    writeFile(dir, "old.mp4", 100, 30);
    writeFile(dir, "new.mp4", 200, 1);
    writeFile(dir, "new.m4a", 50, 1);
    writeFile(dir, "new.vtt", 7, 1);
    writeFile(dir, "mid.mp4", 300, 10);
    writeFile(dir, "mid.vtt", 9, 10);
    writeFile(dir, "talk.MP4", 100, 0); // upper-case extension: not a recording
    writeFile(dir, "alone.m4a", 100, 0); // a sidecar without its video
    writeFile(dir, "notes.mp4.txt", 100, 0);
    dir.mkdir("folder.mp4");
    QFile::link(dir.filePath("old.mp4"), dir.filePath("linked.mp4"));
    QFile::link(dir.filePath("gone"), dir.filePath("dangling.mp4"));

    const auto entries = RecordingsListLoader::loadNow(tmp.path());
    QStringList got = names(entries);
    // The link has the time of the file it points to: it sorts beside old.mp4.
    ASSERT_EQ(got.size(), 4) << got.join(",").toStdString();
    // Only the first two places are fixed. old.mp4 and linked.mp4 share one modification time, so
    // their order between themselves is left open and just their presence is checked.
    EXPECT_EQ(got.mid(0, 2), QStringList({ "new.mp4", "mid.mp4" }));
    EXPECT_TRUE(got.contains("linked.mp4") && got.contains("old.mp4"));
    const RecordingListEntry &newest = entries[0];
    EXPECT_EQ(newest.path, dir.filePath("new.mp4"));
    EXPECT_EQ(newest.sizeBytes, 200);
    EXPECT_EQ(newest.m4aPath, dir.filePath("new.m4a"));
    EXPECT_EQ(newest.m4aSizeBytes, 50);
    EXPECT_EQ(newest.vttPath, dir.filePath("new.vtt"));
    EXPECT_EQ(newest.vttSizeBytes, 7);
    // mid.mp4 has a transcript but no audio. A missing sibling is nullopt, not an empty path or a
    // size of 0, so it can be told apart from an empty file.
    EXPECT_EQ(entries[1].m4aPath, std::nullopt);
    EXPECT_EQ(entries[1].m4aSizeBytes, std::nullopt);
    EXPECT_EQ(entries[1].vttSizeBytes, 9);

    // A folder that doesn't exist gives an empty list and no exception.
    EXPECT_TRUE(RecordingsListLoader::loadNow(tmp.filePath("missing")).empty());
}

// The display name is left out of equality, so qHash must ignore it too: equal entries need equal
// hashes to work as keys. Sidecar sizes do count, so a transcript that appears or grows makes the
// entry differ from its earlier state.
TEST(RecordingsListLoader, EntriesCompareByTheirFilesNotTheirNames)
{
    RecordingListEntry a = test::entryNamed("a.mp4");
    RecordingListEntry b = a;
    b.name = "other";
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.vttSizeBytes = 3;
    EXPECT_NE(a, b);
}

// Runs RecordingsList against an AppScope whose scheduler moves only when a test advances it and
// whose revealer records paths. The messenger is declared before the scope, so it is destroyed
// after the revealer that was built on its app side.
class RecordingsListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.override<Scheduler>(std::make_unique<ManualScheduler>());
        revealer = &scope.override<FinderRevealer>(std::make_unique<test::RecordingRevealer>(messenger.app()));
    }
    // The cast holds because SetUp put a ManualScheduler into the scope before any test body runs.
    ManualScheduler &clock() { return static_cast<ManualScheduler &>(scope.get<Scheduler>()); }
    // Sets the properties first and then calls componentComplete by hand, in the order a QML
    // engine would use, since no engine creates the list here.
    std::unique_ptr<RecordingsList> shown(const QString &folder, int max = 10)
    {
        auto list = std::make_unique<RecordingsList>(scope);
        list->setMaxEntries(max);
        list->setFolder(folder);
        list->componentComplete();
        return list;
    }

    channel::Messenger messenger;
    AppScope scope;
    // Not owned: the scope holds the object, and the pointer stays usable for as long as the scope
    // lives.
    test::RecordingRevealer *revealer = nullptr;
    test::LogCapture log;
};

TEST_F(RecordingsListTest, ShowsTheNewestEntriesAndCountsTheRest)
{
    struct Case {
        int files;
        int rows;
        QString more;
    };
    // The cases lie around the limit of 10: 12 files leave 2 over and 11 leave 1, which needs the
    // singular text, while exactly 10 leaves none and the line is empty.
    for (const Case &c : { Case { 12, 10, "+2 more recordings in folder." },
             Case { 11, 10, "+1 more recording in folder." }, Case { 10, 10, "" }, Case { 1, 1, "" } }) {
        QTemporaryDir tmp;
        // File i is i minutes old, so r00.mp4 is the newest and must be the first row. The number
        // is padded to two digits.
        for (int i = 0; i < c.files; ++i)
            writeFile(QDir(tmp.path()), QString("r%1.mp4").arg(i, 2, 10, QChar('0')), 10, i);
        // The scan may finish before the first look: record what each change showed.
        auto list = std::make_unique<RecordingsList>(scope);
        QStringList views;
        // Connected before the folder is set, so that the first state change is caught too.
        QObject::connect(list.get(), &RecordingsList::stateChanged, [&] { views << list->view(); });
        list->setMaxEntries(10);
        list->setFolder(tmp.path());
        list->componentComplete();
        ASSERT_TRUE(waitUntil([&] { return list->view() == "entries"; }));
        // value(0) gives an empty string when nothing was recorded, so a missing signal fails the
        // check instead of reading past the end of the list.
        EXPECT_EQ(views.value(0), "loading") << "loading is shown first";
        const QVariantList rows = list->rows();
        ASSERT_EQ(rows.size(), c.rows) << c.files;
        EXPECT_EQ(rows.front().toMap()["name"], "r00.mp4") << "newest first";
        EXPECT_EQ(list->moreText(), c.more) << c.files;
    }
}

// Follows one recording with both sidecars from disk into the row's display strings, then passes a
// path from the row back to reveal.
TEST_F(RecordingsListTest, RowsCarryTheShortPathTheMetaAndTheSiblings)
{
    QTemporaryDir tmp;
    const QString deep = tmp.filePath("a/very/deep/folder/for/recordings");
    QDir().mkpath(deep);
    writeFile(QDir(deep), "talk.mp4", 1536, 1);
    writeFile(QDir(deep), "talk.m4a", 2048, 1);
    writeFile(QDir(deep), "talk.vtt", 300, 1);
    auto list = shown(deep);
    ASSERT_TRUE(waitUntil([&] { return list->view() == "entries"; }));
    const QVariantMap row = list->rows().front().toMap();
    const QString path = deep + "/talk.mp4";
    // The temporary folder's name differs from run to run. This makes sure the path is over the
    // 48-character limit, as the next check expects the shortened form.
    ASSERT_GT(path.size(), 48);
    EXPECT_EQ(row["shortPath"].toString(), "…" + path.right(45));
    EXPECT_EQ(row["path"].toString(), path);
    // The expected text comes from the same formatters, because wording such as a relative time
    // depends on when the test runs. kBase minus 60 seconds is the time writeFile gave the file
    // for minutesAgo = 1.
    EXPECT_EQ(row["meta"].toString(), formatBytes(1536) + " • " + formatRelative(kBase.addSecs(-60)));
    EXPECT_EQ(row["hasAudio"], true);
    EXPECT_EQ(row["audioLine"].toString(), "talk.m4a • " + formatBytes(2048));
    EXPECT_EQ(row["hasTranscript"], true);
    EXPECT_EQ(row["transcriptLine"].toString(), "talk.vtt • " + formatBytes(300));
    list->reveal(row["transcriptPath"].toString());
    // Lets the queued work behind reveal run before the recorded paths are read.
    test::drainEvents();
    EXPECT_EQ(revealer->revealed, QStringList({ deep + "/talk.vtt" }));
}

// Walks one list through its whole life with scripted scan results: initial failure, retry, failed
// and successful ticks, folder change and destruction. The steps build on each other, so the scan
// count and the rows on screen carry over from one to the next.
TEST_F(RecordingsListTest, RefreshCycleErrorsRetryAndFolderChanges)
{
    auto loader = std::make_unique<test::ScriptedLoader>();
    // Taken before the move below hands the loader to the scope. The object stays at the same
    // address, so the reference remains good while the scope keeps it.
    test::ScriptedLoader &scripted = *loader;
    scope.override<RecordingsListLoader>(std::move(loader));
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // as returning void.
    auto fail = []() -> std::vector<RecordingListEntry> { throw std::runtime_error("disk on fire"); };
    auto two = [] { return std::vector { test::entryNamed("b.mp4"), test::entryNamed("a.mp4") }; };

    // No folder: the not-configured text, no scan, no timer.
    auto none = shown(QString());
    EXPECT_EQ(none->view(), "notConfigured");
    EXPECT_TRUE(scripted.asked.isEmpty());
    EXPECT_EQ(clock().pending(), 0);
    none.reset();

    // A failed initial scan shows the error; Retry scans again as an initial scan.
    scripted.answers = { fail, two };
    auto list = shown("/r");
    ASSERT_TRUE(waitUntil([&] { return list->view() == "error"; }));
    EXPECT_NE(list->errorText(), "");
    list->retry();
    ASSERT_TRUE(waitUntil([&] { return list->view() == "entries"; }));
    EXPECT_EQ(list->rows().size(), 2);

    // A failed periodic scan keeps the entries on screen.
    scripted.answers = { fail };
    // Advancing 2000 ms sets off a single periodic scan. That makes three in all: the failed first
    // one, the retry and this one.
    clock().advance(2000);
    test::drainEvents();
    EXPECT_EQ(scripted.asked.size(), 3);
    // Unlike the first failure, which switched the view to "error", this one leaves both the view
    // and the two rows as they were.
    EXPECT_EQ(list->view(), "entries");
    EXPECT_EQ(list->rows().size(), 2);
    // The next tick sees a new recording.
    scripted.answers = { [] { return std::vector { test::entryNamed("c.mp4"), test::entryNamed("b.mp4") }; } };
    clock().advance(2000);
    ASSERT_TRUE(waitUntil([&] { return list->rows().front().toMap()["name"] == "c.mp4"; }));

    // A new folder starts over: one timer, the entries stay until the new scan answers.
    scripted.answers = { [] { return std::vector<RecordingListEntry>(); } };
    list->setFolder("/other");
    // Exactly one pending timer shows that the folder change did not leave the old folder's timer
    // running beside the new one.
    EXPECT_EQ(clock().pending(), 1);
    EXPECT_EQ(list->view(), "entries") << "no spinner while entries are shown";
    ASSERT_TRUE(waitUntil([&] { return list->view() == "empty"; }));
    EXPECT_EQ(scripted.asked.back(), "/other");
    // Going away cancels the timer.
    list.reset();
    // The scheduler belongs to the scope and outlives the list, so a timer left behind would still
    // be counted here.
    EXPECT_EQ(clock().pending(), 0);
}

// Drives RecoverySheetModel through the controller it shares with the rest of the scope. A test
// stores an outcome there, lets the model take it and then acts on the model; an empty controller
// value is the sign that the sheet has closed. The model is declared after the scope and is
// therefore destroyed first.
class RecoverySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        revealer = &scope.override<FinderRevealer>(std::make_unique<test::RecordingRevealer>(messenger.app()));
        model = std::make_unique<RecoverySheetModel>(scope);
    }
    RecoverySheetController &sheet() { return scope.get<RecoverySheetController>(); }
    void open(RecordingStopOutcome outcome)
    {
        // The outcome must be in the controller before takeOutcome is called, as that is where the
        // model gets it from.
        sheet().set(outcome);
        model->takeOutcome();
    }
    RecordingOutput filesWritten(bool audio, bool transcript)
    {
        RecordingOutput out;
        // Integer division makes this 123456 bytes, about 120.6 KB, which the sheet shows as "121
        // KB".
        out.mp4 = writeFile(QDir(tmp.path()), "talk.mp4", 123456789 / 1000);
        if (audio)
            out.m4a = writeFile(QDir(tmp.path()), "talk.m4a", 1536);
        if (transcript)
            out.vtt = writeFile(QDir(tmp.path()), "talk.vtt", 512);
        // A chapters file is written on every call, whatever the flags. The audio and transcript
        // fields stay nullopt unless asked for, so tests may dereference them only after passing
        // true.
        out.chapters = writeFile(QDir(tmp.path()), "talk.chapters.vtt", 100);
        out.chapterCount = 3;
        // The extra 400 ms must vanish in the sheet: 3723400 ms shows as "01:02:03".
        out.duration = 3723400ms;
        return out;
    }

    channel::Messenger messenger;
    AppScope scope;
    QTemporaryDir tmp;
    test::RecordingRevealer *revealer = nullptr;
    std::unique_ptr<RecoverySheetModel> model;
    test::LogCapture log;
};

TEST_F(RecoverySheetTest, ASuccessShowsDurationSizesPathsAndTheSidecarWarning)
{
    RecordingOutput out = filesWritten(true, true);
    // Set although an audio file exists as well: a sidecar failure adds a warning but the outcome
    // still counts as a success.
    out.sidecarFailureReason = "encoder lost";
    EXPECT_EQ(model->videoSizeText(), "…") << "until the sizes are loaded";
    open(StopOutcomeSuccess { out });
    EXPECT_EQ(model->title(), "Recording stopped");
    EXPECT_TRUE(model->success());
    EXPECT_EQ(model->durationText(), "01:02:03");
    // Sizes arrive after the outcome has been taken, so the test waits for the placeholder to go
    // before it compares them.
    ASSERT_TRUE(waitUntil([&] { return model->videoSizeText() != "…"; }));
    EXPECT_EQ(model->videoSizeText(), "121 KB");
    EXPECT_EQ(model->audioSizeText(), "1.5 KB");
    EXPECT_EQ(model->transcriptSizeText(), "512 B");
    EXPECT_EQ(model->audioPath(), out.m4a);
    EXPECT_EQ(model->transcriptPath(), out.vtt);
    EXPECT_EQ(model->chapterCount(), 3);
    EXPECT_EQ(model->sidecarWarning(), "Audio sidecar failed: encoder lost — video saved OK");
    EXPECT_FALSE(model->sizesFailed());
}

TEST_F(RecoverySheetTest, WithoutSidecarThereIsNoAudioRowAndUnreadableSizesShowZero)
{
    RecordingOutput out;
    // This file is never created. Its size has to end as "0 B"; if the placeholder stayed, the
    // wait below would fail.
    out.mp4 = tmp.filePath("vanished.mp4");
    out.duration = 59900ms;
    open(StopOutcomeSuccess { out });
    EXPECT_FALSE(model->hasAudio());
    EXPECT_FALSE(model->hasTranscript());
    EXPECT_EQ(model->chapterCount(), 0);
    EXPECT_EQ(model->audioPath(), "");
    EXPECT_EQ(model->durationText(), "00:59");
    EXPECT_EQ(model->sidecarWarning(), "");
    ASSERT_TRUE(waitUntil([&] { return model->videoSizeText() != "…"; }));
    EXPECT_EQ(model->videoSizeText(), "0 B");
}

// The outcome carries a message but no saved path, so the model has nothing to tie to the files on
// disk. Discard must close the sheet and leave them alone.
TEST_F(RecoverySheetTest, DiscardingAFailureOnlyCloses)
{
    const RecordingOutput out = filesWritten(true, true);
    open(StopOutcomeFailed { "Recorder crashed" });
    EXPECT_EQ(model->title(), "Recording failed");
    EXPECT_EQ(model->message(), "Recorder crashed");
    EXPECT_FALSE(model->success());
    model->discardConfirmed();
    // Discard finishes asynchronously, so the files are checked only after the controller has been
    // emptied.
    ASSERT_TRUE(waitUntil([&] { return !sheet().value().has_value(); }));
    for (const QString &path : { out.mp4, *out.m4a, *out.vtt })
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

// The outcome names just the video, yet its sidecars must go too, so they have to be found from
// the video's path.
TEST_F(RecoverySheetTest, AFailureWithASavedPartShowsItAndDiscardDeletesItsFiles)
{
    const RecordingOutput out = filesWritten(true, true); // talk.mp4, talk.m4a, talk.vtt
    // Starts with the same "talk" as the recording, so a deletion that matched on the prefix alone
    // would take it as well.
    const QString neighbour = writeFile(QDir(tmp.path()), "talk-2.mp4", 10);
    open(StopOutcomeFailed { "No space left on the device", out.mp4 });
    EXPECT_EQ(model->title(), "Recording failed");
    EXPECT_EQ(model->message(), "No space left on the device");
    EXPECT_TRUE(model->hasSavedPart());
    EXPECT_EQ(model->savedPath(), out.mp4);
    model->discardConfirmed();
    ASSERT_TRUE(waitUntil([&] { return !sheet().value().has_value(); }));
    for (const QString &path : { out.mp4, *out.m4a, *out.vtt })
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(neighbour));
}

TEST_F(RecoverySheetTest, DiscardingASuccessDeletesEveryFileOfTheRecordingOnly)
{
    const RecordingOutput out = filesWritten(true, true);
    const QString neighbour = writeFile(QDir(tmp.path()), "talk-2.mp4", 10);
    open(StopOutcomeSuccess { out });
    model->discardConfirmed();
    ASSERT_TRUE(waitUntil([&] { return !sheet().value().has_value(); }));
    for (const QString &path : { out.mp4, *out.m4a, *out.vtt, *out.chapters })
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(neighbour));
    // Closing empties the controller but not the model, so the title doesn't change under the
    // user.
    EXPECT_EQ(model->title(), "Recording stopped") << "the sheet keeps what it shows while it closes";
}

TEST_F(RecoverySheetTest, DiscardAlsoDeletesTheFilesTheStopReplyDidNotName)
{
    // Leaves talk.mp4 and talk.chapters.vtt on disk. The path of the chapters file is copied out
    // before the reset, after which the optional may no longer be dereferenced.
    RecordingOutput out = filesWritten(false, false);
    // A sidecar that failed half-way, a chapters file and a finish's copy, none named.
    const QString chapters = *out.chapters;
    out.chapters.reset();
    const QDir dir(QFileInfo(out.mp4).dir());
    // completeBaseName drops only the last suffix, so talk.mp4 gives "talk". The leftovers built
    // from it are talk.m4a and talk.mp4.tmp.
    const QString stem = QFileInfo(out.mp4).completeBaseName();
    const QStringList unnamed { writeFile(dir, stem + ".m4a", 10), chapters, writeFile(dir, stem + ".mp4.tmp", 10) };
    // Shares the stem but continues with "-" instead of a dot, so it isn't one of the recording's
    // files and must survive.
    const QString neighbour = writeFile(dir, stem + "-notes.txt", 10);
    open(StopOutcomeSuccess { out });
    model->discardConfirmed();
    ASSERT_TRUE(waitUntil([&] { return !sheet().value().has_value(); }));
    EXPECT_FALSE(QFile::exists(out.mp4));
    for (const QString &path : unnamed)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(neighbour));
}

TEST_F(RecoverySheetTest, ADeletionThatFailsIsLoggedAndTheRestGoOn)
{
    RecordingOutput out = filesWritten(true, false);
    // A folder where the sidecar should be cannot be removed as a file.
    QFile::remove(*out.m4a);
    // mkpath creates a directory under the sidecar's own name, with another inside it. Being
    // non-empty, it could not be removed by a plain rmdir either.
    QDir().mkpath(*out.m4a + "/inside");
    open(StopOutcomeSuccess { out });
    model->discardConfirmed();
    ASSERT_TRUE(waitUntil([&] { return !sheet().value().has_value(); }));
    EXPECT_FALSE(QFile::exists(out.mp4));
    // The log line names the path that could not be deleted. The sheet has closed and the video is
    // gone by now, so one failure did not stop the rest.
    EXPECT_FALSE(log.matching("[RecoverySheet] Discard could not delete " + out.m4a->toStdString()).empty());
}

TEST_F(RecoverySheetTest, OpenFolderShowsTheVideoAndClosesEvenWhenShowingFails)
{
    const RecordingOutput out = filesWritten(false, false);
    open(StopOutcomeSuccess { out });
    model->openFolder();
    ASSERT_TRUE(waitUntil([&] { return !sheet().value().has_value(); }));
    EXPECT_EQ(revealer->revealed, QStringList({ out.mp4 }));

    // From here on the revealer reports failure. The sheet must close all the same and leave the
    // reason in the log.
    revealer->fail = true;
    open(StopOutcomeSuccess { out });
    model->openFolder();
    ASSERT_TRUE(waitUntil([&] { return !sheet().value().has_value(); }));
    EXPECT_FALSE(log.matching("[RecoverySheet] Open Folder failed:").empty());

    open(StopOutcomeSuccess { out });
    model->close();
    // Checked without waiting: close empties the controller before it returns, unlike openFolder
    // and discardConfirmed, whose effects the tests wait for.
    EXPECT_FALSE(sheet().value().has_value());
}

// Shows how a list that is given a workspace id instead of a folder finds where to look. It goes
// through a real WorkspaceRepo: first a workspace on its default storage folder, then the same one
// with an output folder in its policy, then an id that doesn't exist.
TEST(RecordingsListFolder, AWorkspaceListsItsOutputFolderElseItsStorageFoldersRecordings)
{
    QTemporaryDir data;
    QTemporaryDir talks;
    // Set before the scope is created, so the app's data lands in the temporary folder and not in
    // the user's own. The inner block ends the scope before the variable is cleared and the
    // folders are removed.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    channel::Messenger messenger;
    {
        AppScope scope;
        HostEndpoint::install(scope, messenger.app());
        AppScope::setCurrent(&scope);
        scope.override<Scheduler>(std::make_unique<ManualScheduler>());
        // The configuration loads asynchronously, and the workspace is created only once that is
        // done.
        ASSERT_TRUE(waitUntil([&] { return !scope.get<AppConfigNotifier>().isLoading(); }));
        // A workspace without a chosen folder: its recordings are in the app-managed folder.
        QCoro::Task<Workspace> creating = scope.get<WorkspaceRepo>().create("Acme", std::nullopt, "slate");
        const Workspace w = test::awaitTask(std::move(creating));
        const QString recordings = WorkspaceRepo::defaultStorageFolder(w.id()) + "/recordings";
        QDir().mkpath(recordings);
        writeFile(QDir(recordings), "mine.mp4", 10);

        RecordingsList list(scope);
        list.setWorkspaceId(w.id());
        list.componentComplete();
        ASSERT_TRUE(waitUntil([&] { return list.view() == "entries"; }));
        EXPECT_EQ(list.folder(), recordings);
        EXPECT_EQ(list.rows().front().toMap()["name"], "mine.mp4");

        // With an output folder in the policy the list looks there.
        const Workspace withOutput
            = w.copyWith({ .recordingPolicy = w.recordingPolicy().copyWith(
                               { .outputFolderBookmark = SecurityScopedBookmark({ "out", talks.path(), false }) }) });
        // The changed copy has no effect on lists until it is stored. w itself keeps the old
        // policy.
        QCoro::Task<Workspace> updating = scope.get<WorkspaceRepo>().update(withOutput);
        test::awaitTask(std::move(updating));
        RecordingsList other(scope);
        other.setWorkspaceId(w.id());
        other.componentComplete();
        // The talks folder has no files, so "empty" proves the list moved away from the storage
        // folder, where mine.mp4 still lies.
        ASSERT_TRUE(waitUntil([&] { return other.view() == "empty"; }));
        EXPECT_EQ(other.folder(), talks.path());
        // An unknown workspace has no folder.
        RecordingsList unknown(scope);
        unknown.setWorkspaceId("nope");
        unknown.componentComplete();
        // No wait is needed: without a folder there is no scan, and the view is settled once
        // componentComplete returns.
        EXPECT_EQ(unknown.view(), "notConfigured");
        // Clears the global pointer while the scope still exists, so it never points to a
        // destroyed one.
        AppScope::setCurrent(nullptr);
    }
    qunsetenv("XDG_DATA_HOME");
}
