// SPDX-License-Identifier: GPL-3.0-or-later
// The identity marks as QML components bound to the C++ rules and the theme tokens.
#include "core/config/appconfig.h"
#include "core/state/appscope.h"
#include "support/qmlfixture.h"

#include <QDir>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orvanta::test::QmlFixture;

// Builds small QML snippets through QmlFixture, looks up their inner items by name and compares
// their properties with fixed expectations. The first three tests set the properties in the
// snippet itself, so the display rules are seen without any stored configuration. The last one
// leaves the properties out, so the values have to come from a config.json that the test writes
// under a temporary XDG_DATA_HOME before it creates the fixture.
TEST(IdentityMarks, InitialsPlateUsesTokensAndInitials)
{
    QmlFixture qml;
    auto item = qml.create("PresenterInitialsPlate { displayName: 'Ada King Lovelace'; size: 100 }");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->property("color").value<QColor>(), QColor(0xE0, 0xF5, 0xF4)); // presenterAvatar
    auto *text = qml.find(item.get(), "initialsText");
    ASSERT_TRUE(text);
    // Only the first and the last word count: Ada King Lovelace gives A and L, and the middle name
    // is left out.
    EXPECT_EQ(text->property("text").toString(), "AL");
    EXPECT_EQ(text->property("color").value<QColor>(), QColor(0x00, 0x6B, 0x67)); // presenterName
    EXPECT_EQ(text->property("font").value<QFont>().pixelSize(), 32);
}

TEST(IdentityMarks, LabelsNeedAName)
{
    QmlFixture qml;
    // The title alone does not keep the labels on screen: with a null name the whole item hides,
    // even though a title is set.
    auto none = qml.create("PresenterIdentityLabels { displayName: null; title: 'CTO' }");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->isVisible());
    // A name of two spaces is treated like no name, so the check has to look at the trimmed text
    // and not just at the length.
    auto blank = qml.create("PresenterIdentityLabels { displayName: '  '; title: 'CTO' }");
    EXPECT_FALSE(blank->isVisible());
    // A blank title hides only its own line, while the name keeps the item as a whole visible.
    auto noTitle = qml.create("PresenterIdentityLabels { displayName: 'Ada'; title: ' ' }");
    EXPECT_TRUE(noTitle->isVisible());
    EXPECT_FALSE(qml.find(noTitle.get(), "identityTitle")->isVisible());
    auto both = qml.create("PresenterIdentityLabels { displayName: 'Ada'; title: 'CTO' }");
    EXPECT_TRUE(qml.find(both.get(), "identityTitle")->isVisible());
    EXPECT_EQ(qml.find(both.get(), "identityTitle")->property("text").toString(), "CTO");
    EXPECT_EQ(qml.find(both.get(), "identityName")->property("font").value<QFont>().weight(), 700);
}

TEST(IdentityMarks, BadgeShowsLogoOrMonogram)
{
    QTemporaryDir dir;
    // The badge takes a path, so the logo has to be a real image on disk. The temporary directory
    // removes it afterwards.
    const QString logo = dir.filePath("logo.png");
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(logo));

    QmlFixture qml;
    auto withLogo = qml.create(
        QStringLiteral("WorkspaceIdentityBadge { hasWorkspace: true; workspaceName: 'acme'; logoPath: '%1' }")
            .arg(logo));
    ASSERT_TRUE(withLogo);
    // The status is polled because the logo need not be loaded yet when create returns. The
    // monogram is checked only after that.
    EXPECT_TRUE(orvanta::test::waitUntil(
        [&] { return qml.find(withLogo.get(), "workspaceLogo")->property("status").toInt() == 1; }));
    EXPECT_FALSE(qml.find(withLogo.get(), "workspaceMonogram")->isVisible());
    EXPECT_TRUE(qml.find(withLogo.get(), "workspaceName")->isVisible());

    // A deleted logo file shows the monogram.
    ASSERT_TRUE(QFile::remove(logo));
    // The path is still set but its file is gone, so the choice of monogram cannot rest on an
    // empty path alone. The semiOpen state is tested in the same go: it drops the workspace name
    // and keeps the mark.
    auto deleted = qml.create(QStringLiteral("WorkspaceIdentityBadge { hasWorkspace: true; workspaceName: 'acme'; "
                                             "logoPath: '%1'; sidebarState: 'semiOpen' }")
                                  .arg(logo));
    // Lets pending events run first, so that visibility is read after the missing file has had its
    // effect.
    orvanta::test::drainEvents();
    auto *monogram = qml.find(deleted.get(), "workspaceMonogram");
    EXPECT_TRUE(monogram->isVisible());
    EXPECT_EQ(monogram->property("color").value<QColor>(), QColor(0xE0, 0xF5, 0xF4));
    EXPECT_FALSE(qml.find(deleted.get(), "workspaceName")->isVisible());

    // The sidebar state wins over the workspace: with hidden the badge disappears although there
    // is a workspace to show.
    auto hidden
        = qml.create("WorkspaceIdentityBadge { hasWorkspace: true; workspaceName: 'acme'; sidebarState: 'hidden' }");
    EXPECT_FALSE(hidden->isVisible());
    auto noWorkspace = qml.create("WorkspaceIdentityBadge { hasWorkspace: false }");
    EXPECT_FALSE(noWorkspace->isVisible());
}

TEST(IdentityMarks, DefaultsFollowTheConfiguration)
{
    using namespace orvanta::app;
    QTemporaryDir home;
    // Set before the fixture is created, so that the configuration is looked up in the temporary
    // directory.
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    // QFile::open does not create missing directories, so the parent has to exist before the file
    // is written.
    QDir().mkpath(home.filePath("orvanta"));
    const Workspace acme({ .id = "w1", .name = "acme corp" });
    const AppConfig config({ .workspaces = { acme },
        .activeWorkspaceId = QString("w1"),
        .globalSettings = GlobalSettings({ .showOnboarding = false,
            .presenterIdentity
            = PresenterIdentity({ .displayName = QString("Ada Lovelace"), .title = QString("Principal") }) }) });
    QFile file(home.filePath("orvanta/config.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is produced by the configuration's own serialiser, so it follows the format without
    // a hand-written copy of the JSON here.
    file.write(QByteArray::fromStdString(config.toJson().dump(2)));
    file.close();

    {
        // The inner block destroys the items and the fixture before the variable is unset and the
        // home directory is removed.
        QmlFixture qml;
        auto labels = qml.create("PresenterIdentityLabels {}");
        auto badge = qml.create("WorkspaceIdentityBadge {}");
        ASSERT_TRUE(labels && badge);
        // Waits for both marks, since they can show only once the configuration has been read. The
        // text checks below would otherwise run too early.
        ASSERT_TRUE(orvanta::test::waitUntil([&] { return labels->isVisible() && badge->isVisible(); }));
        EXPECT_EQ(qml.find(labels.get(), "identityName")->property("text").toString(), "Ada Lovelace");
        EXPECT_EQ(qml.find(labels.get(), "identityTitle")->property("text").toString(), "Principal");
        EXPECT_EQ(qml.find(badge.get(), "workspaceName")->property("text").toString(), "acme corp");
        EXPECT_TRUE(qml.find(badge.get(), "workspaceMonogram")->isVisible()) << "no logo: the monogram";
    }
    qunsetenv("XDG_DATA_HOME");
}
