// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/speechengine.h"
#include "speech/speechmodel.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class QTemporaryDir;

namespace orvanta::host {

/// The model's pronouncing dictionary: word → phones of its first pronunciation.
class PronouncingDictionary {
public:
    /// Reads a dictionary file once per path and shares it; empty when unreadable.
    static std::shared_ptr<const PronouncingDictionary> load(const QString &path);
    /// For tests: a dictionary from "word PHONES" lines.
    static PronouncingDictionary fromText(const QByteArray &text);

    std::optional<QByteArray> find(const QByteArray &word) const;
    qsizetype size() const { return m_phones.size(); }

private:
    QHash<QByteArray, QByteArray> m_phones;
};

/// A pronunciation for a word the dictionary lacks: British spellings and inflections of
/// known words, compounds of two known words, else letter-to-sound rules. None for words
/// that are not plain lower-case letters (and an apostrophe).
std::optional<QByteArray> derivePronunciation(const QByteArray &word, const PronouncingDictionary &dictionary);

/// The words of a document in reading order, split into phrases at sentence ends, line
/// ends and anything that is not a word (numbers, symbols): lower-case letters and
/// apostrophes.
std::vector<std::vector<QByteArray>> documentPhrases(const QString &text);

/// A small trigram model of the documents' words, as an ARPA file, and the words it uses
/// that the dictionary lacks with their derived pronunciations.
struct DocumentModel {
    std::shared_ptr<QTemporaryDir> folder;
    QString arpaPath;
    /// The speech model's dictionary with the new words added: decoders that use this
    /// model are made with it, as adding words to a loaded decoder changes its general
    /// language model in ways the library does not survive.
    QString dictionaryPath;
    std::vector<std::pair<QByteArray, QByteArray>> newWords;
    qsizetype ngramCounts[3] = { 0, 0, 0 };
    qsizetype tokens = 0;
    qint64 fileBytes = 0;
    qint64 buildMs = 0;
};

/// Words the documents' model leaves to the general one.
using CommonWord = std::function<bool(const QByteArray &word)>;

/// Builds the model of the documents' rarer words: common words (by `common`) and words
/// without a pronunciation break the n-grams, so the model only speaks for the words and
/// phrases the general model finds unlikely. None when no such word is left or the file
/// cannot be written.
/// Where a model's files go: the temporary folder, named with this process's id, so a
/// later start can tell which ones a crashed process left.
QString documentModelFolderTemplate();
/// Removes the model folders in tempFolder whose process is gone; returns how many.
int removeOrphanedDocumentModels(const QString &tempFolder);

std::shared_ptr<const DocumentModel> buildDocumentModel(
    const QStringList &texts, const QString &dictionaryPath, const CommonWord &common = {});

/// Makes engines that lean towards the documents on a thread of its own, newest request
/// only: a request made while one builds replaces any waiting one. The recogniser then
/// only swaps engines. The result comes on that thread; the engine is null when the
/// documents gave it nothing, or the build or the load failed (logged).
class DocumentModelBuilder {
public:
    using Done = std::function<void(std::unique_ptr<SpeechEngine>)>;

    explicit DocumentModelBuilder(Done done, SpeechEngineFactory makeEngine = makeSpeechEngine);
    ~DocumentModelBuilder();
    DocumentModelBuilder(const DocumentModelBuilder &) = delete;
    DocumentModelBuilder &operator=(const DocumentModelBuilder &) = delete;

    void request(QStringList texts, SpeechModel model);

private:
    void loop();

    Done m_done;
    SpeechEngineFactory m_makeEngine;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<std::pair<QStringList, SpeechModel>> m_waiting;
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace orvanta::host
