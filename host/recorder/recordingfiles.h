// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace orvanta::host {

/// Pixel size of the recording: the window's points times its device pixel ratio, scaled
/// down to fit maxLongEdge (> 0), each side rounded down to an even number.
QSize recordingSize(QSizeF windowPoints, qreal devicePixelRatio, int maxLongEdge);

/// The output path actually used for a requested one: never a file that exists. When
/// path (or a companion with one of companionSuffixes, e.g. the audio sidecar) is taken,
/// "<stem> (2).<ext>", "<stem> (3).<ext>", ... is tried. The chosen file is created empty
/// (exclusively, so two recorders cannot pick the same name) together with its folder.
/// Throws MediaError.
QString reserveOutputPath(const QString &path, const QStringList &companionSuffixes = {});

/// The companion of a recording path with another suffix ("a/b.mp4", ".m4a" → "a/b.m4a").
QString companionPath(const QString &path, const QString &suffix);

} // namespace orvanta::host
