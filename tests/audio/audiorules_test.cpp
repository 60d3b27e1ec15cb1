// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone sample rules with synthetic buffers and recording inputs.
#include "audio/audiosamplerules.h"
#include "audio/silencewatch.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvanta::host;

namespace {

// One tick of this timescale is one microphone sample, so frame counts can be added straight to
// tick values. The literals below rely on it being 48000: tick 48000 is meant to equal ms(1000),
// and 48 ticks are 1 ms.
constexpr int kRate = kMicrophoneRate;

// Each sample is 1 because these tests check times, not sound. Zero frames gives an empty but
// non-null sample vector, which the empty buffer case needs.
SampleBuffer buffer(std::int64_t ptsTicks, std::int64_t frames)
{
    return {MediaTime(ptsTicks, kRate), std::make_shared<std::vector<std::int16_t>>(std::size_t(frames), 1)};
}

MediaTime ms(std::int64_t v)
{
    return {v, 1000};
}

// Keeps the start time of each accepted buffer. A refused append returns before recording, so
// begins holds only what would have reached the file. append does not look at ready; honouring
// isReadyForMoreMediaData is left to the code under test.
struct RecordingInput : AudioTrackInput {
    std::vector<MediaTime> begins;
    bool ready = true;
    bool failAppends = false;
    int finished = 0;
    bool isReadyForMoreMediaData() const override { return ready; }
    bool append(const SampleBuffer &b) override
    {
        if (failAppends)
            return false;
        begins.push_back(b.pts);
        return true;
    }
    void markAsFinished() override { ++finished; }
};

// A sidecar whose status and error the test sets by hand. Its status stays Writing until a test
// changes it or finishWriting is called, and an empty session means startSession was never called.
struct FakeSidecar : SidecarOutput {
    RecordingInput in;
    WriterStatus st = WriterStatus::Writing;
    std::optional<QString> error;
    std::optional<MediaTime> session;
    int finishCalls = 0;
    WriterStatus status() const override { return st; }
    std::optional<QString> errorDescription() const override { return error; }
    void startSession(MediaTime at) override { session = at; }
    AudioTrackInput &input() override { return in; }
    void finishWriting() override
    {
        ++finishCalls;
        st = WriterStatus::Completed;
    }
    QString path() const override { return QStringLiteral("/r/a.m4a"); }
};

// A running, unpaused timeline whose first video frame has arrived at source, by default at 1 s or
// tick 48000. The offset is the paused time to take out of later buffer times.
RecorderTimeline recording(MediaTime source = ms(1000), MediaTime offset = MediaTime::zero())
{
    return {true, false, true, source, offset};
}

} // namespace

TEST(MediaTime, ConvertsRoundingHalfAwayFromZero)
{
    // The nanosecond pair straddles half a tick: 10416 * 48000 / 1e9 is 0.499968 and gives 0,
    // while 10417 gives 0.500016 and so 1. The 1/96000 and 3/96000 cases are exactly 0.5 and 1.5
    // ticks; their negative twins tell rounding away from zero apart from always rounding halves
    // up, which would give 0 and -1.
    struct Case {
        MediaTime in;
        int scale;
        std::int64_t out;
    } cases[] = {
        {{10'000'000'000, 1'000'000'000}, 48000, 480000},        // 10 s exactly
        {{10'416, 1'000'000'000}, 48000, 0},                      // 0.49992 tick
        {{10'417, 1'000'000'000}, 48000, 1},                      // 0.500016 tick
        {{1, 96000}, 48000, 1},                                   // exactly half: away from zero
        {{-1, 96000}, 48000, -1},
        {{3, 96000}, 48000, 2},
        {{-3, 96000}, 48000, -2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.in.convertedTo(c.scale).value(), c.out) << c.in.value() << "/" << c.in.timescale();
}

TEST(MediaTime, ComparesAcrossTimescalesAndInfinity)
{
    EXPECT_LT(MediaTime(47999, 48000), MediaTime(1, 1));
    EXPECT_EQ(MediaTime(48000, 48000), MediaTime::fromNanoseconds(1'000'000'000));
    EXPECT_LT(MediaTime::negativeInfinity(), MediaTime(-1'000'000, 1));
    EXPECT_FALSE(MediaTime::negativeInfinity().isValid());
    // Adding 1/1000 s and 48/48000 s is 1 ms plus 1 ms. Equality goes by the time, not by the
    // stored value and timescale.
    EXPECT_EQ((MediaTime(1, 1000) + MediaTime(48, 48000)), MediaTime(2, 1000));
}

TEST(AudioRules, NothingBeforeTheFirstFrameNorWhilePausedOrStopped)
{
    // In the first three cases the buffer starts at 1 s, well after a source time of 0, so only
    // the recording flags can reject it. The last case covers ticks 47520 to 48000, with its end
    // touching the first frame.
    struct Case {
        const char *name;
        RecorderTimeline timeline;
        SampleBuffer buf;
    } cases[] = {
        {"no frame yet", {true, false, false, ms(0), MediaTime::zero()}, buffer(48000, 480)},
        {"paused", {true, true, true, ms(0), MediaTime::zero()}, buffer(48000, 480)},
        {"not recording", {false, false, true, ms(0), MediaTime::zero()}, buffer(48000, 480)},
        {"empty buffer", recording(ms(0)), buffer(48000, 0)},
        // Ends exactly at the first frame: nothing of it is after it.
        {"before first frame", recording(ms(1000)), buffer(48000 - 480, 480)},
    };
    for (const Case &c : cases) {
        // Fresh rules for each case, so no end time or session carries over from the one before.
        AudioSampleRules rules;
        RecordingInput mp4;
        FakeSidecar sidecar;
        EXPECT_FALSE(rules.handle(c.buf, c.timeline, &mp4, &sidecar)) << c.name;
        EXPECT_TRUE(mp4.begins.empty()) << c.name;
        EXPECT_TRUE(sidecar.in.begins.empty()) << c.name;
        EXPECT_FALSE(sidecar.session) << c.name;
    }
}

TEST(AudioRules, ABufferReachingPastTheFirstFrameKeepsOnlyWhatFollowsIt)
{
    AudioSampleRules rules;
    RecordingInput mp4;
    FakeSidecar sidecar;
    // Starts 1 ms before the first frame (at 1 s).
    const auto end = rules.handle(buffer(48000 - 48, 480), recording(ms(1000)), &mp4, &sidecar);
    ASSERT_EQ(mp4.begins.size(), 1u);
    EXPECT_EQ(mp4.begins[0], MediaTime(48000, kRate));
    // The buffer spans ticks 47952 to 48432. Its first 48 samples are cut and 432 remain, so the
    // returned end is still 48432; moving the whole buffer to 48000 would have given 48480.
    EXPECT_EQ(*end, MediaTime(48000 + 480 - 48, kRate));
    EXPECT_EQ(sidecar.in.begins, mp4.begins);
    EXPECT_EQ(*sidecar.session, MediaTime(48000, kRate));
}

TEST(AudioRules, NothingTakenAfterTheStopTime)
{
    AudioSampleRules rules;
    RecordingInput mp4;
    FakeSidecar sidecar;
    RecorderTimeline stopping = recording(ms(1000));
    // The stop time applies while the timeline still says it is recording, so late buffers are
    // limited by their times and not by the flag.
    stopping.endTime = ms(2000);
    // Reaches 5 ms past the stop: cut there. Starts at the stop: dropped.
    EXPECT_EQ(*rules.handle(buffer(96000 - 720, 960), stopping, &mp4, &sidecar), ms(2000));
    // The first buffer ran from tick 95280 to 96240 and lost its last 240 samples. This one starts
    // exactly at 96000, so nothing of it lies before the stop.
    EXPECT_FALSE(rules.handle(buffer(96000, 960), stopping, &mp4, &sidecar));
    EXPECT_EQ(mp4.begins.size(), 1u);
    EXPECT_EQ(rules.sidecarLastWrittenEndPts(), ms(2000));
}

TEST(AudioRules, OverlapMovesTheBufferToThePreviousEndInBothFiles)
{
    AudioSampleRules rules;
    RecordingInput mp4;
    FakeSidecar sidecar;
    // 20 ms buffers; the second starts 5 ms before the first ends.
    const auto end1 = rules.handle(buffer(48000, 960), recording(), &mp4, &sidecar);
    const auto end2 = rules.handle(buffer(48000 + 960 - 240, 960), recording(), &mp4, &sidecar);
    ASSERT_EQ(mp4.begins.size(), 2u);
    EXPECT_EQ(mp4.begins[1], MediaTime(48000 + 960, kRate));
    EXPECT_EQ(sidecar.in.begins, mp4.begins);
    EXPECT_EQ(*end1, MediaTime(48960, kRate));
    // The second buffer claims tick 48720 but is moved 240 ticks to 48960. It keeps all its 960
    // samples, so its end moves as well, to 49920; trimming the overlap would have ended it at
    // 49680.
    EXPECT_EQ(*end2, MediaTime(48000 + 1920, kRate));
    EXPECT_EQ(rules.sidecarLastWrittenEndPts(), MediaTime(48000 + 1920, kRate));
    // The sidecar's session starts at its first sample.
    EXPECT_EQ(*sidecar.session, MediaTime(48000, kRate));
}

TEST(AudioRules, TenSecondPauseContinuesRightAfterTheAudioBeforeIt)
{
    AudioSampleRules rules;
    RecordingInput mp4;
    FakeSidecar sidecar;
    rules.handle(buffer(48000, 960), recording(), &mp4, &sidecar);
    // Resumed after 10 s (in nanoseconds, as the video side measures it); the next buffer
    // carries the host time 10 s after the end of the last one.
    const RecorderTimeline resumed = recording(ms(1000), MediaTime::fromNanoseconds(10'000'000'000));
    // Tick 528960 less the 480000 ticks of pause is 48960, exactly where the first buffer ended.
    rules.handle(buffer(48960 + 480000, 960), resumed, &mp4, &sidecar);
    ASSERT_EQ(mp4.begins.size(), 2u);
    EXPECT_EQ(mp4.begins[1], MediaTime(48960, kRate)); // no gap, no overlap
    EXPECT_EQ(sidecar.in.begins, mp4.begins);
    // An offset that is not a whole number of ticks is rounded into the buffer's timescale.
    const RecorderTimeline odd = recording(ms(1000), MediaTime::fromNanoseconds(10'000'010'417));
    // The offset is 480000.500016 ticks and rounds to 480001, so 529921 becomes 49920, the end of
    // the second buffer. Rounding down would give 49921 and leave a gap of one tick.
    rules.handle(buffer(49920 + 480001, 960), odd, &mp4, &sidecar);
    EXPECT_EQ(mp4.begins[2], MediaTime(49920, kRate));
}

TEST(AudioRules, MP4NotReadyOrFailingLeavesItsEndAlone)
{
    AudioSampleRules rules;
    RecordingInput mp4;
    mp4.failAppends = true;
    EXPECT_FALSE(rules.handle(buffer(48000, 960), recording(), &mp4, nullptr));
    // The end time advances only after a successful append. If a refused buffer moved it, later
    // buffers would be placed after audio the file does not hold.
    EXPECT_FALSE(rules.lastAudioWrittenEndPts().isValid());
    mp4.failAppends = false;
    mp4.ready = false;
    EXPECT_FALSE(rules.handle(buffer(48960, 960), recording(), &mp4, nullptr));
    mp4.ready = true;
    EXPECT_TRUE(rules.handle(buffer(49920, 960), recording(), &mp4, nullptr));
    // The accepted buffer keeps its own time; it is not pulled back to fill the place of the two
    // that were lost.
    EXPECT_EQ(mp4.begins, std::vector<MediaTime>{MediaTime(49920, kRate)});
}

TEST(AudioRules, SidecarAppendFailureIsRecordedOnceAndNeverStopsTheMP4)
{
    AudioSampleRules rules;
    RecordingInput mp4;
    FakeSidecar sidecar;
    rules.handle(buffer(48000, 960), recording(), &mp4, &sidecar);
    sidecar.in.failAppends = true;
    sidecar.error = QStringLiteral("disk full");
    rules.handle(buffer(48960, 960), recording(), &mp4, &sidecar);
    // Changing the writer's error after the failure shows that the reason was captured at the
    // first failed append and is not read again later.
    sidecar.error = QStringLiteral("later error");
    rules.handle(buffer(49920, 960), recording(), &mp4, &sidecar);
    EXPECT_EQ(mp4.begins.size(), 3u);
    EXPECT_EQ(sidecar.in.begins.size(), 1u);
    EXPECT_TRUE(rules.sidecarFailed());
    EXPECT_EQ(sidecar.in.finished, 1);
    EXPECT_EQ(rules.sidecarFailureReason(), QStringLiteral("disk full"));
    // Still finished at stop: the audio before the failure is kept, and the reason too.
    EXPECT_EQ(rules.finishSidecar(&sidecar), QStringLiteral("/r/a.m4a"));
    EXPECT_EQ(sidecar.in.finished, 1);
    EXPECT_EQ(rules.sidecarFailureReason(), QStringLiteral("disk full"));
}

TEST(AudioRules, SidecarFailureWithoutWriterErrorSaysAppendFailed)
{
    AudioSampleRules rules;
    FakeSidecar sidecar;
    sidecar.in.failAppends = true;
    // With no MP4 input the sidecar is still served, so the two outputs do not depend on each
    // other.
    rules.handle(buffer(48000, 960), recording(), nullptr, &sidecar);
    EXPECT_EQ(rules.sidecarFailureReason(), QStringLiteral("append failed"));
}

TEST(AudioRules, SidecarWithoutAnySampleEndsWithItsWriterStatus)
{
    AudioSampleRules rules;
    FakeSidecar sidecar;
    // Without a sample no session was started, so finishWriting is not called and no path comes
    // back. The reason carries the numeric status, here Writing, which prints as 1.
    EXPECT_EQ(rules.finishSidecar(&sidecar), std::nullopt);
    EXPECT_EQ(sidecar.finishCalls, 0);
    EXPECT_EQ(rules.sidecarFailureReason(), QStringLiteral("sidecar writer status: 1"));
}

TEST(AudioRules, FirstReasonWins)
{
    AudioSampleRules rules;
    rules.recordFailure(QStringLiteral("microphone not available"));
    rules.recordFailure(QStringLiteral("other"));
    FakeSidecar sidecar;
    // Finishing a sidecar without samples would record its writer status as the reason, as in the
    // test above, but the earlier reason stays until reset.
    rules.finishSidecar(&sidecar);
    EXPECT_EQ(rules.sidecarFailureReason(), QStringLiteral("microphone not available"));
    rules.reset();
    EXPECT_EQ(rules.sidecarFailureReason(), std::nullopt);
}

TEST(AudioRules, SidecarNotWritingReceivesNothing)
{
    AudioSampleRules rules;
    RecordingInput mp4;
    FakeSidecar sidecar;
    sidecar.st = WriterStatus::Failed;
    rules.handle(buffer(48000, 960), recording(), &mp4, &sidecar);
    EXPECT_FALSE(sidecar.session);
    EXPECT_TRUE(sidecar.in.begins.empty());
    EXPECT_EQ(mp4.begins.size(), 1u);
}

TEST(SilenceWatch, TenSecondsWithoutABlockAboveMinus50DbfsIsSilent)
{
    using Change = SilenceWatch::Change;
    // 100 ms blocks of a peak level; counting says whether the recording runs.
    auto block = [](int peak) {
        // Only every seventh sample is non-zero, with alternating sign, so the block's RMS is
        // about 8.5 dB below its peak. The -49 dBFS case therefore passes as sound only if the
        // peak is measured.
        std::vector<std::int16_t> b(SilenceWatch::kBlockFrames, 0);
        for (std::size_t i = 0; i < b.size(); i += 7)
            b[i] = std::int16_t(i % 2 ? peak : -peak);
        return b;
    };
    // The limit of -50 dBFS is a peak of about 104 out of 32768, so 98 falls just below it and 116
    // just above.
    const struct {
        const char *name;
        int peak;
        bool silent;
    } levels[] = { { "digital silence", 0, true }, { "-70 dBFS noise floor", 10, true }, { "-50.5 dBFS", 98, true },
        { "-49 dBFS", 116, false }, { "speech", 12000, false } };
    for (const auto &level : levels) {
        SCOPED_TRACE(level.name);
        SilenceWatch watch;
        const auto b = block(level.peak);
        int changedAt = -1;
        // Running 20 blocks past the limit also checks that the change is reported once: a repeat
        // would overwrite changedAt with a later index.
        for (int i = 0; i < 120; ++i)
            if (watch.feed(b.data(), b.size(), true) == Change::BecameSilent)
                changedAt = i;
        EXPECT_EQ(changedAt, level.silent ? 99 : -1); // the hundredth block: 10 s
    }

    // Paused time does not count; sound resets the count and ends a silence once.
    SilenceWatch watch;
    const auto quiet = block(10);
    const auto loud = block(12000);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(watch.feed(quiet.data(), quiet.size(), true), Change::None);
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(watch.feed(quiet.data(), quiet.size(), false), Change::None); // paused
    Change last = Change::None;
    // Sixty quiet blocks before the pause and forty after make one hundred, so the last call
    // reports the silence. A pause therefore holds the count; it neither adds to it nor clears it.
    for (int i = 0; i < 40; ++i)
        last = watch.feed(quiet.data(), quiet.size(), true);
    EXPECT_EQ(last, Change::BecameSilent);
    EXPECT_EQ(watch.feed(loud.data(), loud.size(), true), Change::SoundReturned);
    EXPECT_EQ(watch.feed(loud.data(), loud.size(), true), Change::None);
    EXPECT_FALSE(watch.silent());
}
