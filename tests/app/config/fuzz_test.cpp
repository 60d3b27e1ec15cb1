// SPDX-License-Identifier: GPL-3.0-or-later
// Randomly damaged config.json files end in a configuration or in a failure the boot error
// can show: never a crash, a hang or an unknown exception.
#include "core/config/configrepo.h"
#include "core/errors/apperror.h"
#include "support/configfixtures.h"
#include "support/logcapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <random>

using namespace orvanta::app;
using namespace orvanta::test;

namespace {

using Rng = std::mt19937;

// Returns a number from 0 to n - 1. n must be at least 1, since an empty range is not allowed for
// the distribution; callers therefore handle empty containers first.
int pick(Rng &r, int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(r);
}

// Every object and array inside the document, for structural edits.
void collect(Json &j, std::vector<Json *> &out)
{
    // Scalars are not collected, so the root object comes first and the list is never empty for a
    // configuration. The pointers refer into the document itself and hold only until its structure
    // changes, which is why a mutation makes a single edit after collecting.
    if (j.is_object() || j.is_array()) {
        out.push_back(&j);
        for (auto &child : j)
            collect(child, out);
    }
}

// One value of each JSON kind. The last one, -4294967297, is -(2^32) - 1 and so does not fit a
// 32-bit integer.
Json randomValue(Rng &r)
{
    switch (pick(r, 8)) {
    case 0: return nullptr;
    case 1: return 0;
    case 2: return 1.5;
    case 3: return "x";
    case 4: return Json::array();
    case 5: return Json::object();
    case 6: return true;
    default: return -4294967297LL;
    }
}

// Damages the text in one of two ways. Cases 0 to 2 work on raw bytes and mostly trouble the
// parser; the other three of the six outcomes edit the parsed tree, so the result is still valid
// JSON and the damage reaches the reading of the records.
QByteArray mutate(const QByteArray &valid, Rng &r)
{
    QByteArray bytes = valid;
    switch (pick(r, 6)) {
    case 0: { // flip bytes
        const int flips = 1 + pick(r, 4);
        // A position may be hit twice or receive the byte it already had, so the text can come out
        // unchanged.
        for (int i = 0; i < flips; ++i)
            bytes[pick(r, int(bytes.size()))] = char(pick(r, 256));
        return bytes;
    }
    case 1: // truncate
        // The length kept is 0 to size - 1: at least one byte is lost, and the result may be
        // empty.
        return bytes.left(pick(r, int(bytes.size())));
    case 2: { // insert random bytes
        QByteArray junk;
        for (int i = 0, n = 1 + pick(r, 8); i < n; ++i)
            junk.append(char(pick(r, 256)));
        return bytes.insert(pick(r, int(bytes.size())), junk);
    }
    default: break;
    }
    Json doc = Json::parse(valid.begin(), valid.end());
    std::vector<Json *> nodes;
    collect(doc, nodes);
    Json &node = *nodes[std::size_t(pick(r, int(nodes.size())))];
    // An empty object or array has no member to choose, so the container itself is replaced. This
    // also keeps pick from being called with 0.
    if (node.empty())
        node = randomValue(r);
    else if (node.is_object()) {
        auto it = std::next(node.begin(), pick(r, int(node.size())));
        if (pick(r, 2) == 0)
            node.erase(it.key()); // remove a key
        else
            *it = randomValue(r); // swap a value's type
    } else {
        node[std::size_t(pick(r, int(node.size())))] = randomValue(r);
    }
    const std::string text = doc.dump(2);
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

// Reads each damaged text twice, through the tree and through loadFile, and uses the tree's
// verdict to judge the other: what the tree accepts must load as the same value, and only what it
// refuses may fail.
TEST(BadInput, TenThousandMutationsEndInDataOrAShowableFailure)
{
    LogCapture quiet;
    QTemporaryDir dir;
    const QString path = dir.filePath("config.json");
    const QByteArray seeds[] = {ConfigRepo::encode(richConfig()), ConfigRepo::encode(generatedConfig(1, 3, 3))};
    Rng r(4242);
    constexpr int kRounds = 10'000;
    int loaded = 0, appErrors = 0, otherErrors = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QByteArray bytes = mutate(seeds[round % 2], r);
        {
            // The inner block closes the file, and so flushes it, before loadFile opens it by
            // path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        // The fast reader and the tree reader agree on every input the tree accepts.
        std::optional<AppConfig> viaTree;
        // A failure here is expected for many inputs and just leaves viaTree empty; the kind of
        // exception matters only for loadFile.
        try {
            viaTree = AppConfig::fromJson(Json::parse(bytes.begin(), bytes.end()));
        } catch (...) {
        }
        // A document whose version number was changed may still be read by the tree, so only the
        // current version obliges loadFile to accept it as well.
        const bool treeAccepted = viaTree && viaTree->schemaVersion() == AppConfig::kCurrentSchemaVersion;
        try {
            const AppConfig c = ConfigRepo::loadFile(path);
            if (treeAccepted) {
                ASSERT_EQ(*viaTree, c) << bytes.toStdString();
            }
            // What loads is written back and read back unchanged.
            const QByteArray again = ConfigRepo::encode(c);
            ASSERT_EQ(AppConfig::fromJson(Json::parse(again.begin(), again.end())), c) << bytes.toStdString();
            ++loaded;
        } catch (const AppError &e) {
            ASSERT_FALSE(treeAccepted) << bytes.toStdString();
            ASSERT_FALSE(e.userMessage().isEmpty());
            ++appErrors;
        } catch (const std::exception &e) {
            ASSERT_FALSE(treeAccepted) << e.what() << " for " << bytes.toStdString();
            ASSERT_FALSE(errorText(std::current_exception()).isEmpty()) << bytes.toStdString();
            ++otherErrors;
        } catch (...) {
            FAIL() << "unknown exception for input: " << bytes.toStdString();
        }
    }
    std::cout << "[figure] mutations: " << kRounds << ", loaded: " << loaded << ", application errors: " << appErrors
              << ", parser/type/format errors: " << otherErrors << "\n";
    // All three outcomes must occur, or the mutations would have stopped exercising one of the
    // paths above.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(appErrors, 0);
    EXPECT_GT(otherErrors, 0);
}
