// SPDX-License-Identifier: GPL-3.0-or-later
// Faults a recording must survive: a disk that fills up while recording, and finished
// files that must reach the disk before they replace their crash-safe fragmented copies.
#include "mediaprobe.h"
#include "recorderfixture.h"
#include "support/smalldisk.h"

#include "media/durablefile.h"
#include "recorder/windowrecorder.h"

#include <orvanta/channel/eventchannel.h>

#include <QFileInfo>
#include <QStorageInfo>

using namespace orvanta;
using namespace orvanta::test;
using channel::MethodResult;
using channel::Value;
using channel::ValueMap;

namespace {

// Another program takes the disk's space until only left bytes are free.
bool fillUntil(const SmallDisk &disk, const QString &name, qint64 left)
{
    QFile filler(disk.filePath(name));
    if (!filler.open(QIODevice::Append))
        return false;
    const QByteArray chunk(64 * 1024, 'x');
    // A write fails when the recorder took the last bytes first: full is full enough.
    while (QStorageInfo(disk.path()).bytesAvailable() > left) {
        if (filler.write(chunk) != chunk.size() || !filler.flush())
            break;
    }
    return QStorageInfo(disk.path()).bytesAvailable() <= left;
}

class RecorderFaults : public RecorderFixture {
protected:
    // Listens to the recorder's events as the application does.
    void listen()
    {
        stream = channel::EventStream::create(messenger.app(), channel::names::recorderEvents);
        subscription = stream->listen();
        QObject::connect(subscription.get(), &channel::EventSubscription::event,
            [this](const Value &event) { events.push_back(event); });
    }

    // A second of changing content with the audio sidecar, its files finished through
    // operations; the stop's reply.
    MethodResult recordThrough(std::shared_ptr<host::FileOperations> operations, const QString &name)
    {
        channels->recorder()->setFileOperations(std::move(operations));
        EXPECT_EQ(startRecording(name, { { "audioSidecar", true } }), MethodResult::success(Value()));
        setAnimating(true);
        recordUntilWritten(1200);
        return call("stop");
    }

    std::shared_ptr<channel::EventStream> stream;
    std::unique_ptr<channel::EventSubscription> subscription;
    std::vector<Value> events;
};

// Logs every flush, and fails flushing files whose name contains failSyncOf.
class WatchedFileOperations : public host::FileOperations {
public:
    std::optional<QString> syncFile(const QString &path) override
    {
        steps << "sync " + QFileInfo(path).fileName();
        if (!failSyncOf.isEmpty() && path.contains(failSyncOf))
            return QStringLiteral("Input/output error");
        return real->syncFile(path);
    }

    QStringList steps;
    QString failSyncOf;
    std::shared_ptr<host::FileOperations> real = host::FileOperations::system();
};

} // namespace

TEST_F(RecorderFaults, AStartWithoutRoomForTwentySecondsIsRefused)
{
    // 20 s at the default 12 Mbit/s and the audio need about 30 MB.
    SmallDisk disk(8 * 1024 * 1024);
    ORVANTA_REQUIRE_SMALL_DISK(disk);
    EXPECT_EQ(call("start", ValueMap { { "outputPath", disk.filePath("talk.mp4") } }),
        MethodResult::failure("START_FAILED", "Not enough disk space to start recording"));
    EXPECT_EQ(QDir(disk.filePath(".")).entryList(QDir::Files), QStringList()) << "nothing is left behind";
    EXPECT_EQ(call("status").value["isRecording"], Value(false));
}

TEST_F(RecorderFaults, AFullDiskEndsTheRecordingAtOnceAndKeepsWhatWasWritten)
{
    // Room to start at 1 Mbit/s (20 s need about 3 MB), then filled up from outside at
    // once, faster than the free space is watched.
    SmallDisk disk(4 * 1024 * 1024);
    ORVANTA_REQUIRE_SMALL_DISK(disk);
    channels->recorder()->setDiskWatch(false);
    listen();
    const QString path = disk.filePath("full.mp4");
    ASSERT_EQ(call("start", ValueMap { { "outputPath", path }, { "audioSidecar", true }, { "averageBitRate", 1'000'000 } }),
        MethodResult::success(Value()));
    setAnimating(true);
    recordUntilWritten(1000);
    // Another program takes all but a few fragments' worth of the disk.
    ASSERT_TRUE(fillUntil(disk, "other-program.bin", 96 * 1024));

    // Reported as it happens, without a stop.
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }, 60000)) << "no failure event";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], Value("failed"));
    EXPECT_EQ(events[0]["reason"], Value("No space left on the device"));
    EXPECT_EQ(events[0]["path"], Value(path));
    EXPECT_EQ(call("status").value["isRecording"], Value(false));
    EXPECT_EQ(call("stop"), MethodResult::failure("STOP_FAILED", "Not currently recording"));

    // What was written before the disk filled up plays to its end.
    const ProbeResult p = probe(path, true);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_GT(p.frames, 0);
    QString decodeErrors;
    EXPECT_TRUE(decodesCleanly(path, &decodeErrors)) << decodeErrors.toStdString();

    // The next recording, on a disk with room, works.
    ASSERT_EQ(startRecording("after.mp4"), MethodResult::success(Value()));
    recordUntilWritten(1000);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    EXPECT_TRUE(probe(dir.filePath("after.mp4")).ok);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(RecorderFaults, ADiskRunningOutWarnsAndThenStopsTheRecordingWhileItCanStillBeFinished)
{
    // At 1 Mbit/s with the sidecar the estimate is about 160 KB/s.
    SmallDisk disk(40 * 1024 * 1024);
    ORVANTA_REQUIRE_SMALL_DISK(disk);
    listen();
    ASSERT_TRUE(fillUntil(disk, "other-program.bin", 15 * 1024 * 1024)); // about 100 s of recording
    const QString path = disk.filePath("talk.mp4");
    ASSERT_EQ(call("start", ValueMap { { "outputPath", path }, { "audioSidecar", true }, { "averageBitRate", 1'000'000 } }),
        MethodResult::success(Value()));
    setAnimating(true);

    // Less than 10 minutes at start, less than 2 minutes left: both said once.
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; }, 30000)) << "no disk notices";
    EXPECT_EQ(events[0], Value(ValueMap { { "event", "diskSpaceShort" }, { "minutesLeft", 2 } }));
    EXPECT_EQ(events[1], Value(ValueMap { { "event", "diskLow" }, { "minutesLeft", 2 } }));
    letTimePass(1500);
    EXPECT_EQ(events.size(), 2u) << "each notice comes once";

    // Another program leaves less than the finish needs (8 MB at the start).
    ASSERT_TRUE(fillUntil(disk, "other-program.bin", 7 * 1024 * 1024));
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 3; }, 30000)) << "not stopped";
    const Value &stopped = events[2];
    EXPECT_EQ(stopped["event"], Value("stopped"));
    EXPECT_EQ(stopped["reason"], Value("diskAlmostFull"));
    EXPECT_EQ(stopped["mp4"], Value(path));
    EXPECT_EQ(stopped["m4a"], Value(disk.filePath("talk.m4a")));
    EXPECT_GT(stopped["durationMs"].toInt().value_or(0), 1000);
    EXPECT_EQ(call("status").value["isRecording"], Value(false));
    EXPECT_EQ(call("stop"), MethodResult::failure("STOP_FAILED", "Not currently recording"));

    // Finished like a stop, not cut off by a full disk.
    for (const QString &file : { path, disk.filePath("talk.m4a") }) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(isRegularMp4(file));
        QString errors;
        EXPECT_TRUE(decodesCleanly(file, &errors)) << errors.toStdString();
    }
    EXPECT_GT(probe(path, true).frames, 0);
}

TEST_F(RecorderFaults, FinishedIndexesReachTheDiskBeforeTheFragmentsAreRetired)
{
    auto operations = std::make_shared<WatchedFileOperations>();
    const MethodResult stopped = recordThrough(operations, "durable.mp4");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    ASSERT_EQ(stopped.value["m4a"], Value(dir.filePath("durable.m4a")));
    // Each file: its complete index flushed, then the fragments' boxes retired and flushed.
    EXPECT_EQ(operations->steps,
        QStringList({ "sync durable.mp4", "sync durable.mp4", "sync durable.m4a", "sync durable.m4a" }));
    for (const char *name : { "durable.mp4", "durable.m4a" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isRegularMp4(dir.filePath(name)));
    }
}

TEST_F(RecorderFaults, AFinishedIndexThatCannotReachTheDiskLeavesThePlayableFragmentedFile)
{
    // The video's and the sidecar's finished indexes both fail to flush: both are taken
    // off again, and the fragmented files are kept and reported like finished ones.
    auto operations = std::make_shared<WatchedFileOperations>();
    operations->failSyncOf = QStringLiteral("kept.");
    const MethodResult stopped = recordThrough(operations, "kept.mp4");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    EXPECT_EQ(operations->steps, QStringList({ "sync kept.mp4", "sync kept.m4a" }));
    EXPECT_EQ(stopped.value["mp4"], Value(dir.filePath("kept.mp4")));
    EXPECT_EQ(stopped.value["m4a"], Value(dir.filePath("kept.m4a")));
    EXPECT_FALSE(stopped.value.asMap()->contains("sidecarFailureReason"));
    EXPECT_EQ(QDir(dir.path()).entryList({ "*.tmp*" }, QDir::Files), QStringList());
    for (const char *name : { "kept.mp4", "kept.m4a" }) {
        SCOPED_TRACE(name);
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("moof")); // still the fragmented copy
        EXPECT_FALSE(isRegularMp4(dir.filePath(name)));
        QString errors;
        EXPECT_TRUE(decodesCleanly(dir.filePath(name), &errors)) << errors.toStdString();
    }
}
