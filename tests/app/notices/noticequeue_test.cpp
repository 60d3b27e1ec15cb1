// SPDX-License-Identifier: GPL-3.0-or-later
// The notice queue: snack bars one at a time for their duration, error pills until dismissed.
#include "core/notices/noticequeue.h"
#include "core/time/scheduler.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvanta::app;

TEST(NoticeQueue, SnackBarsShowOneAtATimeEachForItsDuration)
{
    ManualScheduler clock;
    NoticeQueue queue(clock);
    QSignalSpy changed(&queue, &NoticeQueue::snackBarChanged);
    EXPECT_FALSE(queue.snackBarShown());

    queue.showSnackBar("Settings saved");
    queue.showErrorSnackBar("Could not switch workspace.", 2000);
    queue.showSnackBar("Workspace 'Acme' created");
    EXPECT_EQ(queue.snackBarText(), "Settings saved");
    EXPECT_FALSE(queue.snackBarIsError());
    EXPECT_EQ(queue.waitingSnackBars(), 2);

    clock.advance(3999);
    EXPECT_EQ(queue.snackBarText(), "Settings saved");
    clock.advance(1);
    EXPECT_EQ(queue.snackBarText(), "Could not switch workspace.");
    EXPECT_TRUE(queue.snackBarIsError());

    // Dismissed early: the next follows at once with its own full time.
    clock.advance(500);
    queue.dismissSnackBar();
    EXPECT_EQ(queue.snackBarText(), "Workspace 'Acme' created");
    clock.advance(3999);
    EXPECT_TRUE(queue.snackBarShown());
    clock.advance(1);
    EXPECT_FALSE(queue.snackBarShown());
    EXPECT_EQ(queue.snackBarText(), "");
    EXPECT_EQ(clock.pending(), 0);
    EXPECT_EQ(changed.count(), 4);

    queue.dismissSnackBar(); // nothing shown: nothing happens
    EXPECT_EQ(changed.count(), 4);
}

TEST(NoticeQueue, PillsStayUntilDismissedAndKeepTheirOrder)
{
    ManualScheduler clock;
    NoticeQueue queue(clock);
    QSignalSpy pushed(&queue, &NoticeQueue::pillPushed);
    queue.pushErrorPill("Recording failed: Disk full");
    queue.pushErrorPill("Audio sidecar failed: no microphone — video saved OK");
    clock.advance(60000); // pills do not expire in the queue: their view counts from when each shows
    ASSERT_EQ(queue.pills().size(), 2);
    EXPECT_EQ(pushed.count(), 2);
    EXPECT_NE(queue.pills()[0].id, queue.pills()[1].id);
    EXPECT_EQ(queue.pillsForQml().size(), 2);

    queue.dismissPill(queue.pills()[0].id);
    ASSERT_EQ(queue.pills().size(), 1);
    EXPECT_EQ(queue.pills()[0].text, "Audio sidecar failed: no microphone — video saved OK");
    queue.dismissPill(12345); // unknown ids are ignored
    EXPECT_EQ(queue.pills().size(), 1);
    EXPECT_FALSE(queue.snackBarShown()) << "pills are not snack bars";
}
