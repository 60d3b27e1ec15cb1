// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry: a Qt application object so event loops, timers and channels work.
#include <gtest/gtest.h>

#include <QGuiApplication>

#ifdef ORVANTA_TEST_WEBENGINE
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#endif

int main(int argc, char **argv)
{
#ifdef ORVANTA_TEST_WEBENGINE
    QtWebEngineQuick::initialize();
#endif
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
