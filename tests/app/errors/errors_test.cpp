// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/logcategories.h"
#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/logsetup.h"
#include "core/logging/taggedlogger.h"
#include "core/logging/webconsolelog.h"
#include "core/time/scheduler.h"
#include "support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

using namespace orvanta::app;
using namespace orvanta::test;

namespace {

// Checks what errors and log calls leave behind: the texts and single record of each error class,
// tags and filter rules, the choice and rotation of the log file, and the limit on web console
// messages. Error and tag tests read records from a capture, while the file tests install a real
// logger and read the disk. The default logger, the environment, the filter rules and stderr
// belong to the whole process, so a test that changes one puts it back for the tests after it.
// Console tests pass in their own time, so ten-second windows end without waiting.
struct FactoryCase {
    // A callable and not a finished error, because creating the error is what logs; the test has
    // to clear the capture first.
    std::function<AppError()> make;
    // Expected from both typeName() and what().
    const char *type;
    QString detail;
    QString user;
};

// Factories return their class; keep a copy as the base for the table.
template<typename E>
std::function<AppError()> f(std::function<E()> make)
{
    // The cast slices the error down to its base, so the name and texts checked later must be held
    // in AppError itself. The copy must not log either, or the count of one record would fail. E
    // has to be named at each call, as it cannot be deduced from a lambda.
    return [make] { return static_cast<AppError>(make()); };
}

} // namespace

TEST(AppErrors, EveryFactoryHasItsTextsAndLogsOnceUnderItsClass)
{
    LogCapture log;
    const FactoryCase cases[] = {
        {f<ConfigError>([] { return ConfigError::parseFailed("string", "id"); }), "ConfigError",
         "parseFailed: field=id expected=string", "Configuration is corrupted."},
        {f<ConfigError>([] { return ConfigError::migrationFailed(1, "boom", 2); }), "ConfigError",
         "migrationFailed: v1→v2 — boom", "Configuration upgrade failed."},
        {f<ConfigError>([] { return ConfigError::notLoaded(); }), "ConfigError",
         "notLoaded: appConfigProvider has no value",
         "Configuration is not ready yet. Please wait for the app to finish loading."},
        {f<WorkspaceError>([] { return WorkspaceError::notFound("w1"); }), "WorkspaceError", "notFound: id=w1",
         "Workspace not found."},
        {f<WorkspaceError>([] { return WorkspaceError::invalidName(); }), "WorkspaceError",
         "invalidName: name cannot be empty", "Workspace name is invalid."},
        {f<WorkspaceError>([] { return WorkspaceError::duplicateName("Acme 100%"); }), "WorkspaceError",
         "duplicateName: name=\"Acme 100%\"", "A workspace named \"Acme 100%\" already exists."},
        {f<WorkspaceError>([] { return WorkspaceError::scaffoldFailed("/p", "disk full"); }), "WorkspaceError",
         "scaffoldFailed: path=/p reason=disk full", "Could not create workspace folder."},
        {f<BookmarkError>([] { return BookmarkError::createFailed("/p", "r"); }), "BookmarkError",
         "createFailed: path=/p reason=r", "Could not create bookmark for folder."},
        {f<BookmarkError>([] { return BookmarkError::resolveFailed("gone"); }), "BookmarkError",
         "resolveFailed: gone", "Could not access saved location."},
        {f<BookmarkError>([] { return BookmarkError::accessDenied("", "no"); }), "BookmarkError",
         "accessDenied: path= reason=no", "Access to folder was denied."},
        {f<BookmarkError>([] { return BookmarkError::unknown("X", ""); }), "BookmarkError", "unknown: code=X message=",
         "An unexpected bookmark error occurred."},
        {f<SlotValidationError>([] { return SlotValidationError::emptyTitle(); }), "SlotValidationError", "emptyTitle",
         "Slot title cannot be empty."},
        {f<SlotValidationError>([] { return SlotValidationError::invalidUrl("http://x"); }), "SlotValidationError",
         "invalidUrl: http://x", "Use an https URL."},
        {f<SlotValidationError>([] { return SlotValidationError::fileMissing("/a.md"); }), "SlotValidationError",
         "fileMissing: /a.md", "File not found."},
        {f<SlotValidationError>([] { return SlotValidationError::notFound("s1"); }), "SlotValidationError",
         "notFound: s1", "Slot not found."},
        {f<SlotValidationError>([] { return SlotValidationError::cannotDeleteLastSlot(); }), "SlotValidationError",
         "cannotDeleteLastSlot", "Can't delete the last slot. Add another first."},
        {f<SlotValidationError>([] {
             // The first list is the expected order and the second the received one; the detail
             // prints them in that sequence.
             return SlotValidationError::reorderMismatch({"a", "b"}, {"a"});
         }),
         "SlotValidationError", "reorderMismatch: expected {a, b}, received {a}", "Reorder failed: list mismatch."},
        {f<SlotSourceError>([] { return SlotSourceError::fileMissing("/a.md"); }), "SlotSourceError",
         "fileMissing: /a.md", "Slot file not found."},
        {f<SlotSourceError>([] { return SlotSourceError::parseFailed("/a.md", "bad"); }), "SlotSourceError",
         "parseFailed: /a.md — bad", "Slot file could not be read."},
        {f<PermissionError>([] { return PermissionError::denied("microphone"); }), "PermissionError",
         "denied: microphone", "Permission \"microphone\" is required."},
        {f<PlatformChannelError>([] { return PlatformChannelError::openSystemSettingsFailed("r"); }),
         "PlatformChannelError", "openSystemSettingsFailed: r", "Couldn't open System Settings."},
        {f<PlatformChannelError>([] { return PlatformChannelError::permissionsQueryFailed("r"); }),
         "PlatformChannelError", "permissionsQueryFailed: r", "Couldn't read permission status."},
        {f<RecordingError>([] { return RecordingError::sidecarFailed("disk full"); }), "RecordingError",
         "sidecarFailed: disk full", "Audio sidecar failed: disk full — video saved OK."},
        {f<UnknownError>([] { return UnknownError(std::make_exception_ptr(std::runtime_error("kaput"))); }),
         "UnknownError", "kaput", "An unexpected error occurred."},
    };
    for (const FactoryCase &c : cases) {
        // Names the failing row by its detail text.
        SCOPED_TRACE(c.detail.toStdString());
        // Drops the records of the row before, so the count of one below belongs to this row
        // alone.
        log.clear();
        const AppError e = c.make();
        EXPECT_STREQ(e.typeName(), c.type);
        EXPECT_STREQ(e.what(), c.type);
        EXPECT_EQ(e.technicalDetail(), c.detail);
        EXPECT_EQ(e.userMessage(), c.user);
        EXPECT_FALSE(e.stackTrace().isEmpty());
        const auto records = log.records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].level, "error");
        // For the emptyTitle row this is "[SlotValidationError] emptyTitle | error:
        // SlotValidationError". Only this head is compared, because the stack trace that follows
        // differs from run to run.
        const std::string head = "[" + std::string(c.type) + "] " + c.detail.toStdString() + " | error: " + c.type;
        EXPECT_EQ(records[0].text.substr(0, head.size()), head);
        EXPECT_NE(records[0].text.find("#0 "), std::string::npos) << "stack trace attached";
    }
}

TEST(AppErrors, DuplicateNameRecordReadsAsSpecified)
{
    LogCapture log;
    try {
        // The record is written when the factory builds the error, not when it is thrown or
        // caught.
        throw WorkspaceError::duplicateName(QStringLiteral("Acme"));
    } catch (const AppError &e) {
        EXPECT_EQ(e.userMessage(), QStringLiteral("A workspace named \"Acme\" already exists."));
    }
    const auto records = log.matching("[WorkspaceError] duplicateName: name=\"Acme\"");
    ASSERT_EQ(records.size(), 1u) << "copies made by throw do not log again";
    EXPECT_EQ(records[0].level, "error");
}

TEST(AppErrors, UnknownErrorKeepsTheFailureAndAGivenStack)
{
    LogCapture log;
    const UnknownError wrapped(std::make_exception_ptr(SlotValidationError::emptyTitle()), QStringLiteral("given"));
    // The wrapped error's what() is its class name, so the detail reads "SlotValidationError" and
    // not "emptyTitle".
    EXPECT_EQ(wrapped.technicalDetail(), "SlotValidationError");
    EXPECT_EQ(wrapped.stackTrace(), "given");
    // Rethrowing gives back the original type, so a handler can still tell what failed.
    EXPECT_THROW(std::rethrow_exception(wrapped.original()), SlotValidationError);
    // An int has no what(), so the detail falls back to a fixed text.
    const UnknownError odd(std::make_exception_ptr(42));
    EXPECT_EQ(odd.technicalDetail(), "unknown exception");
}

TEST(TaggedLogger, PrefixesTheTagAtEachLevel)
{
    LogCapture log;
    const TaggedLogger logger(QStringLiteral("SlotRepo"));
    logger.d(QStringLiteral("one"));
    logger.i(QStringLiteral("two"));
    logger.w(QStringLiteral("three"));
    // An attached error is appended after " | error: ", here giving "four | error: why".
    logger.w(QStringLiteral("four"), LoggedError::from(std::runtime_error("why")));
    // A stack goes on its own line after the error text and is kept as given, leading spaces and
    // final newline included.
    logger.e(QStringLiteral("five"), {QStringLiteral("text"), QStringLiteral("  #0 frame\n")});
    const auto r = log.records();
    ASSERT_EQ(r.size(), 5u);
    const std::pair<const char *, const char *> expected[] = {
        {"debug", "[SlotRepo] one"},           {"info", "[SlotRepo] two"},
        {"warning", "[SlotRepo] three"},       {"warning", "[SlotRepo] four | error: why"},
        {"error", "[SlotRepo] five | error: text\n  #0 frame\n"},
    };
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].level, expected[i].first);
        EXPECT_EQ(r[i].text, expected[i].second);
    }
}

TEST(TaggedLogger, LogsUnderItsAreaSoLoggingRulesFilterItAndKeepsItsTag)
{
    LogCapture log;
    // The tag goes into the text and the category decides the filtering: records read [SlotRepo],
    // while rules name orvanta.slots.
    const TaggedLogger logger(QStringLiteral("SlotRepo"), lcSlots());
    EXPECT_STREQ(logger.category().categoryName(), "orvanta.slots");
    // The rules a user puts in QT_LOGGING_RULES.
    QLoggingCategory::setFilterRules(QStringLiteral("orvanta.slots.debug=false\norvanta.slots.info=false"));
    logger.d(QStringLiteral("hidden"));
    logger.i(QStringLiteral("hidden too"));
    logger.w(QStringLiteral("kept"));
    // The rules name only orvanta.slots, so a debug record of another area still passes.
    TaggedLogger(QStringLiteral("WorkspaceRepo"), lcWorkspace()).d(QStringLiteral("another area"));
    // Filter rules hold for the whole process; clearing them brings the debug level back for this
    // logger and for later tests.
    QLoggingCategory::setFilterRules(QString());
    logger.d(QStringLiteral("back"));
    const auto r = log.records();
    // Of the five calls the two hidden ones are missing, which leaves "kept", "another area" and
    // "back".
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].level, "warning");
    EXPECT_EQ(r[0].text, "[SlotRepo] kept");
    EXPECT_EQ(r[1].text, "[WorkspaceRepo] another area");
    EXPECT_EQ(r[2].level, "debug");
    EXPECT_EQ(r[2].text, "[SlotRepo] back");
}

namespace {

// Remembers one environment variable when created and restores it when destroyed, so a test may
// change or unset it freely, even if it returns early on a failed assertion.
class EnvGuard {
public:
    explicit EnvGuard(const char *name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name)) {}
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass string
    // literals.
    const char *m_name;
    // Tells an unset variable from an empty one, since qgetenv returns an empty array for both.
    bool m_had;
    QByteArray m_value;
};

// Replaces what the file held, because WriteOnly alone truncates. A failed ASSERT_TRUE leaves only
// this helper; the calling test is marked failed but goes on.
void writeSized(const QString &path, qint64 size, char fill)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, fill));
}

// The marker text keeps a missing file apart from an empty one in comparisons.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(Logging, FolderFollowsStateHomeThenHomeThenTmp)
{
    EnvGuard home("HOME"), state("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/s");
    qputenv("HOME", "/h");
    EXPECT_EQ(logFolder(), "/s/orvanta/logs");
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(logFolder(), "/h/.local/state/orvanta/logs");
    // A relative path does not count as a state home, so the folder falls back to the one under
    // HOME.
    qputenv("XDG_STATE_HOME", "relative/ignored");
    EXPECT_EQ(logFolder(), "/h/.local/state/orvanta/logs");
    qunsetenv("XDG_STATE_HOME");
    qunsetenv("HOME");
    EXPECT_EQ(logFolder(), "/tmp/orvanta/logs");
}

TEST(Logging, RotatesAtFiveMebibytesOnly)
{
    struct Case {
        const char *name;
        qint64 size;
        bool rotates;
    };
    // The limit itself already rotates; one byte less does not.
    const Case cases[] = {
        {"one byte short", kLogRotationBytes - 1, false},
        {"exactly 5 MiB", kLogRotationBytes, true},
        {"larger", kLogRotationBytes + 10, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString log = dir.filePath("orvanta.log");
        // The current file is filled with 'c' and file .n holds its digit n times, so .3 is "333".
        // After a rotation, content and length both tell which file moved where.
        writeSized(log, c.size, 'c');
        for (int n = 1; n <= 5; ++n)
            writeSized(log + "." + QString::number(n), n, char('0' + n));
        // True is expected even when nothing is due: the result reports success, not whether files
        // moved.
        EXPECT_TRUE(rotateLogs(dir.path()));
        // Below the limit the whole chain stays put, so .5 still holds its own five characters.
        if (!c.rotates) {
            EXPECT_EQ(QFileInfo(log).size(), c.size);
            EXPECT_EQ(contents(log + ".5"), "55555");
            continue;
        }
        EXPECT_FALSE(QFile::exists(log));
        EXPECT_EQ(QFileInfo(log + ".1").size(), c.size);
        EXPECT_EQ(contents(log + ".2"), "1");
        EXPECT_EQ(contents(log + ".3"), "22");
        EXPECT_EQ(contents(log + ".4"), "333");
        EXPECT_EQ(contents(log + ".5"), "4444") << "the old .5 is deleted";
        EXPECT_FALSE(QFile::exists(log + ".6"));
    }
    QTemporaryDir empty;
    // With no log yet there is nothing to rotate, and the call must not create files.
    EXPECT_TRUE(rotateLogs(empty.path()));
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}

TEST(Logging, SetupAppendsToTheFileAndStartsANewOneAfterRotation)
{
    // setupLogging replaces the process-wide default logger, so the earlier one is kept here and
    // put back at the end.
    auto previous = spdlog::default_logger();
    QTemporaryDir dir;
    const QString folder = dir.filePath("deep/er/logs");
    QDir().mkpath(folder);
    writeSized(folder + "/orvanta.log", 10, 'x');
    EXPECT_EQ(setupLogging(folder), folder + "/orvanta.log");
    TaggedLogger(QStringLiteral("Test")).d(QStringLiteral("appended"));
    // Read straight after the call, with the logger still open, so a record must reach the file
    // without an explicit flush.
    QByteArray text = contents(folder + "/orvanta.log");
    EXPECT_TRUE(text.startsWith("xxxxxxxxxx")) << "appends, never truncates";
    EXPECT_TRUE(text.contains("debug [Test] appended"));

    // Fills the current file to exactly the limit, so the next setup has to move it to .1 before
    // it opens a new one.
    writeSized(folder + "/orvanta.log", kLogRotationBytes, 'y');
    setupLogging(folder);
    TaggedLogger(QStringLiteral("Test")).i(QStringLiteral("fresh"));
    EXPECT_EQ(QFileInfo(folder + "/orvanta.log.1").size(), kLogRotationBytes);
    text = contents(folder + "/orvanta.log");
    EXPECT_FALSE(text.contains("yyyy"));
    EXPECT_TRUE(text.contains("[Test] fresh"));

    // A folder that cannot be made leaves the console alone in charge.
    writeSized(dir.filePath("blocker"), 1, 'b');
    // "blocker" is a plain file, so no folder can be created under it. Setup then returns a null
    // path and does not throw.
    EXPECT_EQ(setupLogging(dir.filePath("blocker/logs")), QString());
    spdlog::set_default_logger(previous);
}

TEST(Logging, HostAppAndQtRecordsReachTheFileThroughOneHandler)
{
    auto previous = spdlog::default_logger();
    QTemporaryDir dir;
    const QString log = setupLogging(dir.path());
    ASSERT_FALSE(log.isEmpty());
    // Three routes into one file: a category used directly, a tagged logger and a plain Qt
    // message. The first is tagged with its category name, the second with its own tag and the
    // third with Qt.
    qCInfo(lcWindow) << "host record";
    TaggedLogger(QStringLiteral("SlotRepo"), lcSlots()).w(QStringLiteral("app record"));
    qWarning("qt record");
    QLoggingCategory::setFilterRules(QStringLiteral("orvanta.window.info=false"));
    qCInfo(lcWindow) << "filtered host record";
    // Resets the rules for the whole process, not just for this test.
    QLoggingCategory::setFilterRules(QString());
    spdlog::set_default_logger(previous);
    const QByteArray text = contents(log);
    EXPECT_TRUE(text.contains("info [orvanta.window] host record")) << text.toStdString();
    EXPECT_TRUE(text.contains("warning [SlotRepo] app record"));
    EXPECT_TRUE(text.contains("warning [Qt] qt record"));
    EXPECT_FALSE(text.contains("filtered host record"));
}

TEST(Logging, HomeUnsetLogsUnderTmp)
{
    // Both variables must be unset to reach the last fallback, since either one would give another
    // folder.
    EnvGuard home("HOME"), state("XDG_STATE_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_STATE_HOME");
    auto previous = spdlog::default_logger();
    const QString path = setupLogging();
    EXPECT_EQ(path, "/tmp/orvanta/logs/orvanta.log");
    TaggedLogger(QStringLiteral("Test")).i(QStringLiteral("home unset marker"));
    // This is a fixed folder outside the test's control and may hold records from earlier runs, so
    // only the marker is looked for.
    EXPECT_TRUE(contents(path).contains("[Test] home unset marker"));
    spdlog::set_default_logger(previous);
}

namespace {

/// Sends stderr (the console sink) to /dev/null while alive, so megabytes of test records
/// stay out of the test output.
struct QuietConsole {
    // Runs before the constructor body, so it duplicates the real stderr while descriptor 2 still
    // points to it.
    int saved = dup(2);
    QuietConsole()
    {
        const int null = open("/dev/null", O_WRONLY);
        // Descriptor 2 now refers to /dev/null by itself, so the opened one can be closed.
        dup2(null, 2);
        close(null);
    }
    ~QuietConsole()
    {
        // Puts the real stderr back first; the spare copy is closed only once descriptor 2 refers
        // to it again.
        dup2(saved, 2);
        close(saved);
    }
};

} // namespace

TEST(Logging, RotatesDuringTheRunWhenTheFileReachesFiveMebibytes)
{
    auto previous = spdlog::default_logger();
    QTemporaryDir dir;
    const QString log = dir.filePath("orvanta.log");
    for (int n = 1; n <= 5; ++n)
        writeSized(log + "." + QString::number(n), n, char('0' + n));
    // There is no current file yet, so setup itself rotates nothing and the numbered files keep
    // their places.
    ASSERT_EQ(setupLogging(dir.path()), log);
    const QString chunk(100 * 1024, QLatin1Char('r'));
    {
        QuietConsole quiet;
        // 51 records of 100 KiB reach 5 MiB on the 52nd: the file turns over during the run.
        for (int i = 0; i < 60 && QFileInfo(log + ".1").size() == 1; ++i)
            TaggedLogger(QStringLiteral("Test")).i(chunk);
    }
    EXPECT_GE(QFileInfo(log + ".1").size(), kLogRotationBytes);
    // A record is written whole before the file turns over, so .1 may pass the limit by about one
    // record. Two chunks, 204,800 bytes, leave room for the line prefixes as well.
    EXPECT_LT(QFileInfo(log + ".1").size(), kLogRotationBytes + 2 * chunk.size());
    EXPECT_EQ(contents(log + ".2"), "1");
    EXPECT_EQ(contents(log + ".5"), "4444") << "the old .5 is dropped at the end of the chain";
    EXPECT_FALSE(QFile::exists(log + ".6"));
    ASSERT_TRUE(QFile::exists(log)) << "a new current file is started at once";
    // Zero bytes shows that the file turns over right after the record that fills it, not when the
    // next one arrives.
    EXPECT_EQ(QFileInfo(log).size(), 0);

    // Logging goes on into the new file.
    TaggedLogger(QStringLiteral("Test")).i(QStringLiteral("after rotation"));
    EXPECT_TRUE(contents(log).contains("[Test] after rotation"));
    spdlog::set_default_logger(previous);
}

TEST(Logging, KeepsAtMostFiveRotatedFilesHoweverLongTheRun)
{
    auto previous = spdlog::default_logger();
    QTemporaryDir dir;
    const QString log = dir.filePath("orvanta.log");
    constexpr qint64 limit = 10 * 1024;
    ASSERT_EQ(setupLogging(dir.path(), limit), log);
    {
        QuietConsole quiet;
        // Each record has at least 209 characters, so 400 make 83,600 or more. With files under
        // 10,640 bytes that forces at least seven turnovers, more than the five files kept.
        for (int i = 0; i < 400; ++i)
            TaggedLogger(QStringLiteral("Test")).i(QStringLiteral("record %1 ").arg(i) + QString(200, QLatin1Char('z')));
    }
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const qint64 size = QFileInfo(log + "." + QString::number(n)).size();
        EXPECT_GE(size, limit);
        // The extra 400 bytes allow for the one record that crosses the limit, prefix included.
        EXPECT_LT(size, limit + 400);
    }
    EXPECT_FALSE(QFile::exists(log + ".6"));
    EXPECT_LT(QFileInfo(log).size(), limit);
    EXPECT_TRUE(contents(log + ".1").contains("record"));
    const QByteArray current = contents(log);
    // The last record is in the current file, unless it was the one that filled it; then it ends
    // .1 and the current file is empty.
    EXPECT_TRUE(current.isEmpty() || current.contains("record 399") || contents(log + ".1").contains("record 399"));
    spdlog::set_default_logger(previous);
}

TEST(WebConsole, RateLimiterPassesTwentyPerPageAndWindowThenCountsTheRest)
{
    ConsoleRateLimiter limiter;
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(limiter.admit("https://a.test", i).write) << i;
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(limiter.admit("https://a.test", 100 + i).write);
    // Another page has a window of its own.
    EXPECT_TRUE(limiter.admit("https://b.test", 500).write);
    // The window of b opened at 500 and would end at 10,500, but the deadline is that of a, the
    // only page with something to report.
    EXPECT_EQ(limiter.nextDeadline(), std::optional<qint64>(10'000));
    EXPECT_TRUE(limiter.expire(9'999).empty()) << "the window lasts 10 s from its first message";
    const auto ended = limiter.expire(10'000);
    ASSERT_EQ(ended.size(), 1u);
    // All 30 messages sent after the first twenty are counted, not just the fact that some were
    // dropped.
    EXPECT_EQ(ended[0], (ConsoleRateLimiter::Suppressed{"https://a.test", 30}));
    EXPECT_EQ(limiter.nextDeadline(), std::nullopt) << "b held nothing back";
    // The window of b is still open at 10,000 although it sets no deadline.
    EXPECT_EQ(limiter.openWindows(), 1);

    // A new window passes twenty again; a message after the end reports the old window first.
    for (int i = 0; i < 21; ++i)
        limiter.admit("https://a.test", 12'000);
    // 22,000 is exactly the end of that window. The message therefore opens a new one and is
    // written, and it brings the old count of 1 along for the caller to report.
    const auto decision = limiter.admit("https://a.test", 22'000);
    EXPECT_TRUE(decision.write);
    ASSERT_EQ(decision.ended.size(), 1u);
    EXPECT_EQ(decision.ended[0].count, 1);
    EXPECT_EQ(limiter.openWindows(), 1) << "b's window ended and was forgotten";
}

TEST(WebConsole, ManyPagesShareOneWindowBeyondTheKeyLimit)
{
    // Two messages per window, windows of 1000 ms, and three pages with a window of their own.
    ConsoleRateLimiter limiter(2, 1000, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(limiter.admit(QString::number(k), 0).write);
    EXPECT_TRUE(limiter.admit("x", 0).write);
    EXPECT_TRUE(limiter.admit("y", 0).write);
    EXPECT_FALSE(limiter.admit("z", 0).write) << "x, y and z share the overflow window";
    // Three windows for the pages 0, 1 and 2, plus the shared one.
    EXPECT_EQ(limiter.openWindows(), 4);
    const auto ended = limiter.expire(1000);
    // The three pages sent one message each and held nothing back, so only the shared window is
    // reported, with z as its single message.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], (ConsoleRateLimiter::Suppressed{"", 1}));
}

TEST(WebConsole, PageKeysAreOriginsOrLocalFiles)
{
    // User name, path, query and fragment are dropped, the host is lower-cased and the port stays,
    // so all scripts of one origin share an allowance.
    EXPECT_EQ(WebConsoleLog::pageKey("https://user@Example.test:8443/app/main.js?v=2#x"), "https://example.test:8443");
    EXPECT_EQ(WebConsoleLog::pageKey("http://a.test/x.js"), "http://a.test");
    // Local files have no host to tell them apart, so the path stays in the key and only the query
    // and fragment go.
    EXPECT_EQ(WebConsoleLog::pageKey("file:///home/p/deck.html?x#y"), "file:///home/p/deck.html");
    EXPECT_EQ(WebConsoleLog::pageKey(""), "");
    EXPECT_EQ(WebConsoleLog::pageKey("chrome-error://chromewebdata/"), "");
}

TEST(WebConsole, LogsTwentyDebugRecordsThenOneSummaryAtTheEndOfTheWindow)
{
    LogCapture log;
    ManualScheduler clock;
    // One manual clock gives both the time and the timers, so advance() decides when the window
    // ends.
    WebConsoleLog console([&] { return clock.now(); }, &clock);
    for (int i = 0; i < 5000; ++i)
        console.message("console.error", QStringLiteral("flood %1").arg(i), "https://a.test/app.js", 7);
    auto records = log.records();
    ASSERT_EQ(records.size(), 20u);
    for (const auto &r : records)
        EXPECT_EQ(r.level, "debug");
    EXPECT_EQ(records[0].text, "[orvanta.web.console] console.error https://a.test/app.js:7: flood 0");
    EXPECT_EQ(records[19].text, "[orvanta.web.console] console.error https://a.test/app.js:7: flood 19");
    // One millisecond before the end of a window opened at 0, so the summary must not be there
    // yet.
    clock.advance(9'999);
    EXPECT_EQ(log.records().size(), 20u);
    clock.advance(1);
    records = log.records();
    ASSERT_EQ(records.size(), 21u);
    EXPECT_EQ(records[20].level, "debug");
    EXPECT_EQ(records[20].text, "[orvanta.web.console] 4980 console messages suppressed (https://a.test)");
    // The timer is not set again after the summary, since no window has anything left to report.
    EXPECT_EQ(clock.pending(), 0);

    // The next window starts fresh; a message with no source shares one page.
    console.message("console.warn", "no source", "", 0);
    // A message without a source is logged without the position that otherwise stands before the
    // text.
    EXPECT_EQ(log.records().back().text, "[orvanta.web.console] console.warn no source");
    EXPECT_TRUE(log.matching("UnknownError").empty());
}

TEST(WebConsole, SummaryIsWrittenBeforeTheNextMessageWithoutATimer)
{
    LogCapture log;
    qint64 now = 0;
    // With no scheduler nothing can fire at the end of the window, so the summary has to wait for
    // the next message.
    WebConsoleLog console([&] { return now; }, nullptr);
    for (int i = 0; i < 22; ++i)
        console.message("console.log", "m", "file:///deck.html", 1);
    // Past the end of the window at 10,000, so the next message closes it.
    now = 15'000;
    console.message("console.log", "later", "file:///deck.html", 2);
    const auto records = log.records();
    // Twenty written messages, the summary for the two held back, and the later one. The summary
    // must come before the message that triggered it.
    ASSERT_EQ(records.size(), 22u);
    EXPECT_EQ(records[20].text, "[orvanta.web.console] 2 console messages suppressed (file:///deck.html)");
    EXPECT_EQ(records[21].text, "[orvanta.web.console] console.log file:///deck.html:2: later");
}

TEST(WebConsole, LongMessagesAreCut)
{
    LogCapture log;
    WebConsoleLog console([] { return qint64(0); }, nullptr);
    console.message("console.error", QString(100'000, QLatin1Char('q')), "https://a.test/x.js", 1);
    const auto records = log.records();
    ASSERT_EQ(records.size(), 1u);
    // The bound covers the tag, the source and the length note as well as the shortened text.
    EXPECT_LT(records[0].text.size(), 1200u);
    // The note gives the full length of the message, so a reader can see how much was cut.
    EXPECT_NE(records[0].text.find("(100000 characters)"), std::string::npos);
}
