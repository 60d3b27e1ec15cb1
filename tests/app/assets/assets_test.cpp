// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/entry.h"

#include <QFile>
#include <gtest/gtest.h>

// Opens the welcome page and the licence by their resource paths and checks their text, which
// works only after the page URL call has brought in the library.
TEST(Assets, WelcomeDocumentAndLicenceShipInsideTheLibrary)
{
    ASSERT_TRUE(orvanta::app::rootPageUrl().isValid()); // loads the library that carries them
    QFile welcome(":/assets/data/welcome.md");
    ASSERT_TRUE(welcome.open(QIODevice::ReadOnly));
    EXPECT_TRUE(welcome.readAll().startsWith("# Welcome to Orvanta"));
    QFile licence(":/assets/LICENSE.txt");
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    EXPECT_TRUE(licence.readAll().contains("GNU GENERAL PUBLIC LICENSE"));
}
