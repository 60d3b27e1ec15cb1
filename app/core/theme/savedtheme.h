// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/themeobject.h"

namespace orvanta::app {

/// The theme of the saved configuration's active workspace without hue shift
/// (resolveSavedTokens): a page drawn with it does not follow unsaved changes.
class SavedTheme : public ThemeObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SavedTheme(QObject *parent = nullptr);

private:
    void follow();
};

} // namespace orvanta::app
