// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/logcapture.h"
#include "support/smalldisk.h"

#include <orvanta/io/durablefile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <sys/stat.h>

using namespace orvanta::io;
using namespace orvanta::test;

namespace {

// Checks two ways to write a file completely or not at all: writeDurably replaces the file at a
// path, and writeNewDurably asks a callback for numbered names until one is free. The first test
// makes writes fail on a small disk and compares the old content and the exact folder listing
// after each. The second uses up the numbered names step by step, so its steps depend on the files
// left by earlier ones.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    // Hidden brings in dot-named leftovers, and System brings in dangling links, which QDir leaves
    // out otherwise.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(DurableFile, AWriteThatFailsLeavesThePreviousFileWholeAndNoTemporaryFile)
{
    LogCapture quiet;
    SmallDisk disk(64 * 1024);
    ORVANTA_REQUIRE_SMALL_DISK(disk);
    const QString path = disk.filePath("notes.txt");
    const QByteArray before(2000, 'a');
    writeDurably(path, before);
    // Four times the size of the disk, so this write cannot fit, while the 2000 bytes before it
    // do.
    const QByteArray tooBig(256 * 1024, 'b');
    struct Case {
        const char *name;
        std::function<void()> write;
        const char *error; // a fragment of what()
        bool typed;        // a FileSystemError (else the caller's own exception)
    };
    const Case cases[] = {
        {"a replace interrupted just before the rename",
         [&] {
             // These 3000 bytes fit; the failure comes from the callback alone, once the new
             // content has been written but not yet put in place.
             writeDurably(path, QByteArray(3000, 'c'),
                          {.beforeReplace = [](const QString &) { throw std::runtime_error("interrupted"); }});
         },
         "interrupted", false},
        {"a replace onto a full disk", [&] { writeDurably(path, tooBig); }, "No space left on device", true},
        {"a new file onto a full disk",
         [&] { writeNewDurably([&](int n) { return disk.filePath(QStringLiteral("new-%1.txt").arg(n)); }, tooBig); },
         "No space left on device", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.write();
            ADD_FAILURE() << "the write succeeded";
        } catch (const std::exception &e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            // The pointer form of dynamic_cast gives null for another type, so this also checks
            // that the callback's exception arrives without being turned into a FileSystemError.
            EXPECT_EQ(dynamic_cast<const FileSystemError *>(&e) != nullptr, c.typed) << e.what();
        }
        EXPECT_EQ(readFile(path), before);
        // The lock file stays after a write and belongs in the listing; a new-1.txt or a temporary
        // file would break the match.
        EXPECT_EQ(filesIn(disk.path()), (QStringList{"notes.txt", "notes.txt.lock"}));
    }
    // Nothing half-written holds the space: a write that fits works again.
    writeDurably(path, QByteArray(3000, 'd'));
    EXPECT_EQ(readFile(path), QByteArray(3000, 'd'));
}

TEST(DurableFile, ANewFileTakesTheFirstFreeNameAndReplacesNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("made/on/the/way");
    const auto nameFor = [&](int n) { return folder + QStringLiteral("/logo-%1.png").arg(n); };
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile mine(nameFor(1));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("the user's");
    mine.close();
    // A dangling link holds its name too.
    ASSERT_TRUE(QFile::link(folder + "/gone.png", nameFor(2)));

    // Number 1 is a real file and number 2 a dangling link, so 3 is the first free name.
    EXPECT_EQ(writeNewDurably(nameFor, "first"), nameFor(3));
    EXPECT_EQ(writeNewDurably(nameFor, "second"), nameFor(4));
    EXPECT_EQ(readFile(nameFor(1)), "the user's");
    EXPECT_EQ(readFile(nameFor(3)), "first");
    EXPECT_EQ(readFile(nameFor(4)), "second");
    // A new file is the user's: the usual mode, not the private one of a replaced file.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(nameFor(3)).constData(), &info), 0);
    // With a mask of 022, for example, the mode is 0666 & ~022 = 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    // Every name taken: none, and nothing left behind.
    EXPECT_EQ(writeNewDurably(nameFor, "third", 4), std::nullopt);
    // The limit of 4 ended the search after logo-4.png, so no logo-5.png appears.
    EXPECT_EQ(filesIn(folder), (QStringList{"logo-1.png", "logo-2.png", "logo-3.png", "logo-4.png"}));

    // The folder is made when missing.
    const QString deeper = dir.filePath("not/yet/there/welcome.md");
    EXPECT_EQ(writeNewDurably([&](int) { return deeper; }, "hello"), deeper);
    EXPECT_EQ(readFile(deeper), "hello");
}
