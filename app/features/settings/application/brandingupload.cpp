// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/brandingupload.h"

#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "features/settings/application/failuremessage.h"
#include "features/settings/application/settingsformnotifier.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/data/workspacerepo.h"

#include <orvanta/io/durablefile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

namespace orvanta::app::settings {

// Brings a picked logo or avatar into the application's own folder and returns a bookmark of the
// copy. pickBrandingImage drives it: it waits for the picker, resolves the target folder, runs
// copyBrandingFile on the thread pool, registers the copy with the settings form and then
// bookmarks it. Failures inside the copy travel as exceptions and become one message at the end,
// after access to the picked file has been closed. removeBrandingCopies deletes copies by path.
QString copyBrandingFile(BrandingAsset asset, const QString &pickedPath, const QString &folder, const QString &workspaceId)
{
    const QFileInfo picked(pickedPath);
    // The refusal travels as UTF-8 in what(), and pickBrandingImage turns it back into the text
    // the user sees.
    if (auto refused = validateBrandingFile(asset, pickedPath, picked.isFile(), picked.size()))
        throw BrandingRefused(refused->toStdString());
    // The path for number 1 is built only to learn the folder; the final name is chosen when the
    // copy is written.
    const QString assets = QFileInfo(brandingCopyPath(asset, folder, pickedPath, workspaceId, 1)).absolutePath();
    if (!QDir().mkpath(assets))
        throw std::runtime_error(("Could not create " + assets).toStdString());
    const QString notCopied = "Could not copy " + pickedPath + " into " + assets;
    QFile source(pickedPath);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error((notCopied + " (" + source.errorString() + ')').toStdString());
    // One byte over the limit tells a file that grew since it was checked.
    const QByteArray bytes = source.read(kMaxBrandingBytes + 1);
    if (source.error() != QFileDevice::NoError)
        throw std::runtime_error((notCopied + " (" + source.errorString() + ')').toStdString());
    // Checks again with the number of bytes actually read, since the file may have changed after
    // the first check; these same bytes are what gets written.
    if (auto refused = validateBrandingFile(asset, pickedPath, true, bytes.size()))
        throw BrandingRefused(refused->toStdString());
    std::optional<QString> copy;
    try {
        // Under the first name nobody holds: a picture in use is never replaced.
        copy = io::writeNewDurably(
            [&](int n) { return brandingCopyPath(asset, folder, pickedPath, workspaceId, n); }, bytes, 9999);
    } catch (const io::FileSystemError &e) {
        // Rethrown with both paths in the message, so callers need to know only BrandingRefused
        // and std::runtime_error.
        throw std::runtime_error((notCopied + " (" + QString::fromUtf8(e.what()) + ')').toStdString());
    }
    if (!copy)
        throw std::runtime_error(("Could not write a copy into " + assets).toStdString());
    return *copy;
}

void removeBrandingCopies(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(path);
}

QCoro::Task<std::optional<SecurityScopedBookmark>> pickBrandingImage(
    AppScope &scope, BrandingAsset asset, std::optional<Workspace> workspace, QPointer<QObject> context)
{
    FileSystemBridge &bridge = scope.get<FileSystemBridge>();
    BookmarkChannel &bookmarks = scope.get<BookmarkChannel>();
    NoticeQueue &notices = scope.get<NoticeQueue>();
    QCoro::Task<std::optional<SecurityScopedBookmark>> picking
        = bridge.pickImageWithBookmark(acceptedExtensions(asset), pickerPurpose(asset));
    const std::optional<SecurityScopedBookmark> picked = co_await std::move(picking);
    // Cancelling returns here, before there is any access to close.
    if (!picked)
        co_return std::nullopt;
    std::optional<SecurityScopedBookmark> result;
    std::optional<QString> failure;
    // The screen may have gone while the picker was open; then nothing is copied, but access is
    // still closed below.
    if (context) {
        try {
            QString folder;
            // A logo needs a workspace, because the optional is dereferenced here; an avatar may
            // come without one and then passes an empty id.
            if (asset == BrandingAsset::logo) {
                QCoro::Task<QString> resolving = scope.get<WorkspaceRepo>().resolveStorageFolder(*workspace);
                folder = co_await std::move(resolving);
            } else {
                QCoro::Task<QString> resolving = scope.get<WorkspaceRepo>().resolveGlobalFolder();
                folder = co_await std::move(resolving);
            }
            const QString pickedPath = picked->resolvedPath();
            const QString workspaceId = workspace ? workspace->id() : QString();
            // The lambda captures copies of its values, so the worker touches neither the scope
            // nor the workspace.
            QCoro::Task<QString> copying = runInBackground(*QThreadPool::globalInstance(),
                [asset, pickedPath, folder, workspaceId] {
                    return copyBrandingFile(asset, pickedPath, folder, workspaceId);
                });
            // The copy is registered before the bookmark is attempted, so the form knows of it
            // even if bookmarking fails or the screen goes away.
            const QString copy = co_await std::move(copying);
            // The form removes it again unless a save keeps it.
            scope.get<SettingsFormNotifier>().notePickedCopy(copy);
            QString data;
            try {
                QCoro::Task<QString> making = bookmarks.create(copy);
                data = co_await std::move(making);
            } catch (...) {
                // The copy is still shown through its path.
            }
            result = SecurityScopedBookmark(SecurityScopedBookmark::Fields { data, copy, false });
        } catch (const BrandingRefused &e) {
            // The message is only stored here, because co_await is not allowed inside a catch
            // block and access must be closed first.
            failure = QString::fromStdString(e.what());
        } catch (...) {
            failure = userMessageOf(std::current_exception());
        }
    }
    // Every outcome after a successful pick reaches this point, since the handlers above swallow
    // whatever was thrown; an early return added above would leave access open.
    try {
        QCoro::Task<> closing = bookmarks.stopAccessing(picked->resolvedPath());
        co_await std::move(closing);
    } catch (...) {
        // Closing access to the picked file is best effort.
    }
    if (failure && context)
        notices.showErrorSnackBar(*failure);
    // The context is tested again because the screen can go away during any of the awaits above;
    // the result is then dropped, and the copy stays with the form.
    co_return context ? result : std::nullopt;
}

} // namespace orvanta::app::settings
