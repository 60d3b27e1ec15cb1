// SPDX-License-Identifier: GPL-3.0-or-later
#include <orvanta/channel/contracts/all.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace orvanta::channel::contracts;

namespace {

/// What docs/channels.md says one section's channels use.
struct Documented {
    // Taken from the section's heading. The test uses them to match a section to its contract
    // table.
    QSet<QString> channels;
    // Method and event names share one set, just as they do in the contract table.
    QSet<QString> names;
    // Argument, reply and event keys are pooled, so the comparison shows that a key is known to
    // the section but not which method uses it.
    QSet<QString> keys;
};

QStringList cellsOf(const QString &row)
{
    QStringList cells = row.trimmed().split(QLatin1Char('|'));
    // A row's outer bars leave an empty piece at each end: "| a | b |" splits into "", " a ", " b
    // ", "". Both ends are dropped, so a row must end with a bar or its last real cell is lost.
    // The second check is needed because the first removal can empty the list.
    if (!cells.isEmpty())
        cells.removeFirst();
    if (!cells.isEmpty())
        cells.removeLast();
    for (QString &cell : cells)
        cell = cell.trimmed().remove(QLatin1Char('`'));
    return cells;
}

/// Splits at commas and semicolons outside brackets and quotes.
QStringList topLevelItems(const QString &text)
{
    QStringList items;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (QChar c : text) {
        // A quote flips the state and is still appended below. Inside quotes, brackets and
        // separators are ordinary text.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('(') || c == QLatin1Char('{')))
            ++depth;
        else if (!quoted && (c == QLatin1Char(')') || c == QLatin1Char('}')))
            --depth;
        // "path, size (w, h); mode" gives "path", "size (w, h)" and "mode": the comma at depth 1
        // does not split.
        if (!quoted && depth == 0 && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last item has no separator after it. Empty text therefore gives one empty item, which
    // keyOf rejects.
    items << current.trimmed();
    return items;
}

/// A key item is a word alone, or a word followed by its description in brackets or
/// after a colon; "none", "ignored", "any" and "null" stand for no key.
std::optional<QString> keyOf(const QString &item)
{
    // The word must start in lower case and be followed by the end, a bracket or a colon. "path
    // (text)" gives path, while "a map" gives nothing because another word follows.
    static const QRegularExpression key(QStringLiteral(R"(^([a-z][A-Za-z0-9]*)\s*(?:$|\(|:))"));
    static const QSet<QString> noKey { QStringLiteral("none"), QStringLiteral("ignored"), QStringLiteral("any"),
        QStringLiteral("null") };
    const QRegularExpressionMatch m = key.match(item);
    if (!m.hasMatch() || noKey.contains(m.captured(1)))
        return std::nullopt;
    return m.captured(1);
}

void addArgumentKeys(const QString &cell, QSet<QString> &keys)
{
    // Prose between the separators yields no key and is skipped without a report.
    for (const QString &item : topLevelItems(cell))
        if (const auto k = keyOf(item))
            keys.insert(*k);
}

/// Keys of the maps written as {key, key: value, ...}; an "event" key's value names an event.
void addMapKeys(const QString &text, Documented &doc)
{
    int depth = 0;
    QString inner;
    for (QChar c : text) {
        // The depth is raised only when the character is an opening brace, and only the outermost
        // one starts a new map. A nested brace fails the comparison and is copied into inner, so
        // {a: {b}} gives the key a but not b.
        if (c == QLatin1Char('{') && depth++ == 0) {
            inner.clear();
            continue;
        }
        if (c == QLatin1Char('}') && depth > 0 && --depth == 0) {
            for (const QString &item : topLevelItems(inner)) {
                const auto k = keyOf(item);
                if (!k)
                    continue;
                doc.keys.insert(*k);
                // {event: "diskLow", minutesLeft} adds the keys event and minutesLeft and the name
                // diskLow. The backslash before the last quote keeps the raw string from ending
                // early at a bracket followed by a quote.
                static const QRegularExpression eventName(QStringLiteral(R"(^event:\s*"(\w+)\")"));
                if (const auto m = eventName.match(item); m.hasMatch())
                    doc.names.insert(m.captured(1));
            }
            continue;
        }
        if (depth > 0)
            inner += c;
    }
}

struct Docs {
    QSet<QString> overview; ///< The channels of the table at the top.
    std::vector<Documented> sections;
};

Docs readDocs()
{
    QFile file(QStringLiteral(ORVANTA_SOURCE_DIR "/docs/channels.md"));
    // ASSERT can't be used in a function that returns a value. If the file doesn't open, the
    // result is empty and the comparisons in the test fail as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression channelName(QStringLiteral(R"([\w.]+/\w+)"));
    static const QRegularExpression inlineMap(QStringLiteral(R"(`(\{[^`]*\})`)"));
    Docs docs;
    Documented *section = nullptr;
    QStringList header;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("## "))) {
            docs.sections.emplace_back();
            // Adding a section may move the vector's storage, so the pointer is taken afresh after
            // each emplace_back. It stays null until the first heading.
            section = &docs.sections.back();
            // The channels are named before the folder in brackets.
            const QString title = line.mid(3).section(QLatin1Char('('), 0, 0);
            for (auto it = channelName.globalMatch(title); it.hasNext();)
                section->channels.insert(it.next().captured(0));
            header.clear();
            continue;
        }
        if (!line.trimmed().startsWith(QLatin1Char('|'))) {
            // A line outside a table ends it, so the next row is read as a new header.
            header.clear();
            if (section)
                for (auto it = inlineMap.globalMatch(line); it.hasNext();)
                    addMapKeys(it.next().captured(1), *section);
            continue;
        }
        const QStringList cells = cellsOf(line);
        if (header.isEmpty()) {
            header = cells;
            // Events are maps whose "event" names the kind.
            if (section && header.value(0) == QLatin1String("event"))
                section->keys.insert(QStringLiteral("event"));
            continue;
        }
        // The rule under the header is no data row.
        if (cells.value(0).startsWith(QLatin1String("---")))
            continue;
        if (!section) {
            if (header.value(0) == QLatin1String("channel"))
                docs.overview.insert(cells.value(0));
            continue;
        }
        // Columns are matched by position, and both bounds are checked so that a short row doesn't
        // read past its cells.
        for (int i = 0; i < header.size() && i < cells.size(); ++i) {
            const QString &column = header[i];
            const QString &cell = cells[i];
            if (column == QLatin1String("method") || column == QLatin1String("event")) {
                // These catch-all rows describe unlisted input and name no method or event.
                if (cell != QLatin1String("other") && cell != QLatin1String("anything else"))
                    section->names.insert(cell);
            } else if (column == QLatin1String("arguments") || column == QLatin1String("keys")) {
                addArgumentKeys(cell, section->keys);
            } else if (column == QLatin1String("reply")) {
                addMapKeys(cell, *section);
            }
        }
    }
    return docs;
}

QString listed(QSet<QString> set)
{
    QStringList list(set.begin(), set.end());
    // A QSet has no fixed order. Sorting keeps the message the same from run to run.
    list.sort();
    return list.join(QStringLiteral(", "));
}

/// "documented only: …; contract only: …" or empty when both agree.
std::string difference(const QSet<QString> &documented, const QSet<QString> &contract)
{
    // subtract changes the set it is called on, so each side works on a copy.
    const QSet<QString> docOnly = QSet<QString>(documented).subtract(contract);
    const QSet<QString> contractOnly = QSet<QString>(contract).subtract(documented);
    if (docOnly.isEmpty() && contractOnly.isEmpty())
        return {};
    return QStringLiteral("documented only: [%1]; in the contract only: [%2]")
        .arg(listed(docOnly), listed(contractOnly))
        .toStdString();
}

} // namespace

TEST(ContractsDocs, EveryDocumentedNameAndKeyIsInAContractAndBack)
{
    const Docs docs = readDocs();
    QSet<QString> contractChannels;
    for (const ContractTable *table : allTables()) {
        SCOPED_TRACE(table->channel.toStdString());
        QSet<QString> channels { table->channel };
        for (const QString &other : table->otherChannels)
            channels.insert(other);
        contractChannels.unite(channels);
        Documented documented;
        // A table may cover several sections, so each one that shares a channel with it is merged
        // whole. A channel documented there but absent from the table then shows up as a
        // difference.
        for (const Documented &section : docs.sections) {
            if (!section.channels.intersects(channels))
                continue;
            documented.channels.unite(section.channels);
            documented.names.unite(section.names);
            documented.keys.unite(section.keys);
        }
        EXPECT_EQ(difference(documented.channels, channels), std::string()) << "channels";
        EXPECT_EQ(difference(documented.names, QSet<QString>(table->names.begin(), table->names.end())), std::string())
            << "method and event names";
        EXPECT_EQ(difference(documented.keys, QSet<QString>(table->keys.begin(), table->keys.end())), std::string())
            << "keys";
    }
    EXPECT_EQ(difference(docs.overview, contractChannels), std::string()) << "the overview table";
    QSet<QString> sectionChannels;
    for (const Documented &section : docs.sections)
        sectionChannels.unite(section.channels);
    // A section that shares no channel with a table is skipped by the loop above, so this is where
    // its channels are caught.
    EXPECT_EQ(difference(sectionChannels, contractChannels), std::string()) << "section titles";
}
