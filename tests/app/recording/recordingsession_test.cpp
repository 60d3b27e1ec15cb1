// SPDX-License-Identifier: GPL-3.0-or-later
// The recording as the application sees it: stop results, output paths and the small
// session stores.
#include "core/errors/errors.h"
#include "core/state/appscope.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/recording/domain/outputpath.h"
#include "features/recording/domain/recordingoutput.h"
#include "recordingfixtures.h"
#include "support/awaittask.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using namespace std::chrono_literals;
using test::workspaceWith;

namespace {

// Checks what a stopped recording hands to the application: its output in map and text form, the
// path it is written to, and the stores that keep a warning or an outcome. The conversion and path
// tests use fixed inputs, so whole strings can be compared. This time has a one-digit month, day,
// hour, minute and second, so lost zero padding would show against 2024-03-05_09-07-02. The store
// tests declare their AppScope first, so it outlives the stores built on it.
const QDateTime kMarch5(QDate(2024, 3, 5), QTime(9, 7, 2));

} // namespace

TEST(RecordingOutput, ReadsAndWritesTheMapForm)
{
    // An explicit null (m4a) and an absent key (the failure reason) both read as no value.
    const Json reply = Json::parse(R"({"mp4": "/r/a.mp4", "durationMs": 59999, "m4a": null})");
    const RecordingOutput out = RecordingOutput::fromJson(reply);
    EXPECT_EQ(out, (RecordingOutput { "/r/a.mp4", std::nullopt, 59999ms, std::nullopt, std::nullopt }));
    // A missing m4a is still written as null, while the other empty fields are left out. Comparing
    // the dumped text also pins the key order, which differs from that of the reply and is not
    // alphabetical.
    EXPECT_EQ(out.toJson().dump(), R"({"mp4":"/r/a.mp4","m4a":null,"durationMs":59999})");
    const RecordingOutput full { "/r/a.mp4", QString("/r/a.m4a"), 1500ms, QString("disk full"), std::nullopt };
    EXPECT_EQ(RecordingOutput::fromJson(full.toJson()), full);
    // The text form prints the fraction in six digits, so 1500 ms becomes 0:00:01.500000.
    EXPECT_EQ(full.toString(),
        "RecordingOutput(mp4: /r/a.mp4, m4a: /r/a.m4a, duration: 0:00:01.500000, sidecarFailureReason: disk full)");
    EXPECT_EQ(toString(RecordingStopOutcome(StopOutcomeFailed { "boom" })), "StopOutcomeFailed(boom)");
    EXPECT_EQ(toString(RecordingStopOutcome(StopOutcomeSuccess { out })),
        "StopOutcomeSuccess(RecordingOutput(mp4: /r/a.mp4, m4a: null, duration: 0:00:59.999000, sidecarFailureReason: "
        "null))");
    // The caption transcript: optional in the reply, written only when there is one, and
    // shown at the end of the text form.
    RecordingOutput captioned = full;
    // Copied from `full`, so the failure reason is set too and the check below can pin the order
    // of the two fields.
    captioned.vtt = "/r/a.vtt";
    EXPECT_EQ(RecordingOutput::fromJson(captioned.toJson()), captioned);
    EXPECT_EQ(captioned.toJson()["vtt"], "/r/a.vtt");
    EXPECT_EQ(RecordingOutput::fromJson(Json::parse(R"({"mp4": "/r/a.mp4", "durationMs": 1, "vtt": null})")).vtt,
        std::nullopt);
    EXPECT_TRUE(captioned.toString().endsWith(", sidecarFailureReason: disk full, vtt: /r/a.vtt)"))
        << captioned.toString().toStdString();
    // Chapters: the file and the count, optional (a host from before chapters sends neither).
    RecordingOutput chaptered = captioned;
    // The map form carries both the file and the count, but the text form shows only the count, as
    // "chapters: 3".
    chaptered.chapters = "/r/a.chapters.vtt";
    chaptered.chapterCount = 3;
    EXPECT_EQ(RecordingOutput::fromJson(chaptered.toJson()), chaptered);
    EXPECT_EQ(chaptered.toJson()["chapterCount"], 3);
    EXPECT_TRUE(chaptered.toString().endsWith(", vtt: /r/a.vtt, chapters: 3)")) << chaptered.toString().toStdString();
    // Null chapters with a count of zero is the same as no chapters: the count reads as 0 and is
    // dropped again on writing.
    const RecordingOutput none
        = RecordingOutput::fromJson(Json::parse(R"({"mp4": "/r/a.mp4", "durationMs": 1, "chapters": null, "chapterCount": 0})"));
    EXPECT_EQ(none.chapters, std::nullopt);
    EXPECT_EQ(none.chapterCount, 0);
    EXPECT_FALSE(none.toJson().contains("chapterCount"));
    // A count sent as a string is rejected, not converted to 3.
    EXPECT_THROW(RecordingOutput::fromJson(Json::parse(R"({"mp4": "/a", "durationMs": 5, "chapterCount": "3"})")),
        ConfigFormatError);
    // Only the video path and the duration are required. The three replies lack the path, have it
    // as null, and lack the duration.
    for (const char *bad : { R"({"durationMs": 5})", R"({"mp4": null, "durationMs": 5})", R"({"mp4": "/a"})" })
        EXPECT_THROW(RecordingOutput::fromJson(Json::parse(bad)), ConfigError) << bad;
}

TEST(OutputPath, FolderRecordingsStemAndExtension)
{
    // The storage folder is the one resolved for the workspace, not the bookmark's cached path.
    EXPECT_EQ(
        recording::buildOutputPath(workspaceWith(QString("/cached")), QString("/Users/a/W"), std::nullopt, kMarch5),
        QString("/Users/a/W/recordings/2024-03-05_09-07-02.mp4"));
    // With no value for the third argument, {slot-title} falls back to project-update. The pattern
    // has no date or time part, so kMarch5 leaves no trace in the name.
    EXPECT_EQ(recording::buildOutputPath(workspaceWith(QString("/w"), RecordingQuality::low, true, "{slot-title}"),
                  QString("/w"), std::nullopt, kMarch5),
        QString("/w/recordings/project-update.mp4"));
    // A workspace without a chosen folder records into its app-managed default folder.
    EXPECT_EQ(
        recording::buildOutputPath(workspaceWith(std::nullopt), QString("/d/workspaces/w1"), QString("x"), kMarch5),
        QString("/d/workspaces/w1/recordings/2024-03-05_09-07-02.mp4"));
    // Without a resolved folder there is no path at all. The next check shows that an empty string
    // counts the same, and that the bookmark's own "/w" is not used in its place.
    EXPECT_EQ(
        recording::buildOutputPath(workspaceWith(std::nullopt), std::nullopt, QString("x"), kMarch5), std::nullopt);
    EXPECT_EQ(
        recording::buildOutputPath(workspaceWith(QString("/w")), QString(""), QString("x"), kMarch5), std::nullopt);
}

TEST(OutputPath, ThePolicysOutputFolderWinsWhenSet)
{
    // Puts an output folder into the policy of a fixture workspace. Both levels go through
    // copyWith: the inner call yields a new policy, the outer one a new workspace holding it.
    auto withOutput = [](std::optional<QString> storage, QString output) {
        Workspace w = workspaceWith(storage);
        return w.copyWith({ .recordingPolicy = w.recordingPolicy().copyWith(
                                { .outputFolderBookmark = SecurityScopedBookmark({ "o", output, false }) }) });
    };
    // The output folder is used as it is, whereas a storage folder gets "/recordings" appended.
    EXPECT_EQ(recording::recordingsFolder(withOutput(QString("/w"), "/talks"), QString("/w")), QString("/talks"));
    // An output folder is enough by itself; no storage folder has to be resolved.
    EXPECT_EQ(recording::recordingsFolder(withOutput(std::nullopt, "/talks"), std::nullopt), QString("/talks"));
    // An output bookmark without a path counts as none.
    EXPECT_EQ(recording::recordingsFolder(withOutput(QString("/w"), ""), QString("/w")), QString("/w/recordings"));
    EXPECT_EQ(recording::recordingsFolder(workspaceWith(QString("/w")), QString("/w")), QString("/w/recordings"));
    // With neither folder there is nothing to fall back on, so the result is empty.
    EXPECT_EQ(recording::recordingsFolder(workspaceWith(std::nullopt), std::nullopt), std::nullopt);
    // buildOutputPath follows the same choice of folder: the file lands directly in /talks.
    EXPECT_EQ(recording::buildOutputPath(withOutput(QString("/w"), "/talks"), QString("/w"), std::nullopt, kMarch5),
        QString("/talks/2024-03-05_09-07-02.mp4"));
}

TEST(RecordingSessionStores, WarningAndRecoverySheetHoldUntilCleared)
{
    AppScope scope;
    RecordingWarningNotifier warning(scope);
    RecoverySheetController sheet(scope);
    // Connected before the first set, so the totals at the end cover every change made in this
    // test.
    int warningChanges = 0, sheetChanges = 0;
    QObject::connect(&warning, &RecordingWarningNotifier::changed, [&] { ++warningChanges; });
    QObject::connect(&sheet, &RecoverySheetController::changed, [&] { ++sheetChanges; });
    EXPECT_FALSE(warning.value().has_value());
    EXPECT_FALSE(sheet.value().has_value());

    warning.set(RecordingError::sidecarFailed("no microphone"));
    ASSERT_TRUE(warning.value().has_value());
    EXPECT_EQ(warning.value()->userMessage(), "Audio sidecar failed: no microphone — video saved OK.");
    EXPECT_EQ(warning.value()->technicalDetail(), "sidecarFailed: no microphone");
    // The stored outcome must compare equal to a separately built one, so both the kind and the
    // message survive the store.
    sheet.set(StopOutcomeFailed { "Not currently recording" });
    EXPECT_EQ(*sheet.value(), RecordingStopOutcome(StopOutcomeFailed { "Not currently recording" }));

    warning.clear();
    sheet.clear();
    sheet.clear(); // already none: no change
    EXPECT_FALSE(warning.value().has_value());
    EXPECT_FALSE(sheet.value().has_value());
    // Each store reports one set and one effective clear. The sheet's second clear finds nothing
    // to remove and emits no signal, so its count is 2 and not 3.
    EXPECT_EQ(warningChanges, 2);
    EXPECT_EQ(sheetChanges, 2);
}

TEST(RecordingHistoryRepo, NoSlotWasUsedRecently)
{
    AppScope scope;
    RecordingHistoryRepo repo(scope);
    // The answer arrives as a coroutine task, so the test has to wait for it before checking the
    // result.
    EXPECT_FALSE(test::awaitTask(repo.wasSlotUsedRecently("slot_a")));
}
