// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/cameracomposer.h"

#include "webcam/camerapicture.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstring>

namespace orvanta::host {

const QImage &CameraComposer::pictureFor(const QImage &frame, QSize size, bool round)
{
    for (const Picture &picture : m_pictures)
        if (picture.frameKey == frame.cacheKey() && picture.size == size && picture.round == round)
            return picture.image;
    // Pictures of older frames are of no use any more.
    std::erase_if(m_pictures, [&](const Picture &p) { return p.frameKey != frame.cacheKey(); });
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
        const QImage &picture = pictureFor(frame, placement.box.size(), placement.round);
        QRect stored = box;
        if (bottomUp)
            stored.moveTop(image.height() - box.bottom() - 1);
        saved.areas.emplace_back(stored, image.copy(stored));

        QRegion visible(box);
        for (const QRect &hole : placement.holes)
            visible -= hole;
        QPainter painter(&image);
        if (bottomUp) {
            painter.translate(0, image.height());
            painter.scale(1, -1);
        }
        painter.setClipRegion(visible);
        painter.drawImage(placement.box.topLeft(), picture);
    }
    return saved;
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
