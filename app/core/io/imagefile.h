// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace orvanta::app {

/// Images larger than these are not read.
inline constexpr qint64 kMaxImageBytes = 50LL * 1024 * 1024;
inline constexpr qint64 kMaxImagePixels = 100'000'000;

/// A local image file read safely: a regular file only (never a pipe or a device), at most
/// kMaxImageBytes and kMaxImagePixels. decodeSize maps the file's size to the size to
/// decode at (decoding no larger than shown also bounds the memory); none or an invalid
/// size: the file's own. Null when it cannot be read.
QImage readLocalImage(const QString &path, const std::function<QSize(QSize)> &decodeSize = {});

} // namespace orvanta::app
