// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real host window with a small scene, its channels, and a folder for recordings.
#include "support/eventloop.h"
#include "testscene.h"
#include "window/hostchannels.h"
#include "window/mainwindow.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/methodchannel.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace orvanta::test {


// Puts up a real window over a QML scene and drives it the way the app does, through method
// channels. SetUp opens the window, which has to be exposed before HostChannels is built on it;
// call and callOn then send a request from the messenger's app end and wait for the host end to
// answer. Window and channels are separate pointers, so a test can drop either one, or open a new
// pair with another size or scene.
class RecorderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.setAutoRemove(!qEnvironmentVariableIsSet("ORVANTA_KEEP_TEST_FILES"));
        openWindow(QSize(1440, 900));
    }

    void openWindow(QSize size, const QByteArray &scene = kScene)
    {
        // The old channels were built with a pointer to the old window, so they go before the next
        // line destroys it.
        channels.reset();
        window = std::make_unique<host::MainWindow>();
        window->setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(window->engine());
        component.setData(scene, QUrl());
        auto *root = qobject_cast<QQuickItem *>(component.create());
        // A failed assertion leaves only this method, so after a bad scene channels stays null.
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window->setContent(QUrl(), &component, root);
        window->setMinimumSize(QSize(100, 100));
        window->resize(size);
        window->setPosition(0, 0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        channels = std::make_unique<host::HostChannels>(messenger.host(), window.get());
    }

    channel::MethodResult call(const QString &method, const channel::Value &args = {}, int timeoutMs = 60000)
    {
        return callOn(channel::names::recorder, method, args, timeoutMs);
    }

    channel::MethodResult callOn(const QString &name, const QString &method, const channel::Value &args = {},
                                 int timeoutMs = 60000)
    {
        std::optional<channel::MethodResult> result;
        channel::MethodChannel(messenger.app(), name)
            .invokeMethod(method, args, [&](channel::MethodResult r) { result = r; });
        // On a timeout the test is marked failed but runs on, and the caller gets a failure with
        // the code "timeout".
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, timeoutMs)) << method.toStdString();
        return result.value_or(channel::MethodResult::failure("timeout", ""));
    }

    channel::MethodResult startRecording(const QString &name, channel::ValueMap extra = {})
    {
        // The fixture's path replaces an outputPath given in extra.
        extra[QStringLiteral("outputPath")] = dir.filePath(name);
        return call(QStringLiteral("start"), extra);
    }

    /// Records until the file on disk plays at least ms (it grows a fragment at a time): a
    /// loaded machine takes longer to get there. Not while paused.
    void recordUntilWritten(std::int64_t ms, int timeoutMs = 60000)
    {
        EXPECT_TRUE(waitUntil([&] { return channels->recorder()->writtenMs() >= ms; }, timeoutMs))
            << "the file never played " << ms << " ms";
    }

    void setAnimating(bool on) { window->rootObject()->setProperty("animate", on); }

    // Members are destroyed in reverse order: channels before the window it points to, and both
    // before the messenger.
    channel::Messenger messenger;
    std::unique_ptr<host::MainWindow> window;
    std::unique_ptr<host::HostChannels> channels;
    QTemporaryDir dir;
};

} // namespace orvanta::test
