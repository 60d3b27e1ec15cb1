// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/globalsections.h"

#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "features/permissions/application/permissionsstatusprovider.h"
#include "features/permissions/data/permissionsbridge.h"
#include "features/settings/application/failuremessage.h"
#include "features/shortcuts/domain/shortcutdescriptor.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QThreadPool>

#ifndef ORVANTA_BUILD_NUMBER
// Backs three settings sections with QML models. The permission rows are rebuilt from a shared
// provider's state on each read, and the provider's change signal is passed on as the section's
// own; the shortcut rows come from the descriptor list. The about section keeps the licence text
// in one process-wide record, which is filled by a background read and reused by later models.
// Work that has to wait runs in coroutines, which check that their model still exists before
// reporting back.
#define ORVANTA_BUILD_NUMBER "0"
#endif

namespace orvanta::app::settings {

PermissionsSectionModel::PermissionsSectionModel(QObject *parent)
    : PermissionsSectionModel(AppScope::require(), parent)
{
}

PermissionsSectionModel::PermissionsSectionModel(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
    , m_provider(scope.get<PermissionsStatusProvider>())
{
    // Connected before watch() is called, so a state change it causes at once is not missed.
    // m_watch then holds the returned handle for as long as the model lives.
    connect(&m_provider, &PermissionsStatusProvider::stateChanged, this, &PermissionsSectionModel::changed);
    // Watching while shown: the provider asks now, and again each time the section returns.
    m_watch = m_provider.watch();
}

bool PermissionsSectionModel::loading() const
{
    return m_provider.state().isLoading();
}

QString PermissionsSectionModel::errorText() const
{
    if (!m_provider.state().hasError())
        return {};
    // The failure is stored as an exception pointer, so it has to be rethrown to learn its type.
    // Unlike userMessageOf(), this wraps nothing in an UnknownError; other exceptions get a text
    // that fits the section.
    try {
        std::rethrow_exception(m_provider.state().failure()->error);
    } catch (const AppError &e) {
        return e.userMessage();
    } catch (...) {
        return QStringLiteral("Could not read permission status.");
    }
}

QVariantList PermissionsSectionModel::rows() const
{
    const auto *snapshot = m_provider.state().data();
    // Without data the list is empty, and the view has to use loading and errorText to tell why.
    if (!snapshot)
        return {};
    // The view hands kind back to openSystemSettings(), so these numbers must agree with the
    // values of PermissionKind and with the range check there.
    const auto row = [](int kind, const char *icon, const char *title, const char *description, bool granted) {
        return QVariantMap { { QStringLiteral("kind"), kind }, { QStringLiteral("icon"), QLatin1String(icon) },
            { QStringLiteral("title"), QLatin1String(title) }, { QStringLiteral("description"), QLatin1String(description) },
            { QStringLiteral("granted"), granted } };
    };
    return { row(0, "screen_share", "Screen Recording", "Required to capture your screen during a recording.",
                 snapshot->screenRecording()),
        row(1, "mic", "Microphone", "Required to capture your voice alongside the screen.", snapshot->microphone()),
        row(2, "record_voice_over", "Speech Recognition", "Required to transcribe your voice into live subtitles.",
            snapshot->speechRecognition()) };
}

void PermissionsSectionModel::refresh()
{
    // Nothing is returned here; new rows reach the view through the provider's stateChanged,
    // forwarded as changed.
    m_provider.invalidate();
}

void PermissionsSectionModel::openSystemSettings(int kind)
{
    // The number comes from QML and is cast to PermissionKind in open(), so it is checked first:
    // 0, 1 and 2 pass, while -1 or 3 does nothing.
    if (kind >= 0 && kind <= 2)
        launchGuarded(open(kind));
}

QCoro::Task<> PermissionsSectionModel::open(int kind)
{
    // The model can be destroyed while the coroutine waits. The guard and the notice queue are
    // therefore fetched before the first co_await, because m_scope cannot be read through a model
    // that is gone.
    QPointer<PermissionsSectionModel> self(this);
    NoticeQueue &notices = m_scope.get<NoticeQueue>();
    try {
        QCoro::Task<> opening = m_scope.get<PermissionsBridge>().openSystemSettings(PermissionKind(kind));
        co_await std::move(opening);
    } catch (...) {
        // Built before the check on self, so an unexpected failure is still wrapped and logged
        // when the section has closed; just the snack bar is skipped.
        const QString message = userMessageOf(std::current_exception());
        if (self)
            notices.showErrorSnackBar(message);
    }
}

QVariantList ShortcutsSectionModel::rows() const
{
    QVariantList rows;
    // The locked key carries suppressedDuringRecording. The property is CONSTANT, so bindings are
    // not told of a later change to these rows.
    for (const auto &d : allShortcuts())
        rows.append(QVariantMap { { QStringLiteral("label"), d.label }, { QStringLiteral("keys"), d.keystrokeGlyph() },
            { QStringLiteral("locked"), d.suppressedDuringRecording }, { QStringLiteral("description"), d.description } });
    return rows;
}

namespace {

// Shared by the about models of the process. loaded means that a read has ended, whether it left
// text or error.
struct LicenseState {
    bool loading = false;
    bool loaded = false;
    QString text;
    QString error;
};

LicenseState &license()
{
    // Lives until the process ends, so a read can store its result after the model that started it
    // has gone.
    static LicenseState state;
    return state;
}

} // namespace

AboutSectionModel::AboutSectionModel(QObject *parent)
    : QObject(parent)
{
    // A read that failed also counts as loaded, so opening the section again in the same run does
    // not retry it.
    if (!license().loaded && !license().loading)
        launchGuarded(loadLicense());
}

QString AboutSectionModel::version()
{
    // Version 1.2.0 with build number 45 gives 1.2.0+45; when the build defines no number the
    // suffix is +0.
    return QCoreApplication::applicationVersion() + QLatin1Char('+') + QStringLiteral(ORVANTA_BUILD_NUMBER);
}

QString AboutSectionModel::identifier()
{
    return QGuiApplication::desktopFileName();
}

QStringList AboutSectionModel::buildInfo()
{
    // qVersion() reports the Qt library loaded at run time, while __VERSION__ and __DATE__ are
    // fixed when this source file is compiled.
    return { QStringLiteral("Qt %1 (Qt Quick, Material style)").arg(QLatin1String(qVersion())),
        QStringLiteral("C++20, GCC %1").arg(QLatin1String(__VERSION__)),
        QStringLiteral("Built %1").arg(QLatin1String(__DATE__)) };
}

bool AboutSectionModel::licenseLoading() const
{
    return license().loading;
}

QString AboutSectionModel::licenseText() const
{
    return license().text;
}

QString AboutSectionModel::licenseError() const
{
    return license().error.isEmpty() ? QString() : QStringLiteral("Couldn't load license: ") + license().error;
}

QStringList AboutSectionModel::credits()
{
    static const char *const libraries[][2] = {
        { "Qt 6 (Core, GUI, QML, Quick, Quick Controls, Multimedia, D-Bus, SVG)", "LGPL-3.0" },
        { "Qt WebEngine (with Chromium)", "LGPL-3.0; Chromium BSD-3-Clause" },
        { "QCoro", "MIT" },
        { "nlohmann/json", "MIT" },
        { "spdlog", "MIT" },
        { "{fmt}", "MIT" },
        { "cmark-gfm", "BSD-2-Clause" },
        { "FFmpeg (libavcodec, libavformat, libavutil, libswscale, libswresample)", "LGPL-2.1-or-later (Debian build: GPL-2.0-or-later)" },
        { "PocketSphinx and SphinxBase", "BSD-2-Clause" },
        { "libXcursor", "MIT" },
        { "Manrope font", "SIL Open Font License 1.1" },
        { "Inter font", "SIL Open Font License 1.1" },
        { "JetBrains Mono font", "SIL Open Font License 1.1" },
        { "Material Icons font", "Apache-2.0" },
    };
    QStringList lines;
    for (const auto &l : libraries)
        lines.append(QStringLiteral("• %1 — %2").arg(QString::fromUtf8(l[0]), QString::fromUtf8(l[1])));
    return lines;
}

QCoro::Task<> AboutSectionModel::loadLicense()
{
    QPointer<AboutSectionModel> self(this);
    // Set before the first wait, so a model made in the meantime does not start a second read.
    license().loading = true;
    // The worker does not touch the shared record. It returns the text or throws, and the
    // coroutine stores either outcome.
    QCoro::Task<QString> reading = runInBackground(*QThreadPool::globalInstance(), [] {
        QFile file(QStringLiteral(":/assets/LICENSE.txt"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        return QString::fromUtf8(file.readAll());
    });
    try {
        license().text = co_await std::move(reading);
    } catch (const std::exception &e) {
        license().error = QString::fromUtf8(e.what());
    }
    // Both flags are updated before the signal, so a view reading on licenseChanged finds the
    // final state. The record is completed even without the model; just the signal needs it.
    license().loading = false;
    license().loaded = true;
    if (self)
        Q_EMIT licenseChanged();
}

} // namespace orvanta::app::settings
