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

const QDateTime kMarch5(QDate(2024, 3, 5), QTime(9, 7, 2));

} // namespace

TEST(RecordingOutput, ReadsAndWritesTheMapForm)
{
    const Json reply = Json::parse(R"({"mp4": "/r/a.mp4", "durationMs": 59999, "m4a": null})");
    const RecordingOutput out = RecordingOutput::fromJson(reply);
    EXPECT_EQ(out, (RecordingOutput { "/r/a.mp4", std::nullopt, 59999ms, std::nullopt }));
    EXPECT_EQ(out.toJson().dump(), R"({"mp4":"/r/a.mp4","m4a":null,"durationMs":59999})");
    const RecordingOutput full { "/r/a.mp4", QString("/r/a.m4a"), 1500ms, QString("disk full") };
    EXPECT_EQ(RecordingOutput::fromJson(full.toJson()), full);
    EXPECT_EQ(full.toString(),
        "RecordingOutput(mp4: /r/a.mp4, m4a: /r/a.m4a, duration: 0:00:01.500000, sidecarFailureReason: disk full)");
    EXPECT_EQ(toString(RecordingStopOutcome(StopOutcomeFailed { "boom" })), "StopOutcomeFailed(boom)");
    EXPECT_EQ(toString(RecordingStopOutcome(StopOutcomeSuccess { out })),
        "StopOutcomeSuccess(RecordingOutput(mp4: /r/a.mp4, m4a: null, duration: 0:00:59.999000, sidecarFailureReason: "
        "null))");
    for (const char *bad : { R"({"durationMs": 5})", R"({"mp4": null, "durationMs": 5})", R"({"mp4": "/a"})" })
        EXPECT_THROW(RecordingOutput::fromJson(Json::parse(bad)), ConfigError) << bad;
}

TEST(OutputPath, FolderRecordingsStemAndExtension)
{
    EXPECT_EQ(recording::buildOutputPath(workspaceWith(QString("/Users/a/W")), std::nullopt, kMarch5),
        QString("/Users/a/W/recordings/2024-03-05_09-07-02.mp4"));
    EXPECT_EQ(recording::buildOutputPath(
                  workspaceWith(QString("/w"), RecordingQuality::low, true, "{slot-title}"), std::nullopt, kMarch5),
        QString("/w/recordings/project-update.mp4"));
    EXPECT_EQ(recording::buildOutputPath(workspaceWith(std::nullopt), QString("x"), kMarch5), std::nullopt);
    EXPECT_EQ(recording::buildOutputPath(workspaceWith(QString("")), QString("x"), kMarch5), std::nullopt);
}

TEST(RecordingSessionStores, WarningAndRecoverySheetHoldUntilCleared)
{
    AppScope scope;
    RecordingWarningNotifier warning(scope);
    RecoverySheetController sheet(scope);
    int warningChanges = 0, sheetChanges = 0;
    QObject::connect(&warning, &RecordingWarningNotifier::changed, [&] { ++warningChanges; });
    QObject::connect(&sheet, &RecoverySheetController::changed, [&] { ++sheetChanges; });
    EXPECT_FALSE(warning.value().has_value());
    EXPECT_FALSE(sheet.value().has_value());

    warning.set(RecordingError::sidecarFailed("no microphone"));
    ASSERT_TRUE(warning.value().has_value());
    EXPECT_EQ(warning.value()->userMessage(), "Audio sidecar failed: no microphone — video saved OK.");
    EXPECT_EQ(warning.value()->technicalDetail(), "sidecarFailed: no microphone");
    sheet.set(StopOutcomeFailed { "Not currently recording" });
    EXPECT_EQ(*sheet.value(), RecordingStopOutcome(StopOutcomeFailed { "Not currently recording" }));

    warning.clear();
    sheet.clear();
    sheet.clear(); // already none: no change
    EXPECT_FALSE(warning.value().has_value());
    EXPECT_FALSE(sheet.value().has_value());
    EXPECT_EQ(warningChanges, 2);
    EXPECT_EQ(sheetChanges, 2);
}

TEST(RecordingHistoryRepo, NoSlotWasUsedRecently)
{
    AppScope scope;
    RecordingHistoryRepo repo(scope);
    EXPECT_FALSE(test::awaitTask(repo.wasSlotUsedRecently("slot_a")));
}
