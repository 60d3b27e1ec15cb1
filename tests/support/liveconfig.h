// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bookmarks/bookmarkshandler.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"
#include "support/awaittask.h"
#include "support/eventloop.h"

#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace orvanta::test {

/// A host file picker that is always cancelled.
struct NoPicker : host::FilePicker {
    std::optional<QString> pickFolder(const host::FolderPickerRequest &) override { return std::nullopt; }
    std::optional<QString> pickImage(const host::ImagePickerRequest &) override { return std::nullopt; }
};

/// The failure a task must end with; fails the test when it ends otherwise.
template <typename Error, typename T> Error expectThrows(QCoro::Task<T> &&task)
{
    try {
        awaitTask(std::move(task));
    } catch (const Error &e) {
        return e;
    }
    ADD_FAILURE() << "expected " << typeid(Error).name();
    throw std::runtime_error("no error");
}

/// The real configuration store in a temporary data folder and the real host bookmark
/// handler behind the channels; a fresh state container per test, loaded.
struct LiveConfig : ::testing::Test {
    QTemporaryDir data;
    channel::Messenger messenger;
    QWindow window;
    host::BookmarksHandler host { messenger.host(), &window, std::make_unique<NoPicker>() };
    std::unique_ptr<app::AppScope> scope;

    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        scope = std::make_unique<app::AppScope>();
        app::HostEndpoint::install(*scope, messenger.app());
        ASSERT_TRUE(waitUntil([&] { return !config().isLoading(); }));
    }
    void TearDown() override { scope.reset(); }

    app::AppConfigNotifier &config() { return scope->get<app::AppConfigNotifier>(); }
    const app::AppConfig &current() { return *config().state().data(); }
};

} // namespace orvanta::test
