// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvanta::test {

// Red top-left block, blue bottom-left band, white elsewhere; a green square that moves
// while "animate" is set.
inline const char *kScene = R"(
import QtQuick
Rectangle {
    color: "white"
    property bool animate: false
    Rectangle { x: 0; y: 0; width: 400; height: 300; color: "#ff0000" }
    Rectangle { x: 0; y: parent.height - 200; width: 400; height: 200; color: "#0000ff" }
    Rectangle {
        x: 900; y: 500; width: 120; height: 120; color: "#00a000"
        NumberAnimation on x { from: 900; to: 1200; duration: 1000; loops: Animation.Infinite; running: animate }
    }
}
)";

} // namespace orvanta::test
