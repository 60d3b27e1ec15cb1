// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/documentmodel.h"

#include "common/logcategories.h"

#include <orvanta/io/durablefile.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

#include <cmath>
#include <map>

namespace orvanta::host {

namespace {

// Turns document texts into a three-word language model in ARPA text, with an extended pronouncing
// dictionary where words are new. Texts are cut into phrases, words get ids and, where the
// dictionary lacks them, derived phones; NgramCounts then supplies the probabilities and back-off
// weights for the file. The results live in a temporary folder owned by the model.
// DocumentModelBuilder runs an engine factory on its own thread and keeps just the newest waiting
// request. Folders left by ended processes are found by the process id in their name.
bool isWordLetter(QChar c)
{
    return c.isLetter() || c == u'\'' || c == u'\u2019';
}

// Accepts a to z and the apostrophe, the input the spelling rules are written for. Digits,
// capitals and the UTF-8 bytes of accented letters fail, so "café" gets no derived pronunciation.
bool plainWord(const QByteArray &word)
{
    if (word.isEmpty())
        return false;
    for (char c : word) {
        if (!((c >= 'a' && c <= 'z') || c == '\''))
            return false;
    }
    return true;
}

bool voiceless(const QByteArray &phones)
{
    // Phones are separated by single spaces. Splitting an empty string still gives one empty part,
    // so constLast() has an element to return.
    const QByteArray last = phones.split(' ').constLast();
    return last == "P" || last == "T" || last == "K" || last == "F" || last == "TH";
}

bool sibilant(const QByteArray &phones)
{
    const QByteArray last = phones.split(' ').constLast();
    return last == "S" || last == "Z" || last == "SH" || last == "ZH" || last == "CH" || last == "JH";
}

std::optional<QByteArray> knownSpelling(const QByteArray &word, const PronouncingDictionary &dictionary)
{
    if (auto phones = dictionary.find(word))
        return phones;
    // British spellings of words the American dictionary has.
    static const std::pair<const char *, const char *> kSpellings[] = {
        { "isation", "ization" }, { "ising", "izing" }, { "ised", "ized" }, { "ise", "ize" }, { "ises", "izes" },
        { "yse", "yze" }, { "our", "or" }, { "ours", "ors" }, { "tre", "ter" }, { "tres", "ters" },
        { "ogue", "og" }, { "ence", "ense" }, { "lled", "led" }, { "lling", "ling" },
    };
    // A matching ending is not enough: the respelled word must be in the dictionary, else the next
    // ending is tried. "colour" becomes "color", "travelled" becomes "trave" + "led".
    for (const auto &[british, american] : kSpellings) {
        if (word.endsWith(british)) {
            QByteArray us = word.left(word.size() - qsizetype(qstrlen(british))) + american;
            if (auto phones = dictionary.find(us))
                return phones;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> inflected(const QByteArray &word, const PronouncingDictionary &dictionary)
{
    // Cuts letters off the end, adds the given ones and looks the result up, British spellings
    // included. At least three letters must remain after the cut: "running" less 4 gives "run",
    // but "uses" less 2 is refused.
    auto stem = [&](qsizetype cut, const char *add = "") -> std::optional<QByteArray> {
        if (word.size() - cut < 3)
            return std::nullopt;
        return knownSpelling(word.left(word.size() - cut) + add, dictionary);
    };
    if (word.endsWith("'s")) {
        if (auto s = stem(2))
            return *s + (sibilant(*s) ? " IH Z" : voiceless(*s) ? " S" : " Z");
    }
    // Tried before the plain "s": "boxes" less 2 gives "box", whose last phone S needs the extra
    // syllable. "makes" finds no such stem here and falls through to "make" plus S.
    if (word.endsWith("es")) {
        if (auto s = stem(2); s && sibilant(*s))
            return *s + " IH Z";
    }
    if (word.endsWith('s')) {
        if (auto s = stem(1))
            return *s + (sibilant(*s) ? " IH Z" : voiceless(*s) ? " S" : " Z");
    }
    if (word.endsWith("ing")) {
        // Three ways the stem may have changed, in order of preference: "walking" to "walk",
        // "making" to "make" with its e restored, "running" to "run" without the doubled letter.
        for (const auto &s : { stem(3), stem(3, "e"), stem(4) }) {
            if (s)
                return *s + " IH NG";
        }
    }
    if (word.endsWith("ed")) {
        // The same idea for the past tense: "walked" to "walk", "baked" to "bake", "planned" to
        // "plan".
        for (const auto &s : { stem(2), stem(1), stem(3) }) {
            if (!s)
                continue;
            // The stem's last phone chooses the ending: "wanted" gets IH D after T, "walked" gets
            // T after K, "planned" gets D after N. T must be tested first, since it is voiceless
            // too.
            const QByteArray last = s->split(' ').constLast();
            return *s + (last == "T" || last == "D" ? " IH D" : voiceless(*s) ? " T" : " D");
        }
    }
    if (word.endsWith("ly")) {
        if (auto s = stem(2))
            return *s + " L IY";
    }
    if (word.endsWith("er")) {
        for (const auto &s : { stem(2), stem(1) }) {
            if (s)
                return *s + " ER";
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> compound(const QByteArray &word, const PronouncingDictionary &dictionary)
{
    // Both parts keep at least three letters, and the shortest left part that works wins. An
    // eight-letter word is cut after 3, 4 and 5 letters; a six-letter word only after 3.
    for (qsizetype cut = 3; cut + 3 <= word.size(); ++cut) {
        const auto left = dictionary.find(word.left(cut));
        if (!left)
            continue;
        if (const auto right = knownSpelling(word.mid(cut), dictionary))
            return *left + ' ' + *right;
    }
    return std::nullopt;
}

/// Letter-to-sound rules for English spelling, longest match first.
QByteArray lettersToSound(const QByteArray &word)
{
    struct Rule {
        const char *letters;
        const char *phones;
    };
    static const Rule kRules[] = {
        { "tion", "SH AH N" }, { "sion", "ZH AH N" }, { "ough", "AO" }, { "igh", "AY" }, { "tch", "CH" },
        { "sch", "S K" }, { "ph", "F" }, { "sh", "SH" }, { "ch", "CH" }, { "th", "TH" }, { "ng", "NG" },
        { "ck", "K" }, { "qu", "K W" }, { "wh", "W" }, { "ee", "IY" }, { "ea", "IY" }, { "oo", "UW" },
        { "ou", "AW" }, { "ow", "OW" }, { "oi", "OY" }, { "oy", "OY" }, { "ai", "EY" }, { "ay", "EY" },
        { "au", "AO" }, { "aw", "AO" }, { "ei", "EY" }, { "ie", "IY" }, { "ue", "UW" }, { "ar", "AA R" },
        { "er", "ER" }, { "ir", "ER" }, { "ur", "ER" }, { "or", "AO R" }, { "a", "AE" }, { "b", "B" },
        { "d", "D" }, { "e", "EH" }, { "f", "F" }, { "h", "HH" }, { "i", "IH" }, { "j", "JH" }, { "k", "K" },
        { "l", "L" }, { "m", "M" }, { "n", "N" }, { "o", "AA" }, { "p", "P" }, { "q", "K" }, { "r", "R" },
        { "s", "S" }, { "t", "T" }, { "u", "AH" }, { "v", "V" }, { "w", "W" }, { "x", "K S" }, { "z", "Z" },
    };
    QByteArray w = word;
    w.replace("'", "");
    QByteArrayList phones;
    qsizetype i = 0;
    // The first letter of these pairs is silent: "knot" starts at its n.
    if (w.startsWith("kn") || w.startsWith("wr") || w.startsWith("gn"))
        i = 1;
    while (i < w.size()) {
        const char c = w[i];
        const char next = i + 1 < w.size() ? w[i + 1] : '\0';
        // e and o are excepted so that "ee" and "oo" can reach their own rules in the table.
        if (i > 0 && c == w[i - 1] && c != 'e' && c != 'o') {
            ++i; // doubled consonants sound once
            continue;
        }
        // Applies from the third letter on, so the e of a two-letter word such as "we" still
        // sounds.
        if (c == 'e' && i == w.size() - 1 && i >= 2) {
            ++i; // silent final e
            continue;
        }
        if (c == 'c' || c == 'g') {
            const bool soft = next == 'e' || next == 'i' || next == 'y';
            phones << (c == 'c' ? (soft ? "S" : "K") : (soft ? "JH" : "G"));
            ++i;
            continue;
        }
        if (c == 'y') {
            phones << (i == 0 ? "Y" : i == w.size() - 1 ? "IY" : "IH");
            ++i;
            continue;
        }
        bool matched = false;
        // The first matching rule wins, so a longer spelling must stay ahead of its shorter
        // beginnings: "tion" before "t". Near the end mid() returns fewer letters, so a rule
        // cannot match past the word.
        for (const Rule &rule : kRules) {
            const qsizetype n = qsizetype(qstrlen(rule.letters));
            if (w.mid(i, n) == rule.letters) {
                phones << rule.phones;
                i += n;
                matched = true;
                break;
            }
        }
        if (!matched)
            ++i;
    }
    return phones.join(' ');
}

double log10Of(double p)
{
    return p > 0 ? std::log10(p) : -99.0;
}

using Gram = std::vector<int>;

/// Absolute discounting with back-off, as the ARPA format expresses it.
class NgramCounts {
public:
    // Must stay below 1: the smallest stored count is 1, and a seen sequence has to keep a
    // positive probability.
    static constexpr double kDiscount = 0.5;

    void add(const std::vector<int> &sentence)
    {
        // Counts the sequences of one to three ids that end at each position. The sentence 0 5 1
        // gives 5 and 1, then 0 5 and 5 1, then 0 5 1. Thus the tail of a counted sequence is
        // counted as well, which backoff() relies on when it looks up shorter sequences.
        for (std::size_t i = 0; i < sentence.size(); ++i) {
            for (std::size_t n = 1; n <= 3 && n <= i + 1; ++n) {
                Gram g(sentence.begin() + std::ptrdiff_t(i + 1 - n), sentence.begin() + std::ptrdiff_t(i + 1));
                // The start mark is never predicted, only used as history, so it must not add to
                // the single-word total.
                if (n == 1 && g[0] == kStart)
                    continue;
                ++m_counts[n - 1][g];
            }
        }
    }

    static constexpr int kStart = 0;

    /// Interpolated-free back-off probability of the last word given the rest.
    double prob(const Gram &g)
    {
        // Single words get their plain share of the total. Longer sequences give up the discount:
        // if a history is followed by one word twice and another once, they get 1.5/3 and 0.5/3,
        // leaving 1/3 for unseen words. An unseen sequence takes its share of that through the
        // shorter history.
        const std::size_t n = g.size();
        if (n == 1) {
            const auto it = m_counts[0].find(g);
            return it == m_counts[0].end() ? 0.0 : double(it->second) / double(total());
        }
        const auto it = m_counts[n - 1].find(g);
        if (it != m_counts[n - 1].end())
            return (double(it->second) - kDiscount) / double(historyCount(Gram(g.begin(), g.end() - 1)));
        return backoff(Gram(g.begin(), g.end() - 1)) * prob(Gram(g.begin() + 1, g.end()));
    }

    // Weight that spreads the freed probability over words not seen after h. If the seen followers
    // hold 2/3 here and 0.6 under the shorter history, the weight is (1/3)/0.4, about 0.83. A
    // history without followers gets 1. h must hold one or two ids, as there is no table for
    // four-word sequences.
    double backoff(const Gram &h)
    {
        if (auto it = m_backoff.find(h); it != m_backoff.end())
            return it->second;
        const std::size_t n = h.size() + 1;
        double seen = 0, lower = 0;
        // Vectors sort by their elements, and a prefix sorts before its extensions, so the
        // sequences starting with h lie side by side from this point.
        const auto begin = m_counts[n - 1].lower_bound(h);
        for (auto it = begin; it != m_counts[n - 1].end() && std::equal(h.begin(), h.end(), it->first.begin());
             ++it) {
            seen += (double(it->second) - kDiscount) / double(historyCount(h));
            lower += prob(Gram(it->first.begin() + 1, it->first.end()));
        }
        // When the seen followers already cover the whole shorter distribution, the division would
        // be by zero; the weight is then 1.
        const double alpha = lower < 1.0 ? (1.0 - seen) / (1.0 - lower) : 1.0;
        m_backoff[h] = alpha;
        return alpha;
    }

    const std::map<Gram, int> &counts(int order) const { return m_counts[order - 1]; }

private:
    // Summed at first use and then kept, like the history and back-off caches. Every add() must
    // therefore come before the first prob() or backoff().
    long total()
    {
        if (m_total == 0) {
            for (const auto &[g, c] : m_counts[0])
                m_total += c;
        }
        return m_total;
    }

    long historyCount(const Gram &h)
    {
        if (auto it = m_history.find(h); it != m_history.end())
            return it->second;
        // Sums the followers instead of reading the count of h itself, because the start mark has
        // no count of its own.
        long sum = 0;
        const std::size_t n = h.size() + 1;
        for (auto it = m_counts[n - 1].lower_bound(h);
             it != m_counts[n - 1].end() && std::equal(h.begin(), h.end(), it->first.begin()); ++it)
            sum += it->second;
        m_history[h] = sum;
        return sum;
    }

    std::map<Gram, int> m_counts[3];
    std::map<Gram, double> m_backoff;
    std::map<Gram, long> m_history;
    long m_total = 0;
};

} // namespace

std::shared_ptr<const PronouncingDictionary> PronouncingDictionary::load(const QString &path)
{
    // The lock is held while the file is read, so threads asking for the same path load it once. A
    // file that cannot be opened is cached as an empty dictionary, and later calls get that too.
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const PronouncingDictionary>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end())
        return *it;
    QFile file(path);
    auto dictionary = std::make_shared<PronouncingDictionary>(
        file.open(QIODevice::ReadOnly) ? fromText(file.readAll()) : PronouncingDictionary());
    cache.insert(path, dictionary);
    return dictionary;
}

PronouncingDictionary PronouncingDictionary::fromText(const QByteArray &text)
{
    PronouncingDictionary dictionary;
    for (const QByteArray &line : text.split('\n')) {
        // A line is a word, a space and its phones; lines without a space, or starting with one,
        // are skipped.
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        const QByteArray word = line.left(space);
        if (word.contains('('))
            continue; // alternative pronunciations: the first one is enough
        dictionary.m_phones.insert(word, line.mid(space + 1).trimmed());
    }
    return dictionary;
}

std::optional<QByteArray> PronouncingDictionary::find(const QByteArray &word) const
{
    const auto it = m_phones.constFind(word);
    if (it == m_phones.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QByteArray> derivePronunciation(const QByteArray &word, const PronouncingDictionary &dictionary)
{
    // The steps below go from dictionary evidence to guesswork. The letter rules must come last,
    // since they find some sound for nearly any word and would hide the better answers.
    if (!plainWord(word) || word.size() < 2)
        return std::nullopt;
    if (auto phones = knownSpelling(word, dictionary))
        return phones;
    if (auto phones = inflected(word, dictionary))
        return phones;
    if (auto phones = compound(word, dictionary))
        return phones;
    QByteArray phones = lettersToSound(word);
    if (phones.isEmpty())
        return std::nullopt;
    return phones;
}

std::vector<std::vector<QByteArray>> documentPhrases(const QString &text)
{
    std::vector<std::vector<QByteArray>> phrases;
    std::vector<QByteArray> phrase;
    QString word;
    auto endWord = [&] {
        if (word.isEmpty())
            return;
        // Outer apostrophes are quotation marks or a plural possessive: "users'" becomes "users",
        // while "user's" keeps its inner one.
        while (word.endsWith(u'\''))
            word.chop(1);
        while (word.startsWith(u'\''))
            word.remove(0, 1);
        if (!word.isEmpty())
            phrase.push_back(word.toLower().toUtf8());
        word.clear();
    };
    auto endPhrase = [&] {
        endWord();
        if (!phrase.empty())
            phrases.push_back(std::move(phrase));
        // A moved-from vector has no guaranteed content, so it is cleared before the next phrase
        // uses it.
        phrase.clear();
    };
    // Commas, hyphens, quotes and brackets end just the word; other marks and digits end the
    // phrase. "The user's guide, part 2." gives one phrase: the, user's, guide, part.
    for (QChar c : text) {
        if (isWordLetter(c)) {
            // The curly apostrophe becomes the straight one, which the dictionary endings and
            // plainWord() expect.
            word += c == u'\u2019' ? u'\'' : c;
        } else if (c == u'\n') {
            endPhrase(); // headings, list items and table cells end without punctuation
        } else if (c.isSpace() || c == u'-' || c == u',' || c == u'"' || c == u'(' || c == u')') {
            endWord();
        } else {
            endPhrase();
        }
    }
    endPhrase();
    return phrases;
}

// Returns null when no usable word was found, the folder could not be made, or a file could not be
// read or written, so a caller never gets a half-written model.
std::shared_ptr<const DocumentModel> buildDocumentModel(
    const QStringList &texts, const QString &dictionaryPath, const CommonWord &common)
{
    QElapsedTimer timer;
    timer.start();
    const std::shared_ptr<const PronouncingDictionary> dictionary = PronouncingDictionary::load(dictionaryPath);
    auto model = std::make_shared<DocumentModel>();

    QHash<QByteArray, int> ids;
    // A word's id is its position in this list. The start mark must stay at 0 to match
    // NgramCounts::kStart, and the end mark at 1, which flush pushes.
    QByteArrayList words { "<s>", "</s>" };
    ids.insert("<s>", 0);
    ids.insert("</s>", 1);
    // Remembers the verdict on each word, so a repeated new word enters newWords just once.
    QHash<QByteArray, bool> pronounceable;
    NgramCounts counts;
    for (const QString &text : texts) {
        for (const auto &phrase : documentPhrases(text)) {
            std::vector<int> sentence { NgramCounts::kStart };
            // Closes the current run of words and begins another. With X left out, "a b X c" is
            // counted as two sentences, a b and c, so b and c never look like neighbours. A run
            // holding only the start mark is not counted.
            auto flush = [&] {
                if (sentence.size() > 1) {
                    sentence.push_back(1);
                    counts.add(sentence);
                }
                sentence.assign(1, NgramCounts::kStart);
            };
            for (const QByteArray &w : phrase) {
                auto known = pronounceable.find(w);
                if (known == pronounceable.end()) {
                    const bool inDictionary = dictionary->find(w).has_value();
                    // A dictionary word is used unless the caller calls it common. A word missing
                    // from the dictionary is used whenever phones can be derived, without asking
                    // common.
                    bool ok = inDictionary && !(common && common(w));
                    if (!inDictionary) {
                        if (auto phones = derivePronunciation(w, *dictionary)) {
                            model->newWords.emplace_back(w, *phones);
                            ok = true;
                        }
                    }
                    known = pronounceable.insert(w, ok);
                }
                if (!*known) {
                    flush(); // the chain breaks at a word left to the general model
                    continue;
                }
                int id = ids.value(w, -1);
                if (id < 0) {
                    id = int(words.size());
                    ids.insert(w, id);
                    words << w;
                }
                sentence.push_back(id);
                ++model->tokens;
            }
            flush();
        }
    }
    if (model->tokens == 0)
        return nullptr;

    QByteArray arpa;
    arpa.reserve(64 * 1024);
    // The extra one is the start mark, which counts(1) lacks but which is written as a line of its
    // own. The header must agree with the number of lines that follow.
    for (int n = 0; n < 3; ++n)
        model->ngramCounts[n] = qsizetype(counts.counts(n + 1).size()) + (n == 0 ? 1 : 0);
    arpa += "\\data\\\n";
    for (int n = 0; n < 3; ++n)
        arpa += "ngram " + QByteArray::number(n + 1) + '=' + QByteArray::number(model->ngramCounts[n]) + '\n';
    auto line = [&](double logProb, const Gram &g, std::optional<double> logBackoff) {
        arpa += QByteArray::number(logProb, 'f', 4);
        for (int id : g)
            arpa += ' ' + words[id];
        // Three-word sequences carry no weight, since no longer sequence backs off to them.
        if (logBackoff)
            arpa += ' ' + QByteArray::number(*logBackoff, 'f', 4);
        arpa += '\n';
    };
    arpa += "\n\\1-grams:\n";
    // The start mark gets the lowest probability because it is never predicted, but it needs a
    // real back-off weight as the history of first words.
    line(-99.0, { 0 }, log10Of(counts.backoff({ 0 })));
    for (const auto &[g, c] : counts.counts(1))
        line(log10Of(counts.prob(g)), g, log10Of(counts.backoff(g)));
    arpa += "\n\\2-grams:\n";
    for (const auto &[g, c] : counts.counts(2))
        line(log10Of(counts.prob(g)), g, log10Of(counts.backoff(g)));
    arpa += "\n\\3-grams:\n";
    for (const auto &[g, c] : counts.counts(3))
        line(log10Of(counts.prob(g)), g, std::nullopt);
    arpa += "\n\\end\\\n";

    // QTemporaryDir deletes its folder when destroyed, so the files last as long as someone shares
    // this pointer, and the early returns below leave nothing behind.
    model->folder = std::make_shared<QTemporaryDir>(documentModelFolderTemplate());
    if (!model->folder->isValid())
        return nullptr;
    model->arpaPath = model->folder->filePath(QStringLiteral("documents.arpa"));
    // The folder is the model's own: no second writer, so no lock file beside the model.
    const auto written = [](const QString &path, const QByteArray &bytes) {
        try {
            io::writeDurably(path, bytes, { .lock = false });
            return true;
        } catch (const io::FileSystemError &e) {
            qCWarning(lcSpeech).noquote() << "Document language model not written:" << e.what();
            return false;
        }
    };
    if (!written(model->arpaPath, arpa))
        return nullptr;
    model->fileBytes = arpa.size();
    model->dictionaryPath = dictionaryPath;
    // Without new words the general dictionary is used where it is. Otherwise its whole content is
    // copied and extended, so that one file covers old and new words.
    if (!model->newWords.empty()) {
        QFile general(dictionaryPath);
        if (!general.open(QIODevice::ReadOnly))
            return nullptr;
        QByteArray lines = general.readAll();
        // Without this line break the first new word would be glued to the last existing entry.
        if (!lines.isEmpty() && !lines.endsWith('\n'))
            lines += '\n';
        for (const auto &[word, phones] : model->newWords)
            lines += word + ' ' + phones + '\n';
        model->dictionaryPath = model->folder->filePath(QStringLiteral("documents.dict"));
        if (!written(model->dictionaryPath, lines))
            return nullptr;
    }
    model->buildMs = timer.elapsed();
    return model;
}

DocumentModelBuilder::DocumentModelBuilder(Done done, SpeechEngineFactory makeEngine)
    : m_done(std::move(done))
    , m_makeEngine(std::move(makeEngine))
{
    // Started in the body, when all members are constructed, because loop() uses the mutex and the
    // condition at once.
    m_thread = std::thread([this] { loop(); });
}

DocumentModelBuilder::~DocumentModelBuilder()
{
    {
        // Set under the lock so that loop() cannot miss it between its check and its wait. A
        // waiting request is dropped, but a running one is finished and reported before join()
        // returns, so the callback must still be usable then and must not destroy the builder
        // itself.
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DocumentModelBuilder::request(QStringList texts, SpeechModel model)
{
    {
        std::lock_guard lock(m_mutex);
        // Replaces a request that has not been started, so several quick requests may lead to a
        // single callback, for the last one.
        m_waiting.emplace(std::move(texts), std::move(model));
    }
    m_wake.notify_one();
}

void DocumentModelBuilder::loop()
{
    for (;;) {
        std::pair<QStringList, SpeechModel> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_waiting; });
            if (m_quit)
                return;
            job = std::move(*m_waiting);
            m_waiting.reset();
        }
        // Built outside the lock, so request() does not wait for a long build. If the factory
        // throws, the callback still runs, with a null engine, on this thread.
        std::unique_ptr<SpeechEngine> engine;
        try {
            engine = m_makeEngine(job.second, job.first);
        } catch (const std::exception &e) {
            qCWarning(lcSpeech).noquote() << "Document language model not built:" << e.what();
        }
        m_done(std::move(engine));
    }
}

QString documentModelFolderTemplate()
{
    // QTemporaryDir replaces the six X. The pattern in removeOrphanedDocumentModels() must change
    // together with this name.
    return QDir::tempPath() + QStringLiteral("/orvanta-speech-%1-XXXXXX").arg(QCoreApplication::applicationPid());
}

int removeOrphanedDocumentModels(const QString &tempFolder)
{
    static const QRegularExpression name(QStringLiteral("^orvanta-speech-([0-9]+)-[A-Za-z0-9]{6}$"));
    int removed = 0;
    const auto entries = QDir(tempFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const auto match = name.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        // Signal 0 only asks whether the process exists. A refusal for lack of permission means it
        // does, so ESRCH alone counts as gone. Digits too long for the type give 0, which
        // addresses the caller's own process group, and the folder stays.
        const qint64 pid = match.captured(1).toLongLong();
        // Only folders whose process is gone: another running Orvanta keeps its own.
        if (pid == QCoreApplication::applicationPid() || (::kill(pid_t(pid), 0) == 0 || errno != ESRCH))
            continue;
        // A folder that could be removed only in part is not counted.
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace orvanta::host
