// SPDX-License-Identifier: GPL-3.0-or-later
// The control bar's recording clock.
import QtQuick
import Orvanta.Recording
import Orvanta.Core

Text {
    textFormat: Text.PlainText
    readonly property font baseFont: Theme.text.labelMedium.font
    text: ElapsedTimerModel.text
    font.family: baseFont.family
    font.pixelSize: baseFont.pixelSize
    font.weight: Font.DemiBold
    color: ElapsedTimerModel.active ? Theme.colorScheme.onSurface : Theme.colorScheme.onSurfaceVariant
}
