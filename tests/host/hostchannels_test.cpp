// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/eventloop.h"
#include "window/hostchannels.h"
#include "window/mainwindow.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/eventchannel.h>

#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace orvanta::channel;
using orvanta::host::HostChannels;
using orvanta::test::waitUntil;

namespace {

// Checks how the host's channels are tied to the main window: what they answer while it lives and
// after it is destroyed, how speech events reach a listener, and how the window itself is framed,
// closed and announced. Calls start on the app side of a messenger, pass through HostChannels and
// are awaited on the event loop. Each channel test creates its messenger first, so it outlives the
// channels registered on it.
MethodResult call(Messenger &messenger, const QString &channel, const QString &method, const Value &args = ValueMap{})
{
    std::optional<MethodResult> result;
    MethodChannel(messenger.app(), channel).invokeMethod(method, args, [&](MethodResult r) { result = r; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    return result.value_or(MethodResult::failure("timeout", ""));
}

} // namespace

TEST(HostChannels, EveryRegistryChannelAnswersWhileTheWindowLives)
{
    Messenger messenger;
    auto window = std::make_unique<orvanta::host::MainWindow>();
    HostChannels channels(messenger.host(), window.get());
    for (const QString &name : {names::windowCapture, names::recorder, names::speech, names::bookmarks,
                                names::permissions, names::finder, names::webcamControl, names::webContent, names::lifecycle}) {
        EXPECT_EQ(call(messenger, name, "someMethod"), MethodResult::notImplemented()) << name.toStdString();
    }
}

TEST(HostChannels, WeaklyHeldWindowAnswersNoWindowOnceGone)
{
    Messenger messenger;
    auto window = std::make_unique<orvanta::host::MainWindow>();
    HostChannels channels(messenger.host(), window.get());
    // The channels outlive the window from here on, so they must notice that it is gone instead of
    // using the pointer they were given.
    window.reset();

    const auto gone = [](const char *code) { return MethodResult::failure(code, "Window deallocated"); };
    // The window check comes before the argument check: with a window, this call without a path
    // would answer badArguments. Note that permissions spells its code noWindow, unlike the other
    // three.
    EXPECT_EQ(call(messenger, names::bookmarks, "createBookmark"), gone("NO_WINDOW"));
    EXPECT_EQ(call(messenger, names::recorder, "start"), gone("NO_WINDOW"));
    EXPECT_EQ(call(messenger, names::windowCapture, "capture"), gone("NO_WINDOW"));
    EXPECT_EQ(call(messenger, names::permissions, "check"), gone("noWindow"));
    // Not tied to the window: the stateless finder and the speech recogniser.
    EXPECT_EQ(call(messenger, names::finder, "reveal"), MethodResult::failure("INVALID_ARGS", "reveal requires a path"));
    EXPECT_EQ(call(messenger, names::speech, "pause"), MethodResult::notImplemented());
}

TEST(HostChannels, WindowHasTheDocumentedFrame)
{
    orvanta::host::MainWindow window;
    EXPECT_EQ(window.title(), "Orvanta");
    EXPECT_EQ(window.size(), QSize(1440, 900));
    EXPECT_EQ(window.minimumSize(), QSize(960, 600));
}

TEST(HostChannels, SpeechEventsReachTheListenerAndAreDroppedWithoutOne)
{
    Messenger messenger;
    orvanta::host::MainWindow window;
    HostChannels channels(messenger.host(), &window);
    auto &speech = channels.speechStreamHandler();
    // Sent before anyone listens. The final comparison expects "hello world" alone, which shows
    // that this event was dropped and not queued for the first listener.
    speech.send("nobody hears this");

    auto stream = EventStream::create(messenger.app(), names::speechEvents);
    auto sub = stream->listen();
    std::vector<Value> events;
    QObject::connect(sub.get(), &EventSubscription::event, [&](const Value &v) { events.push_back(v); });
    // Listening takes effect only once its message has been handled on the host side. Sending
    // before that would lose the event just like the first one.
    ASSERT_TRUE(waitUntil([&] { return speech.hasListener(); }));
    speech.send("hello world");
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<Value>{Value("hello world")});

    // Destroying the subscription is what cancels it; the host learns of that through the event
    // loop, hence the wait.
    sub.reset();
    ASSERT_TRUE(waitUntil([&] { return !speech.hasListener(); }));
}

TEST(HostChannels, ClosingTheWindowEndsTheApplication)
{
    orvanta::host::MainWindow window;
    window.show();
    bool timedOut = false;
    // Delayed so that the close happens inside exec() below. Closed any earlier, the window would
    // have no running loop to end.
    QTimer::singleShot(100, &window, [&] { window.close(); });
    QTimer::singleShot(5000, qApp, [&] {
        timedOut = true;
        qApp->quit();
    });
    qApp->exec(); // returns when the last window closes
    EXPECT_FALSE(timedOut);
}

TEST(HostChannels, TheFirstFrameIsAnnouncedOnceHoweverManyFramesFollow)
{
    orvanta::host::MainWindow window;
    int announced = 0;
    QObject::connect(&window, &orvanta::host::MainWindow::firstFrameShown, [&] { ++announced; });
    window.show();
    // Several frames swap before the GUI thread gets to the first announcement.
    for (int i = 0; i < 5; ++i) {
        // The loop deliberately handles no events for about 150 ms (5 times 30 ms), so
        // announcements from several frames can pile up for the GUI thread. The changing colour
        // makes successive frames differ.
        window.setColor(i % 2 ? Qt::white : Qt::gray);
        window.update();
        QThread::msleep(30);
    }
    ASSERT_TRUE(waitUntil([&] { return announced > 0; }, 10000));
    // Five more frames, this time with events handled in between, cover a repeat that arrives
    // after the first announcement was delivered.
    for (int i = 0; i < 5; ++i) {
        window.update();
        orvanta::test::drainEvents();
        QThread::msleep(20);
    }
    EXPECT_EQ(announced, 1);
}
