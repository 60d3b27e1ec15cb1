// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace orvanta::host {

/// The files of one installed PocketSphinx model.
struct SpeechModel {
    QString locale;
    QString acousticModel; ///< folder
    QString languageModel;
    QString dictionary;
    friend bool operator==(const SpeechModel &, const SpeechModel &) = default;
};

/// Which locales have a model installed under a root folder (Debian's by default).
class SpeechModelCatalog {
public:
    static constexpr const char *kDefaultRoot = "/usr/share/pocketsphinx/model";

    explicit SpeechModelCatalog(QString root = QString::fromLatin1(kDefaultRoot))
        : m_root(std::move(root))
    {
    }

    /// The model for a locale identifier ("en-US"; "en_US" and any letter case too),
    /// or none when no model for it is installed.
    std::optional<SpeechModel> find(const QString &locale) const;

private:
    QString m_root;
};

} // namespace orvanta::host
