// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/cameracomposer.h"

#include "webcam/camerapicture.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstring>

namespace orvanta::host {

QImage CameraComposer::pictureFor(const QImage &frame, QSize size, bool round)
{
    for (const Picture &picture : m_pictures)
        if (picture.frameKey == frame.cacheKey() && picture.size == size && picture.round == round)
            return picture.image;
    // The newest frame's and the one the window shows; older ones are of no use any more.
    if (m_pictures.size() > 8)
        m_pictures.erase(m_pictures.begin(), m_pictures.end() - 4);
    if (round && m_mask.size() != size)
        m_mask = circleMask(size);
    ++m_made;
    m_pictures.push_back({ frame.cacheKey(), size, round, round ? roundPicture(frame, size, m_mask) : coverPicture(frame, size) });
    return m_pictures.back().image;
}

CameraComposer::Saved CameraComposer::draw(
    QImage &image, bool bottomUp, const QImage &frame, const std::vector<CameraPlacement> &placements)
{
    Saved saved;
    if (frame.isNull())
        return saved;
    for (const CameraPlacement &placement : placements) {
        const QRect box = placement.box.intersected(image.rect());
        if (box.isEmpty() || placement.box.width() < 2 || placement.box.height() < 2)
            continue;
        const QImage picture = pictureFor(frame, placement.box.size(), placement.round);
        QRect stored = box;
        if (bottomUp)
            stored.moveTop(image.height() - box.bottom() - 1);
        saved.areas.emplace_back(stored, image.copy(stored));

        QRegion visible(box);
        for (const QRect &hole : placement.holes)
            visible -= hole;
        {
            QPainter painter(&image);
            if (bottomUp) {
                painter.translate(0, image.height());
                painter.scale(1, -1);
            }
            painter.setClipRegion(visible);
            painter.drawImage(placement.box.topLeft(), picture);
        }
        if (!placement.holes.empty() && !placement.shownFrame.isNull())
            fillHoles(image, bottomUp, placement, picture, pictureFor(placement.shownFrame, placement.box.size(), placement.round));
    }
    return saved;
}

// A hole is the box of what lies over the view; a round dot leaves most of its box showing
// the camera, and its glow lies over the camera faintly. Where the window's pixel is close
// to the picture it showed, it is that picture under little or nothing: it takes the
// change to the newest picture. Where it is far (the dot itself), it is kept.
void CameraComposer::fillHoles(QImage &image, bool bottomUp, const CameraPlacement &placement, const QImage &newest,
    const QImage &shown)
{
    constexpr int kClose = 40;
    const auto channel = [](int window, int was, int now) { return std::clamp(window + now - was, 0, 255); };
    QRegion holes;
    for (const QRect &hole : placement.holes)
        holes += hole.intersected(placement.box).intersected(image.rect());
    for (const QRect &rect : holes) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const int py = y - placement.box.top();
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(bottomUp ? image.height() - 1 - y : y));
            const auto *was = reinterpret_cast<const QRgb *>(shown.constScanLine(py));
            const auto *now = reinterpret_cast<const QRgb *>(newest.constScanLine(py));
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const int px = x - placement.box.left();
                const QRgb w = row[x], o = was[px], n = now[px];
                if (qAlpha(o) != 255 || qAlpha(n) != 255)
                    continue;
                if (std::abs(qRed(w) - qRed(o)) > kClose || std::abs(qGreen(w) - qGreen(o)) > kClose
                    || std::abs(qBlue(w) - qBlue(o)) > kClose)
                    continue;
                row[x] = qRgba(channel(qRed(w), qRed(o), qRed(n)), channel(qGreen(w), qGreen(o), qGreen(n)),
                    channel(qBlue(w), qBlue(o), qBlue(n)), qAlpha(w));
            }
        }
    }
}

void CameraComposer::Saved::restore(QImage &image) const
{
    // Last drawn first, so overlapping placements come back as they were.
    for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
        const auto &[rect, pixels] = *it;
        const std::size_t bytes = std::size_t(rect.width()) * 4;
        for (int row = 0; row < rect.height(); ++row)
            std::memcpy(image.scanLine(rect.top() + row) + rect.left() * 4, pixels.constScanLine(row), bytes);
    }
}

} // namespace orvanta::host
