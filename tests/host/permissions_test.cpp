// SPDX-License-Identifier: GPL-3.0-or-later
#include "permissions/permissionshandler.h"
#include "support/eventloop.h"

#include <orvanta/channel/channelnames.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <semaphore>

using namespace orvanta::channel;
using namespace std::chrono_literals;
using orvanta::host::MicrophoneProbe;
using orvanta::host::PermissionsHandler;
using orvanta::host::SettingsCommand;
using orvanta::host::SettingsPaneOpener;
using orvanta::host::SpeechModelCatalog;
using orvanta::test::waitUntil;

namespace {

// Calls the permissions handler through its method channel and compares the answers, then checks
// the search for a sound settings program directly. call sends one method from the app side of a
// Messenger and runs the event loop until the reply is in or ten seconds have passed; Fixture
// joins messenger, window and handler. Handler options swap in a speech model folder or a
// microphone opener. StandInPrograms and ScopedEnv change PATH and the desktop name for the whole
// process, so a search sees just the scripts a test wrote, and a started script leaves its command
// line in a file.
MethodResult call(Messenger &messenger, const QString &method, const Value &args = {})
{
    std::optional<MethodResult> result;
    MethodChannel(messenger.app(), names::permissions).invokeMethod(method, args, [&](MethodResult r) { result = r; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 10000));
    // Without a reply the test gets a failure that matches no expected answer, where value() would
    // throw.
    return result.value_or(MethodResult::failure("timeout", ""));
}

// The reply shape of the request methods: a map with the single key "status".
Value status(const char *word)
{
    return ValueMap { { "status", Value(QString::fromLatin1(word)) } };
}

/// A speech model root holding the en-US files Debian installs.
void writeModel(const QString &root)
{
    // QFile::open does not create folders, so the whole path is made first. The two files stay
    // empty, and the tests still expect speech recognition to be reported as available.
    QDir().mkpath(root + "/en-us/en-us");
    QFile(root + "/en-us/en-us.lm.bin").open(QIODevice::WriteOnly);
    QFile(root + "/en-us/cmudict-en-us.dict").open(QIODevice::WriteOnly);
}

/// Sets an environment variable for the scope of one test.
class ScopedEnv {
public:
    // The old value is read in the initialisers, before qputenv overwrites it. m_had is kept apart
    // because qgetenv returns an empty array both for an unset variable and for an empty one.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // A variable that was not set before is removed again rather than left behind as an empty
        // one.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Just the pointer is kept, and the destructor uses it again, so the name must outlive this
    // object; the callers pass string literals.
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

/// A folder of stand-in settings programs put first... and only, on PATH: each writes its
/// name and arguments into `started`.
class StandInPrograms {
public:
    StandInPrograms()
        : m_path("PATH", m_dir.path().toLocal8Bit())
    {
    }

    // Writes a shell script that records its own start. The line goes to a .tmp file that is then
    // renamed, so started() cannot find a half-written file. mv needs its full path because PATH
    // holds nothing but this folder, while echo is built into the shell.
    void add(const QString &program)
    {
        QFile script(m_dir.filePath(program));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\" > %2.tmp && /bin/mv %2.tmp %2\n")
                         .arg(program, startedFile())
                         .toLocal8Bit());
        // Flushes the text and closes the write handle before anything starts the script; Linux
        // refuses to execute a file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path(const QString &program) const { return m_dir.filePath(program); }
    QString startedFile() const { return m_dir.filePath("started.txt"); }
    /// The line the started program wrote (waits for it).
    QString started() const
    {
        QFile file(startedFile());
        // The program runs on its own, so its file may appear well after the call that started it.
        // If it does not appear within ten seconds, the result is an empty string.
        waitUntil([&] { return file.exists(); }, 10000);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).trimmed();
    }

private:
    // Must stay above m_path, whose initialiser reads this folder's path. Destruction runs the
    // other way round: PATH is restored first, then the folder is deleted.
    QTemporaryDir m_dir;
    ScopedEnv m_path;
};

struct Fixture {
    Fixture()
        : Fixture(PermissionsHandler::Options())
    {
    }
    explicit Fixture(PermissionsHandler::Options options)
        : handler(messenger.host(), &window, std::move(options))
    {
    }
    // The handler is built from the messenger and the window, so both are declared before it and
    // are destroyed after it.
    Messenger messenger;
    QWindow window;
    PermissionsHandler handler;
};

PermissionsHandler::Options withModelRoot(const QString &root)
{
    PermissionsHandler::Options options;
    options.speechModels = SpeechModelCatalog(root);
    return options;
}

} // namespace

TEST(PermissionsHandler, AnswersEachMethodWithItsLinuxMeaning)
{
    QTemporaryDir installed, empty;
    writeModel(installed.path());
    Fixture withModel(withModelRoot(installed.path()));
    Fixture withoutModel(withModelRoot(empty.path()));
    // Asked of the machine the test runs on, so the expected queryAll answers hold with or without
    // a microphone.
    const bool listed = MicrophoneProbe::inputListed();

    struct Case {
        Fixture *fixture;
        const char *method;
        Value args;
        MethodResult expected;
    };
    // A missing pane and one that is not a string (7) both give the unknown pane error with an
    // empty name. Names are case-sensitive: "Microphone" is unknown. "screenCapture" and
    // "speechRecognition" are known names, so they get openFailed instead of invalidPane.
    const Case cases[] = {
        { &withModel, "queryAll", {},
            MethodResult::success(ValueMap { { "screenRecording", Value(true) }, { "microphone", Value(listed) },
                { "speechRecognition", Value(true) } }) },
        { &withoutModel, "queryAll", {},
            MethodResult::success(ValueMap { { "screenRecording", Value(true) }, { "microphone", Value(listed) },
                { "speechRecognition", Value(false) } }) },
        { &withModel, "requestScreenRecording", {}, MethodResult::success(status("granted")) },
        { &withModel, "requestSpeechRecognition", {}, MethodResult::success(status("granted")) },
        { &withoutModel, "requestSpeechRecognition", {}, MethodResult::success(status("restricted")) },
        { &withModel, "openSettingsPane", {}, MethodResult::failure("invalidPane", "Unknown pane: ") },
        { &withModel, "openSettingsPane", ValueMap { { "pane", Value(7) } },
            MethodResult::failure("invalidPane", "Unknown pane: ") },
        { &withModel, "openSettingsPane", ValueMap { { "pane", Value("screenRecording") } },
            MethodResult::failure("invalidPane", "Unknown pane: screenRecording") },
        { &withModel, "openSettingsPane", ValueMap { { "pane", Value("Microphone") } },
            MethodResult::failure("invalidPane", "Unknown pane: Microphone") },
        { &withModel, "openSettingsPane", ValueMap { { "pane", Value("screenCapture") } },
            MethodResult::failure("openFailed", "No settings app opens the pane screenCapture") },
        { &withModel, "openSettingsPane", ValueMap { { "pane", Value("speechRecognition") } },
            MethodResult::failure("openFailed", "No settings app opens the pane speechRecognition") },
        { &withModel, "check", {}, MethodResult::notImplemented() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(call(c.fixture->messenger, c.method, c.args), c.expected) << c.method;
}

TEST(PermissionsHandler, CallsAfterTheWindowIsGoneAnswerNoWindow)
{
    Messenger messenger;
    auto window = std::make_unique<QWindow>();
    PermissionsHandler handler(messenger.host(), window.get());
    window.reset();
    // "unknown" gets the same answer as the real methods, so the window has to be checked before
    // the method name.
    for (const char *method : { "queryAll", "requestMicrophone", "openSettingsPane", "unknown" })
        EXPECT_EQ(call(messenger, method), MethodResult::failure("noWindow", "Window deallocated")) << method;
}

TEST(PermissionsHandler, MicrophoneRequestAnswersWhatOpeningTheInputGave)
{
    for (const bool opens : { true, false }) {
        PermissionsHandler::Options options;
        // The opener is replaced by a fixed result, so the answer does not depend on real sound
        // hardware opening.
        options.microphone
            = MicrophoneProbe(MicrophoneProbe::kDefaultLimit, [opens](const QAudioDevice &) { return opens; });
        Fixture f(std::move(options));
        EXPECT_EQ(call(f.messenger, "requestMicrophone"), MethodResult::success(status(opens ? "granted" : "denied")));
    }
}

TEST(PermissionsHandler, HungSoundServerAnswersDeniedAtTheTimeLimitWithoutBlockingTheWindow)
{
    // Shared with the opener, which can still be using the semaphore when the test function has
    // already returned, for example after a failed assertion.
    auto release = std::make_shared<std::binary_semaphore>(0);
    PermissionsHandler::Options options;
    options.microphone = MicrophoneProbe(200ms, [release](const QAudioDevice &) {
        release->acquire(); // the sound server never answers until the test lets go
        return true;
    });
    Fixture f(std::move(options));
    // Other calls are answered while the probe hangs.
    std::optional<MethodResult> micro;
    MethodChannel(f.messenger.app(), names::permissions).invokeMethod("requestMicrophone", {}, [&](MethodResult r) {
        micro = r;
    });
    // Sent while the microphone request is still open. It can be answered just because the blocked
    // opener does not hold up the thread that runs the event loop.
    EXPECT_EQ(call(f.messenger, "requestScreenRecording"), MethodResult::success(status("granted")));
    ASSERT_TRUE(waitUntil([&] { return micro.has_value(); }, 10000));
    EXPECT_EQ(*micro, MethodResult::success(status("denied")));
    // Lets the opener return true after the 200 ms limit has already produced "denied". The wait
    // below then gives that late result 100 ms to arrive.
    release->release();
    // The late "opened" is not a second answer.
    orvanta::test::waitUntil([] { return false; }, 100);
    EXPECT_EQ(*micro, MethodResult::success(status("denied")));
}

TEST(PermissionsHandler, RealMicrophoneOfTheTestEnvironmentIsGranted)
{
    // Uses the default probe on a real input, so it runs only where a sound server address is set.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "no virtual microphone (run through scripts/test)";
    Fixture f;
    EXPECT_EQ(call(f.messenger, "queryAll").value[QStringLiteral("microphone")], Value(true));
    EXPECT_EQ(call(f.messenger, "requestMicrophone"), MethodResult::success(status("granted")));
}

TEST(SettingsPaneOpener, FindsTheDesktopsSoundSettingsOnPath)
{
    struct Case {
        const char *desktop;
        QStringList installed;
        std::optional<SettingsCommand> expected; // program as a bare name
    };
    // The desktop's own program wins: with all three installed, GNOME gets gnome-control-center
    // and KDE gets systemsettings. Other rows show the fallbacks: XFCE takes systemsettings if it
    // is there, otherwise pavucontrol with its tab argument.
    const Case cases[] = {
        { "GNOME", { "gnome-control-center", "systemsettings", "pavucontrol" },
            SettingsCommand { "gnome-control-center", { "sound" } } },
        { "KDE", { "gnome-control-center", "systemsettings", "pavucontrol" },
            SettingsCommand { "systemsettings", { "kcm_pulseaudio" } } },
        { "KDE", { "systemsettings5", "pavucontrol" }, SettingsCommand { "systemsettings5", { "kcm_pulseaudio" } } },
        { "XFCE", { "systemsettings", "pavucontrol" }, SettingsCommand { "systemsettings", { "kcm_pulseaudio" } } },
        { "XFCE", { "pavucontrol" }, SettingsCommand { "pavucontrol", { "--tab=4" } } },
        { "GNOME", {}, std::nullopt },
    };
    for (const Case &c : cases) {
        // A new folder and a new PATH for each row, so programs from the row before cannot be
        // found.
        StandInPrograms programs;
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
        for (const QString &p : c.installed)
            programs.add(p);
        auto found = SettingsPaneOpener::find("microphone");
        if (c.expected) {
            ASSERT_TRUE(found.has_value()) << c.desktop;
            // The search returns the full path, so the bare name in the table is first placed in
            // this row's folder.
            EXPECT_EQ(found->program, programs.path(c.expected->program));
            EXPECT_EQ(found->arguments, c.expected->arguments);
        } else {
            EXPECT_FALSE(found.has_value()) << c.desktop;
        }
        // Linux has no settings page for these, whatever is installed.
        EXPECT_FALSE(SettingsPaneOpener::find("screenCapture").has_value());
        EXPECT_FALSE(SettingsPaneOpener::find("speechRecognition").has_value());
    }
}

TEST(PermissionsHandler, MicrophonePaneStartsTheSettingsProgramDetached)
{
    StandInPrograms programs;
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
    // GNOME's own program is missing here, so the pane has to open through the pavucontrol
    // fallback.
    programs.add("pavucontrol");
    Fixture f;
    EXPECT_EQ(
        call(f.messenger, "openSettingsPane", ValueMap { { "pane", Value("microphone") } }), MethodResult::success({}));
    // The reply shows that the start succeeded; this line shows that the program really ran, and
    // with which arguments.
    EXPECT_EQ(programs.started(), "pavucontrol --tab=4");
}

TEST(PermissionsHandler, MicrophonePaneWithoutAnySettingsProgramAnswersOpenFailed)
{
    StandInPrograms programs; // PATH holds nothing
    Fixture f;
    EXPECT_EQ(call(f.messenger, "openSettingsPane", ValueMap { { "pane", Value("microphone") } }),
        MethodResult::failure("openFailed", "No settings app opens the pane microphone"));
}
