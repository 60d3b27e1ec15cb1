// SPDX-License-Identifier: GPL-3.0-or-later
// A recording keeps the computer awake while it runs, and only then: held at start and
// resume, given back at pause and stop (real buses with a stand-in portal).
#include "recorderfixture.h"
#include "support/standinbuses.h"

#include "recorder/windowrecorder.h"

using namespace orvanta;
using namespace orvanta::test;
using channel::MethodResult;
using channel::Value;

TEST_F(RecorderFixture, TheComputerStaysAwakeWhileRecordingAndNotPaused)
{
    PrivateBus session;
    PrivateBus system;
    ASSERT_FALSE(session.address().isEmpty()) << "dbus-daemon did not start";
    QDBusConnection portalBus = session.connect(QStringLiteral("stand-in"));
    StandInPortal portal(portalBus);
    ASSERT_TRUE(portalBus.registerObject(
        QStringLiteral("/org/freedesktop/portal/desktop"), &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    channels->recorder()->setSleepInhibitor(std::make_unique<host::SleepInhibitor>(
        session.connector(QStringLiteral("recorder")), system.connector(QStringLiteral("recorder"))));

    ASSERT_EQ(startRecording("awake.mp4"), MethodResult::success(Value()));
    ASSERT_TRUE(waitUntil([&] { return portal.live() == std::vector<bool> { true }; }, patience));
    ASSERT_EQ(portal.calls.size(), 1u);
    EXPECT_EQ(portal.calls[0].flags, 4u | 8u) << "suspend and idle";
    EXPECT_EQ(portal.calls[0].options.value("reason"), QVariant(QStringLiteral("Recording")));

    EXPECT_TRUE(call("pause").ok());
    EXPECT_TRUE(waitUntil([&] { return portal.live() == std::vector<bool> { false }; }, patience));
    EXPECT_TRUE(call("resume").ok());
    // The ended request stays false and a second one appears beside it: a resume asks anew.
    EXPECT_TRUE(waitUntil([&] { return portal.live() == std::vector<bool> { false, true }; }, patience));
    EXPECT_TRUE(call("stop").ok());
    EXPECT_TRUE(waitUntil([&] { return portal.live() == std::vector<bool> { false, false }; }, patience));
}
