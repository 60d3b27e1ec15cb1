// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/domain/settingsrules.h"

#include "core/config/enums.h"
#include "core/format/initials.h"
#include "features/recording/domain/filenamepattern.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace orvanta::app::settings {

namespace {

// Derives what the settings screen shows and which image files it may use or remove, working from
// the values passed in; existence and size of a file are supplied by the caller. For branding
// images, validateBrandingFile judges the pick, brandingCopyPath names the copy, and
// brandingCopiesToRemove later selects the copies that are no longer used. The names
// brandingCopyPath builds and the pattern in isBrandingCopy have to agree, or cleanup would pass
// over the app's own copies.
QString extensionOf(const QString &path)
{
    // Only the text after the last dot counts, lower-cased so that comparisons ignore case:
    // "Team.v2.PNG" gives "png". Without a dot the result is empty, which no accepted list
    // contains.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

} // namespace

QList<Workspace> railOrder(const AppConfig &config)
{
    QList<Workspace> rows = config.workspaces();
    // Sorts a copy, so the configuration's own order is untouched. A plain sort could swap
    // workspaces with equal createdAt between calls.
    std::stable_sort(rows.begin(), rows.end(),
        [](const Workspace &a, const Workspace &b) { return a.createdAt().micros() < b.createdAt().micros(); });
    return rows;
}

QString railLabel(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

QString effectivePresetKey(const Workspace &workspace)
{
    if (const auto &o = workspace.themeOverride()) {
        if (const auto *p = o->asPreset())
            return p->name;
        if (const auto *c = o->asCustom())
            return c->basePreset;
    }
    return QStringLiteral("krellinLight");
}

QString hueShiftLabel(int degrees)
{
    // A negative number already brings its minus sign; zero and above need the plus added.
    if (degrees < 0)
        return QString::number(degrees) + QChar(0x00B0);
    return QLatin1Char('+') + QString::number(degrees) + QChar(0x00B0);
}

QString qualityEstimate(RecordingQuality quality, int frameRate)
{
    // Bits per second become decimal megabytes per minute: 12,000,000 * 60 / 8 / 1,000,000 gives
    // 90. The frame rate only appears in the text and doesn't change the estimate.
    const int mb = int(std::lround(double(averageBitRate(quality)) * 60.0 / 8.0 / 1000000.0));
    return QStringLiteral("~%1 MB per minute at %2 fps").arg(mb).arg(frameRate);
}

int shownFrameRate(int frameRate)
{
    return frameRate == 24 ? 24 : 30;
}

QStringList offeredNamingPatterns()
{
    return { QStringLiteral("{date}_{time}"), QStringLiteral("{workspace}_{date}_{time}") };
}

QString shownNamingPattern(const QString &pattern)
{
    // A stored pattern outside the offered two is shown as "{date}_{time}". This affects the
    // display only; the stored value is not touched here.
    return offeredNamingPatterns().contains(pattern) ? pattern : offeredNamingPatterns().first();
}

QString namingPreview(const QString &pattern, const QString &workspaceName, const QDateTime &now)
{
    const QString name = workspaceName.isEmpty() ? QStringLiteral("workspace") : workspaceName;
    return QStringLiteral("Preview: ")
        + recording::expandFileNamePattern(pattern, QStringLiteral("project update"), name, now)
        + QStringLiteral(".mp4");
}

QString shownPresenterName(const std::optional<PresenterIdentity> &identity, const QString &activeWorkspaceName)
{
    // A missing display name and an empty one are treated alike, so both fall through to the
    // workspace name.
    const QString name = identity ? identity->displayName().value_or(QString()) : QString();
    if (!name.isEmpty())
        return name;
    if (!activeWorkspaceName.isEmpty())
        return activeWorkspaceName;
    return QStringLiteral("(no name)");
}

QString avatarInitials(const std::optional<PresenterIdentity> &identity, const QString &activeWorkspaceName)
{
    // Unlike shownPresenterName, an identity without a display name doesn't fall back to the
    // workspace: the source is then empty and the result is "?".
    const QString source = identity ? identity->displayName().value_or(QString()) : activeWorkspaceName;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Splitting on runs of white space makes "  ada  lovelace byron" three words, of which the
    // first two give "AL". A name of only spaces leaves no words.
    const QStringList words = source.trimmed().split(spaces, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString initials = Initials::firstGrapheme(words.at(0));
    if (words.size() > 1)
        initials += Initials::firstGrapheme(words.at(1));
    return initials.toUpper();
}

QString logoPlaceholder(const QString &workspaceName)
{
    return workspaceName.isEmpty() ? QStringLiteral("?") : Initials::firstGrapheme(workspaceName).toUpper();
}

QStringList acceptedExtensions(BrandingAsset asset)
{
    if (asset == BrandingAsset::logo)
        return { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("svg") };
    return { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg") };
}

QString pickerPurpose(BrandingAsset asset)
{
    return asset == BrandingAsset::logo ? QStringLiteral("workspace-logo") : QStringLiteral("presenter-avatar");
}

std::optional<QString> validateBrandingFile(BrandingAsset asset, const QString &path, bool exists, qint64 size)
{
    const bool logo = asset == BrandingAsset::logo;
    // The order of the checks decides which message appears: a missing file with a wrong extension
    // is reported as an unsupported format.
    if (!acceptedExtensions(asset).contains(extensionOf(path)))
        return logo ? QStringLiteral("Unsupported image format. Use PNG, JPG, or SVG.")
                    : QStringLiteral("Unsupported avatar format. Use PNG or JPG.");
    if (!exists)
        return QStringLiteral("File not found.");
    // A file of exactly 1048576 bytes still passes.
    if (size > kMaxBrandingBytes)
        return logo ? QStringLiteral("Logo file is too large. Max 1 MB.")
                    : QStringLiteral("Avatar file is too large. Max 1 MB.");
    return std::nullopt;
}

QString brandingCopyPath(
    BrandingAsset asset, const QString &folder, const QString &pickedPath, const QString &workspaceId, int n)
{
    QString ext = extensionOf(pickedPath);
    if (pickedPath.lastIndexOf(QLatin1Char('.')) < 0)
        ext = QStringLiteral("png");
    // Logos belong to a workspace and carry its id. The avatar belongs to the global identity, so
    // workspaceId is ignored for it.
    const QString stem = asset == BrandingAsset::logo ? QStringLiteral("logo-") + workspaceId + QLatin1Char('-')
                                                      : QStringLiteral("avatar-");
    // For a logo with folder "/v", pick "Pic.JPG", id "w1" and n 3, this gives
    // "/v/assets/logo-w1-3.jpg".
    return folder + QStringLiteral("/assets/") + stem + QString::number(n) + QLatin1Char('.') + ext;
}

bool isBrandingCopy(const QString &path)
{
    // Matches "logo-w1-3.jpg", "avatar-2.png" and the unnumbered "logo.png", but not "logo-3.png",
    // since a numbered logo needs an id as well. The id part takes letters, digits and
    // underscores. Any change to the stem in brandingCopyPath has to be mirrored here.
    static const QRegularExpression name(QStringLiteral("^(logo(-[A-Za-z0-9_]+-[0-9]+)?|avatar(-[0-9]+)?)\\.[a-z0-9]+$"));
    const QFileInfo info(path);
    return info.isAbsolute() && info.dir().dirName() == QLatin1String("assets") && name.match(info.fileName()).hasMatch();
}

namespace {

/// The pictures config uses; with among, only the logos of workspaces that are also there.
QSet<QString> brandingInUse(const AppConfig &config, const AppConfig *among = nullptr)
{
    QSet<QString> used;
    for (const Workspace &w : config.workspaces()) {
        // Without among, each workspace's logo counts. The restriction covers logos only; the
        // avatar below is added either way.
        const bool stays = !among || std::any_of(among->workspaces().begin(), among->workspaces().end(),
                                          [&](const Workspace &o) { return o.id() == w.id(); });
        if (w.logoBookmark() && stays)
            used.insert(w.logoBookmark()->resolvedPath());
    }
    const auto &identity = config.globalSettings().presenterIdentity();
    if (identity && identity->avatarBookmark())
        used.insert(identity->avatarBookmark()->resolvedPath());
    return used;
}

} // namespace

QStringList brandingCopiesToRemove(const QStringList &picked, const AppConfig &before, const AppConfig &after)
{
    // With "logo-w1-1.png" in use before and copies 2 and 3 picked, saving 3 removes 1 and 2,
    // while cancelling leaves 1 in use and removes 2 and 3.
    const QSet<QString> kept = brandingInUse(after);
    QSet<QString> candidates(picked.begin(), picked.end());
    // A workspace deleted meanwhile keeps its folder as it was.
    candidates.unite(brandingInUse(before, &after));
    QStringList removed;
    for (const QString &path : candidates) {
        // Both tests must hold: the first protects pictures still in use, the second keeps a
        // user's own file elsewhere from being listed.
        if (!kept.contains(path) && isBrandingCopy(path))
            removed.append(path);
    }
    // QSet has no defined order, so sorting makes the result repeatable.
    removed.sort();
    return removed;
}

} // namespace orvanta::app::settings
