// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

#include <vector>

namespace orvanta::host {

/// Where the window shows a camera picture, in its image's pixels (top-down).
struct CameraPlacement {
    QRect box;                ///< the view's box
    bool round = false;       ///< the picture is the circle inscribed in box
    std::vector<QRect> holes; ///< parts of box that the window draws over the picture
    /// The camera frame the window image shows there: in the holes, pixels that still
    /// show it (not covered after all, as round a dot in its box) take the newest frame.
    QImage shownFrame;
};

/// Draws the newest camera frame into a window image where the window shows the camera, as
/// the view draws it, but for the pixels that something lies over. So a new camera frame
/// needs no new render and read-back of the window. Conversion thread only.
class CameraComposer {
public:
    /// What draw() painted over, so the kept window image can be given back unchanged
    /// (a picture drawn over the last one would blend its round edge into a hard one).
    struct Saved {
        std::vector<std::pair<QRect, QImage>> areas; ///< in the image's stored rows
        void restore(QImage &image) const;
    };

    /// Draws frame at each placement into image (stored last row first when bottomUp).
    Saved draw(QImage &image, bool bottomUp, const QImage &frame, const std::vector<CameraPlacement> &placements);

    /// Pictures made from camera frames so far (one per frame and size).
    int picturesMade() const { return m_made; }

private:
    struct Picture {
        qint64 frameKey = 0;
        QSize size;
        bool round = false;
        QImage image;
    };
    QImage pictureFor(const QImage &frame, QSize size, bool round);
    void fillHoles(QImage &image, bool bottomUp, const CameraPlacement &placement, const QImage &newest, const QImage &shown);

    std::vector<Picture> m_pictures; // of the last two frames, one per placement
    QImage m_mask;
    int m_made = 0;
};

} // namespace orvanta::host
