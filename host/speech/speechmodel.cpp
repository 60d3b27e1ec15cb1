// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechmodel.h"

#include <QFileInfo>

namespace orvanta::host {

namespace {

// Maps a locale to its installed model files: the lookup finds the locale's table row, joins the
// row's relative paths to the root folder and checks the disk.
struct KnownModel {
    const char *locale;
    const char *acousticModel;
    const char *languageModel;
    const char *dictionary;
};

// One row per language whose Debian model package we know the layout of.
constexpr KnownModel kKnownModels[] = {
    { "en-US", "en-us/en-us", "en-us/en-us.lm.bin", "en-us/cmudict-en-us.dict" },
};

} // namespace

std::optional<SpeechModel> SpeechModelCatalog::find(const QString &locale) const
{
    QString wanted = locale;
    // With case ignored below, "en_us" becomes "en-us" and matches "en-US"; plain "en" matches
    // nothing.
    wanted.replace(QLatin1Char('_'), QLatin1Char('-'));
    for (const KnownModel &known : kKnownModels) {
        if (wanted.compare(QLatin1String(known.locale), Qt::CaseInsensitive) != 0)
            continue;
        // The locale takes the table's spelling, so models found through different spellings
        // compare equal.
        SpeechModel model { QString::fromLatin1(known.locale), m_root + u'/' + QLatin1String(known.acousticModel),
            m_root + u'/' + QLatin1String(known.languageModel), m_root + u'/' + QLatin1String(known.dictionary) };
        // A partly installed model counts as none.
        if (QFileInfo(model.acousticModel).isDir() && QFileInfo(model.languageModel).isFile()
            && QFileInfo(model.dictionary).isFile())
            return model;
    }
    return std::nullopt;
}

} // namespace orvanta::host
