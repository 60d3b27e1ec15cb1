// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors/errors.h"
#include "core/logging/logsetup.h"
#include "core/logging/taggedlogger.h"
#include "support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace orvanta::app;
using namespace orvanta::test;

namespace {

struct FactoryCase {
    std::function<AppError()> make;
    const char *type;
    QString detail;
    QString user;
};

// Factories return their class; keep a copy as the base for the table.
template<typename E>
std::function<AppError()> f(std::function<E()> make)
{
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
        SCOPED_TRACE(c.detail.toStdString());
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
        const std::string head = "[" + std::string(c.type) + "] " + c.detail.toStdString() + " | error: " + c.type;
        EXPECT_EQ(records[0].text.substr(0, head.size()), head);
        EXPECT_NE(records[0].text.find("#0 "), std::string::npos) << "stack trace attached";
    }
}

TEST(AppErrors, DuplicateNameRecordReadsAsSpecified)
{
    LogCapture log;
    try {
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
    EXPECT_EQ(wrapped.technicalDetail(), "SlotValidationError");
    EXPECT_EQ(wrapped.stackTrace(), "given");
    EXPECT_THROW(std::rethrow_exception(wrapped.original()), SlotValidationError);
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
    logger.w(QStringLiteral("four"), LoggedError::from(std::runtime_error("why")));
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

namespace {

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
    const char *m_name;
    bool m_had;
    QByteArray m_value;
};

void writeSized(const QString &path, qint64 size, char fill)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, fill));
}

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
    const Case cases[] = {
        {"one byte short", kLogRotationBytes - 1, false},
        {"exactly 5 MiB", kLogRotationBytes, true},
        {"larger", kLogRotationBytes + 10, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString log = dir.filePath("orvanta.log");
        writeSized(log, c.size, 'c');
        for (int n = 1; n <= 5; ++n)
            writeSized(log + "." + QString::number(n), n, char('0' + n));
        EXPECT_TRUE(rotateLogs(dir.path()));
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
    EXPECT_TRUE(rotateLogs(empty.path()));
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}

TEST(Logging, SetupAppendsToTheFileAndStartsANewOneAfterRotation)
{
    auto previous = spdlog::default_logger();
    QTemporaryDir dir;
    const QString folder = dir.filePath("deep/er/logs");
    QDir().mkpath(folder);
    writeSized(folder + "/orvanta.log", 10, 'x');
    EXPECT_EQ(setupLogging(folder), folder + "/orvanta.log");
    TaggedLogger(QStringLiteral("Test")).d(QStringLiteral("appended"));
    QByteArray text = contents(folder + "/orvanta.log");
    EXPECT_TRUE(text.startsWith("xxxxxxxxxx")) << "appends, never truncates";
    EXPECT_TRUE(text.contains("debug [Test] appended"));

    writeSized(folder + "/orvanta.log", kLogRotationBytes, 'y');
    setupLogging(folder);
    TaggedLogger(QStringLiteral("Test")).i(QStringLiteral("fresh"));
    EXPECT_EQ(QFileInfo(folder + "/orvanta.log.1").size(), kLogRotationBytes);
    text = contents(folder + "/orvanta.log");
    EXPECT_FALSE(text.contains("yyyy"));
    EXPECT_TRUE(text.contains("[Test] fresh"));

    // A folder that cannot be made leaves the console alone in charge.
    writeSized(dir.filePath("blocker"), 1, 'b');
    EXPECT_EQ(setupLogging(dir.filePath("blocker/logs")), QString());
    spdlog::set_default_logger(previous);
}

TEST(Logging, HomeUnsetLogsUnderTmp)
{
    EnvGuard home("HOME"), state("XDG_STATE_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_STATE_HOME");
    auto previous = spdlog::default_logger();
    const QString path = setupLogging();
    EXPECT_EQ(path, "/tmp/orvanta/logs/orvanta.log");
    TaggedLogger(QStringLiteral("Test")).i(QStringLiteral("home unset marker"));
    EXPECT_TRUE(contents(path).contains("[Test] home unset marker"));
    spdlog::set_default_logger(previous);
}
