// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/brandingupload.h"

#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "features/settings/application/failuremessage.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/data/workspacerepo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

namespace orvanta::app::settings {

QString copyBrandingFile(BrandingAsset asset, const QString &pickedPath, const QString &folder)
{
    const QFileInfo picked(pickedPath);
    if (auto refused = validateBrandingFile(asset, pickedPath, picked.isFile(), picked.size()))
        throw BrandingRefused(refused->toStdString());
    const QString target = brandingCopyPath(asset, folder, pickedPath);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw std::runtime_error(("Could not create " + QFileInfo(target).absolutePath()).toStdString());
    // A new pick with the same extension replaces the copy; the old one goes only once
    // the new one is complete.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(pickedPath, partial))
        throw std::runtime_error(("Could not copy " + pickedPath + " to " + target).toStdString());
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw std::runtime_error(("Could not write " + target).toStdString());
    }
    return target;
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
    if (!picked)
        co_return std::nullopt;
    std::optional<SecurityScopedBookmark> result;
    std::optional<QString> failure;
    if (context) {
        try {
            QString folder;
            if (asset == BrandingAsset::logo) {
                QCoro::Task<QString> resolving = scope.get<WorkspaceRepo>().resolveStorageFolder(*workspace);
                folder = co_await std::move(resolving);
            } else {
                QCoro::Task<QString> resolving = scope.get<WorkspaceRepo>().resolveGlobalFolder();
                folder = co_await std::move(resolving);
            }
            const QString pickedPath = picked->resolvedPath();
            QCoro::Task<QString> copying = runInBackground(*QThreadPool::globalInstance(),
                [asset, pickedPath, folder] { return copyBrandingFile(asset, pickedPath, folder); });
            const QString copy = co_await std::move(copying);
            QString data;
            try {
                QCoro::Task<QString> making = bookmarks.create(copy);
                data = co_await std::move(making);
            } catch (...) {
                // The copy is still shown through its path.
            }
            result = SecurityScopedBookmark(SecurityScopedBookmark::Fields { data, copy, false });
        } catch (const BrandingRefused &e) {
            failure = QString::fromStdString(e.what());
        } catch (...) {
            failure = userMessageOf(std::current_exception());
        }
    }
    try {
        QCoro::Task<> closing = bookmarks.stopAccessing(picked->resolvedPath());
        co_await std::move(closing);
    } catch (...) {
        // Closing access to the picked file is best effort.
    }
    if (failure && context)
        notices.showErrorSnackBar(*failure);
    co_return context ? result : std::nullopt;
}

} // namespace orvanta::app::settings
