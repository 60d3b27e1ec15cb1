// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder channel against the real window on the test X server, with every
// recording checked by ffprobe and by decoding its frames.
#include "mediaprobe.h"
#include "recorderfixture.h"

#include <QCryptographicHash>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>

#include <cstdio>

using namespace orvanta::channel;
using namespace orvanta::test;

namespace {

// Reads the whole file into memory; equal hashes before and after show that its contents were left
// alone.
QByteArray sha1(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

MethodResult startFailed(const char *message) { return MethodResult::failure("START_FAILED", message); }

/// When a call was sent and when its answer came, in ms of one clock: what it did took
/// effect in between, and a busy machine may answer late.
struct Sent {
    // at is read before the call and answered after it has returned, so two of these bound the
    // time between two effects from both sides.
    qint64 at, answered;
};

} // namespace

using RecorderChannel = RecorderFixture;

TEST_F(RecorderChannel, RefusesBadStartArguments)
{
    // A value that is no map, a missing key and a path of the wrong type share this one reply;
    // only a bad maxLongEdge has its own.
    const MethodResult missing = MethodResult::failure("INVALID_ARGS", "start requires outputPath");
    const struct {
        const char *name;
        Value args;
        MethodResult expected;
    } cases[] = {
        {"not a map", Value("x.mp4"), missing},
        {"null", Value(), missing},
        {"empty map", ValueMap{}, missing},
        {"no outputPath", ValueMap{{"audioSidecar", true}}, missing},
        {"outputPath not text", ValueMap{{"outputPath", 42}}, missing},
        {"zero long edge", ValueMap{{"outputPath", "a.mp4"}, {"maxLongEdge", 0}},
         MethodResult::failure("INVALID_ARGS", "maxLongEdge must be a positive number of pixels")},
        {"negative long edge", ValueMap{{"outputPath", "a.mp4"}, {"maxLongEdge", -1920}},
         MethodResult::failure("INVALID_ARGS", "maxLongEdge must be a positive number of pixels")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(call("start", c.args), c.expected) << c.name;
    // None of the seven refusals may leave a trace: the status is still that of a recorder that
    // has never started.
    EXPECT_EQ(call("status"), MethodResult::success(ValueMap{{"isRecording", false}, {"isPaused", false}, {"frames", 0}, {"writtenMs", 0}}));
}

TEST_F(RecorderChannel, IdleRecorderIgnoresPauseResumeAndRefusesStop)
{
    // Pause and resume without a recording succeed with an empty value, so a caller need not ask
    // for the state first. Stop has a file to report and therefore fails.
    EXPECT_EQ(call("pause"), MethodResult::success(Value()));
    EXPECT_EQ(call("resume"), MethodResult::success(Value()));
    EXPECT_EQ(call("stop"), MethodResult::failure("STOP_FAILED", "Not currently recording"));
    // A method the recorder does not have is answered as not implemented, which is a different
    // kind of result from a failure.
    EXPECT_EQ(call("rewind"), MethodResult::notImplemented());
    EXPECT_EQ(call("status"), MethodResult::success(ValueMap{{"isRecording", false}, {"isPaused", false}, {"frames", 0}, {"writtenMs", 0}}));
}

TEST_F(RecorderChannel, DefaultRecordingIsHevcHvc1Bt709AtTheWindowSize)
{
    // A null maxLongEdge counts as no limit, unlike the 0 and -1920 refused above, and a bit rate
    // given as text does not stop the start either.
    ASSERT_EQ(startRecording("plain.mp4", {{"maxLongEdge", Value()}, {"averageBitRate", "fast"}}), MethodResult::success(Value()));
    // The refused second start must not disturb the running one: the stop below still reports
    // plain.mp4.
    EXPECT_EQ(call("start", ValueMap{{"outputPath", dir.filePath("other.mp4")}}), startFailed("Already recording"));
    setAnimating(true);
    recordUntilWritten(1500);
    const MethodResult status = call("status");
    EXPECT_EQ(status.value["isRecording"], Value(true));
    EXPECT_EQ(status.value["isPaused"], Value(false));
    // value_or(0) turns a missing or non-numeric count into a failed check.
    EXPECT_GT(status.value["frames"].toInt().value_or(0), 0);

    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    const QString path = dir.filePath("plain.mp4");
    EXPECT_EQ(stopped.value["mp4"], Value(path));
    EXPECT_FALSE(stopped.value.asMap()->contains("m4a")); // no sidecar asked for
    EXPECT_FALSE(stopped.value.asMap()->contains("sidecarFailureReason"));
    EXPECT_TRUE(isRegularMp4(path)); // finished where it was written, nothing beside it

    const ProbeResult p = probe(path, true);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.video["codec_name"], "hevc");
    // With hvc1 the HEVC parameter sets are kept in the sample description, not in the stream;
    // some players refuse the other tag, hev1.
    EXPECT_EQ(p.video["codec_tag_string"], "hvc1");
    EXPECT_EQ(p.video["color_space"], "bt709");
    EXPECT_EQ(p.video["color_primaries"], "bt709");
    EXPECT_EQ(p.video["color_transfer"], "bt709");
    EXPECT_EQ(p.video["color_range"], "tv");
    EXPECT_EQ(p.video["pix_fmt"], "yuv420p");
    EXPECT_EQ(p.video["width"], 1440);
    EXPECT_EQ(p.video["height"], 900);
    // Counted by decoding on one side and by the recorder on the other, so a frame lost or doubled
    // on the way into the file shows here. The recorder's count stays readable after the stop.
    EXPECT_EQ(p.frames, channels->recorder()->frameCount());
    const double durationS = stopped.value["durationMs"].toInt().value_or(0) / 1000.0;
    // One frame at 30 a second plus 10 ms, about 43 ms in all: the reply and the container may
    // differ by the last frame's length but not by more.
    EXPECT_NEAR(p.duration, durationS, 1.0 / 30 + 0.01);
    QString decodeErrors;
    EXPECT_TRUE(decodesCleanly(path, &decodeErrors)) << decodeErrors.toStdString();
    EXPECT_EQ(call("status").value["isRecording"], Value(false));

    // The window's own pixels, the right way up: red top left, blue bottom left, white right.
    const QImage frame = frameAt(path, 0.5, QSize(1440, 900));
    // frameAt returns null unless the decoded bytes fit 1440 x 900 exactly, so this also confirms
    // the size of the picture.
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(near(frame.pixelColor(100, 100), Qt::red)) << frame.pixelColor(100, 100).name().toStdString();
    EXPECT_TRUE(near(frame.pixelColor(100, 850), Qt::blue)) << frame.pixelColor(100, 850).name().toStdString();
    EXPECT_TRUE(near(frame.pixelColor(700, 200), Qt::white)) << frame.pixelColor(700, 200).name().toStdString();
}

TEST_F(RecorderChannel, PausedTimeIsCutOut)
{
    QElapsedTimer clock;
    clock.start();
    // Sends a method and notes the clock on both sides of it. The check inside is an EXPECT
    // because a gtest ASSERT cannot be used in a function that returns a value; the caller asserts
    // on the result where it needs it.
    const auto send = [&](const char *method, MethodResult *result = nullptr) {
        const qint64 at = clock.elapsed();
        const MethodResult r = call(QString::fromLatin1(method));
        if (result)
            *result = r;
        EXPECT_TRUE(r.ok()) << method << ": " << r.error.message.toStdString();
        return Sent{at, clock.elapsed()};
    };
    // The start takes arguments and so does not go through send; its two times are taken by hand
    // in the same way.
    const qint64 startAt = clock.elapsed();
    ASSERT_EQ(startRecording("paused.mp4"), MethodResult::success(Value()));
    const Sent start{startAt, clock.elapsed()};
    setAnimating(true);
    letTimePass(1500);
    const Sent pause = send("pause");
    // If the second pause restarted the pause or undid the first, the duration below or the
    // isPaused check would show it.
    EXPECT_EQ(call("pause"), MethodResult::success(Value())); // twice: nothing changes
    EXPECT_EQ(call("status").value["isPaused"], Value(true));
    letTimePass(2000);
    const Sent resume = send("resume");
    letTimePass(1500);
    MethodResult stopped;
    const Sent stop = send("stop", &stopped);
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();

    const qint64 durationMs = stopped.value["durationMs"].toInt().value_or(0);
    // The time actually recorded (give or take the first frame's render and the event
    // loop), far from the 5 s of wall time: within what passed between the calls.
    const qint64 least = (pause.at - start.answered) + (stop.at - resume.answered);
    // The widest reading of the same two stretches: the start took effect when sent and the pause
    // only when answered. With a start sent at 0 and answered at 200, and a pause sent at 1700 and
    // answered at 1710, the first stretch is 1500 in least and 1710 in most.
    const qint64 most = (pause.answered - start.at) + (stop.answered - resume.at);
    EXPECT_GE(durationMs, least - 500) << "active " << least << " to " << most << " ms";
    // The pause lasts 2000 ms, four times the slack, so with prompt answers a pause left in the
    // recording would break this bound.
    EXPECT_LE(durationMs, most + 500) << "active " << least << " to " << most << " ms";
    const ProbeResult p = probe(dir.filePath("paused.mp4"));
    ASSERT_TRUE(p.ok);
    // The reply alone could be right while the file still held the gap, so the container's own
    // duration is checked against it.
    EXPECT_NEAR(p.duration, durationMs / 1000.0, 1.0 / 30 + 0.01);
}

TEST_F(RecorderChannel, QuickPausesLeaveCleanTimestamps)
{
    // Pauses and resumes while the page moves: a frame rendered just before a pause can be
    // handed over after its resume.
    ASSERT_EQ(startRecording("quick-pauses.mp4"), MethodResult::success(Value()));
    setAnimating(true);
    // The lengths vary from round to round, 120 to 230 ms recorded and 30, 45 or 60 ms paused, so
    // the pauses fall at different points between two frames.
    for (int i = 0; i < 12; ++i) {
        letTimePass(120 + 10 * i);
        ASSERT_EQ(call("pause"), MethodResult::success(Value()));
        letTimePass(30 + 15 * (i % 3));
        ASSERT_EQ(call("resume"), MethodResult::success(Value()));
    }
    // Enough frames to judge, however few a loaded machine made meanwhile.
    ASSERT_TRUE(waitUntil([&] { return channels->recorder()->frameCount() > 13; }, 60000));
    letTimePass(300);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    const QString path = dir.filePath("quick-pauses.mp4");
    const std::vector<double> times = frameTimes(path);
    ASSERT_GT(times.size(), 12u);
    // Each frame must start at least 1 ms after the one before it; the 1e-6 absorbs rounding of
    // the printed decimals. A late frame stamped with a time from before the pause would give a
    // zero or negative step.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.001 - 1e-6) << "frame " << i << " at " << times[i];
    // decodesCleanly sets a microsecond time base, which keeps some timestamp complaints away. The
    // plain command is used here because those complaints are what this test looks for.
    const QString errors = plainDecodeErrors(path);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
}

TEST_F(RecorderChannel, StopWhilePausedEndsAtThePause)
{
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(startRecording("stop-paused.mp4"), MethodResult::success(Value()));
    const qint64 started = clock.elapsed();
    letTimePass(1000);
    const qint64 pauseSent = clock.elapsed();
    ASSERT_EQ(call("pause"), MethodResult::success(Value()));
    const qint64 paused = clock.elapsed();
    letTimePass(1500);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok());
    // Between start and pause, within what passed between their calls.
    const qint64 durationMs = stopped.value["durationMs"].toInt().value_or(0);
    // The shortest reading runs from the start's answer to the sending of the pause. With those at
    // 100 and 1100 ms and the pause answered at 1110, the duration must lie between 500 and 1610
    // ms; counting the 1500 ms pause as well would give about 2500.
    EXPECT_GE(durationMs, pauseSent - started - 500);
    EXPECT_LE(durationMs, paused + 500);
    // The frame count outlives the stop and depends on the machine, so the expected map takes it
    // from a status call of its own. The other three fields must be back at their idle values.
    EXPECT_EQ(call("status"), MethodResult::success(ValueMap{{"isRecording", false}, {"isPaused", false},
                                                             {"frames", call("status").value["frames"]}, {"writtenMs", 0}}));
}

TEST_F(RecorderChannel, LongEdgeLimitAndOddSizesGiveEvenFrames)
{
    // The limit only shrinks: 1001 x 701 is below 1920 and just loses its odd column and row,
    // since 4:2:0 video needs even sides. For 960 the factor is 1440 / 960 = 1.5, and 900 / 1.5 =
    // 600.
    const struct {
        QSize window;
        int maxLongEdge;
        int width, height;
    } cases[] = {
        {{1001, 701}, 1920, 1000, 700},
        {{1440, 900}, 960, 960, 600},
        {{1440, 900}, 1000, 1000, 624}, // 1440/1.44 x 900/1.44 = 1000 x 625 -> even 624
    };
    int n = 0;
    for (const auto &c : cases) {
        // The frame size follows from the window, so each case opens its own before the start; the
        // numbered names keep the files apart.
        openWindow(c.window);
        const QString name = QStringLiteral("size-%1.mp4").arg(n++);
        ASSERT_EQ(startRecording(name, {{"maxLongEdge", c.maxLongEdge}}), MethodResult::success(Value()));
        recordUntilWritten(400);
        ASSERT_TRUE(call("stop").ok());
        const ProbeResult p = probe(dir.filePath(name));
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(p.video["width"].toInt(), c.width) << name.toStdString();
        EXPECT_EQ(p.video["height"].toInt(), c.height) << name.toStdString();
        // The picture is scaled, not cropped: red still fills the top-left block.
        const QImage frame = frameAt(dir.filePath(name), 0.1, QSize(c.width, c.height));
        ASSERT_FALSE(frame.isNull());
        // The red block ends between 380 and 420 in window pixels. At 1000 wide the factor is
        // 0.694, so the samples lie at x 263 and 291; in a cropped picture the edge would not have
        // moved and both would be red.
        const double s = double(c.width) / c.window.width();
        EXPECT_TRUE(near(frame.pixelColor(int(380 * s), int(280 * s)), Qt::red));
        EXPECT_TRUE(near(frame.pixelColor(int(420 * s), int(280 * s)), Qt::white));
    }
}

TEST_F(RecorderChannel, SecondRecordingWithTheSameNameGetsANewFile)
{
    ASSERT_EQ(startRecording("same.mp4"), MethodResult::success(Value()));
    recordUntilWritten(500);
    const MethodResult first = call("stop");
    ASSERT_TRUE(first.ok());
    const QString firstPath = dir.filePath("same.mp4");
    ASSERT_EQ(first.value["mp4"], Value(firstPath));
    // Taken while only the first recording exists, to be compared once the second has finished.
    const QByteArray firstHash = sha1(firstPath);
    // A sidecar left by another recording also keeps its name from being reused.
    QFile sidecar(dir.filePath("same (2).m4a"));
    // An empty file is enough, as it is the name that counts. "same (2).mp4" itself is free, yet
    // it must be passed over, because a recording and its sidecar share one base name.
    ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
    sidecar.close();

    ASSERT_EQ(startRecording("same.mp4"), MethodResult::success(Value()));
    recordUntilWritten(500);
    const MethodResult second = call("stop");
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.value["mp4"], Value(dir.filePath("same (3).mp4")));
    // A new name in the reply does not prove that the old file was left alone; the unchanged hash
    // does.
    EXPECT_EQ(sha1(firstPath), firstHash);
    EXPECT_TRUE(probe(dir.filePath("same (3).mp4")).ok);
}

TEST_F(RecorderChannel, UnwritableFolderFailsTheStart)
{
    // A plain file where a folder is needed makes the path impossible for any user, whereas a
    // folder without write permission would not stop root.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const MethodResult r = startRecording("file/inside/x.mp4");
    ASSERT_EQ(r.kind, MethodResult::Kind::Error);
    EXPECT_EQ(r.error.code, "START_FAILED");
    // Only the opening of the message is fixed; the cause that follows it is not compared.
    EXPECT_TRUE(r.error.message.startsWith("Video writer failed to start: ")) << r.error.message.toStdString();
    EXPECT_EQ(call("status").value["isRecording"], Value(false));
}

TEST_F(RecorderChannel, StopSentWhileTheStartIsOpeningRunsOnceItIsOpen)
{
    // Both calls sent at once: the start answers only once the file is open, so the stop
    // arrives while it is still opening.
    const auto startThenStop = [&](const QString &path) {
        std::optional<MethodResult> started, stopped;
        // The channel is used directly because call returns only with the answer in hand, and then
        // the stop could never overtake the opening of the file.
        MethodChannel recorder(messenger.app(), names::recorder);
        recorder.invokeMethod("start", ValueMap{{"outputPath", path}}, [&](MethodResult r) { started = r; });
        recorder.invokeMethod("stop", Value(), [&](MethodResult r) {
            EXPECT_TRUE(started.has_value()) << "the stop answered before the start";
            stopped = r;
        });
        EXPECT_TRUE(waitUntil([&] { return started && stopped; }, 60000));
        // If an answer never came, a "timeout" failure stands in for it, so the checks below fail
        // with a readable value and no empty optional is read.
        return std::pair(started.value_or(MethodResult::failure("timeout", "")),
                         stopped.value_or(MethodResult::failure("timeout", "")));
    };

    const auto [started, stopped] = startThenStop(dir.filePath("quick.mp4"));
    EXPECT_EQ(started, MethodResult::success(Value()));
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    EXPECT_EQ(stopped.value["mp4"], Value(dir.filePath("quick.mp4")));
    const ProbeResult p = probe(dir.filePath("quick.mp4"), true);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    // Even a stop sent straight after the start must leave a playable file with a picture in it.
    EXPECT_GE(p.frames, 1);
    EXPECT_EQ(call("status").value["isRecording"], Value(false));

    // A start that fails leaves its stop nothing to end.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through a plain file, so the opening fails while the stop is already waiting.
    // That stop must still be answered, in the same words as one sent to an idle recorder.
    const auto [failedStart, lateStop] = startThenStop(dir.filePath("file/x.mp4"));
    EXPECT_EQ(failedStart.error.code, "START_FAILED");
    EXPECT_EQ(lateStop, MethodResult::failure("STOP_FAILED", "Not currently recording"));

    // The recorder is usable afterwards.
    ASSERT_EQ(startRecording("after.mp4"), MethodResult::success(Value()));
    // A stop still held back from the failed start would end this recording early or make its own
    // stop fail.
    recordUntilWritten(300);
    ASSERT_TRUE(call("stop").ok());
    EXPECT_TRUE(probe(dir.filePath("after.mp4")).ok);
}

TEST_F(RecorderChannel, MissingRecordingsFolderIsCreated)
{
    // Two levels are missing here, so creating just the last folder would not be enough.
    ASSERT_EQ(startRecording("deep/recordings/x.mp4"), MethodResult::success(Value()));
    recordUntilWritten(300);
    ASSERT_TRUE(call("stop").ok());
    EXPECT_TRUE(probe(dir.filePath("deep/recordings/x.mp4")).ok);
}

TEST_F(RecorderChannel, EnlargedCursorIsDrawnAtThePointerAfterTheWindowMoves)
{
    // A 16 x 24 point red cursor with its hot spot at (4, 4): drawn 28 x 42 pixels at 1x.
    QPixmap pixmap(16, 24);
    // Magenta is far from the window's red, blue and white in at least one channel, so near cannot
    // take one for the other.
    pixmap.fill(QColor(255, 0, 255));
    // The hot spot grows with the picture: 28 / 16 = 1.75 makes its 4 points 7 pixels, so with the
    // pointer at (700, 200) the drawn corner lies at (693, 193).
    window->setCursor(QCursor(pixmap, 4, 4));
    QCursor::setPos(window->mapToGlobal(QPoint(700, 200)));
    // The phases are timed from the start's answer: the video's timeline starts between
    // the start's sending and its answer.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(startRecording("cursor.mp4"), MethodResult::success(Value()));
    const double startLag = clock.elapsed() / 1000.0;
    // From here on zero is the moment of the start's answer; startLag keeps how much earlier the
    // video's own zero may be.
    clock.restart();
    letTimePass(1000);
    const double moved = clock.elapsed() / 1000.0;
    // Moving the window under a pointer that keeps its place inside it.
    window->setPosition(window->position() + QPoint(120, 60));
    // The move is carried out by the window system in its own time. Until it shows, mapToGlobal
    // still gives the old place, and the pointer would be put at the wrong spot in the window.
    ASSERT_TRUE(waitUntil([&] { return window->mapToGlobal(QPoint(0, 0)).x() >= 120; }, 30000));
    QCursor::setPos(window->mapToGlobal(QPoint(700, 200)));
    // Between moved and back the pointer's place in the window is not certain, so no frame is
    // sampled from that stretch.
    const double back = clock.elapsed() / 1000.0;
    letTimePass(1000);
    const double left = clock.elapsed() / 1000.0;
    // The window is 1440 wide, so x 1500 lies beyond its right edge.
    QCursor::setPos(window->mapToGlobal(QPoint(1500, 200))); // outside: no cursor
    const double outside = clock.elapsed() / 1000.0;
    letTimePass(1000);
    const double stopSent = clock.elapsed() / 1000.0;
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok());
    const QString path = dir.filePath("cursor.mp4");
    // Printed on every run, so that a wrong colour can be set against the real times of the
    // phases.
    std::printf("window moved at %.3f s, pointer back %.3f, outside %.3f to %.3f, stop at %.3f (start answered after %.3f s)\n",
                moved, back, left, outside, stopSent, startLag);

    const QColor magenta(255, 0, 255);
    // In the middle of each phase; the timeline may run up to startLag ahead of the clock.
    for (double t : {moved / 2 + startLag / 2, (back + left) / 2 + startLag / 2}) {
        // With moved at 1.0 and a startLag of 0.1 the first sample is at 0.55 s. The phase ends
        // somewhere from 1.0 to 1.1 on the video's timeline, so the sample is well inside it
        // either way.
        const QImage frame = frameAt(path, t, QSize(1440, 900));
        ASSERT_FALSE(frame.isNull());
        // Cursor rectangle: x 693..720, y 193..234 (hot spot 7 px in from its corner).
        EXPECT_TRUE(near(frame.pixelColor(695, 195), magenta)) << t << " " << frame.pixelColor(695, 195).name().toStdString();
        // Two pixels inside the far corner, while the points below lie just outside the rectangle:
        // together they fix both place and size. A cursor drawn at its plain 16 x 24 would end
        // before this point.
        EXPECT_TRUE(near(frame.pixelColor(718, 232), magenta)) << t << " " << frame.pixelColor(718, 232).name().toStdString();
        EXPECT_TRUE(near(frame.pixelColor(690, 190), Qt::white)) << t;
        EXPECT_TRUE(near(frame.pixelColor(724, 238), Qt::white)) << t;
    }
    const QImage after = frameAt(path, (outside + stopSent) / 2 + startLag / 2, QSize(1440, 900));
    ASSERT_FALSE(after.isNull());
    // This point was under the cursor in both earlier phases, so white shows that the cursor was
    // taken away and not left at its last place.
    EXPECT_TRUE(near(after.pixelColor(705, 210), Qt::white));
}
