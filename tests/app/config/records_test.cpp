// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/appconfig.h"
#include "core/config/configrepo.h"
#include "core/errors/errors.h"
#include "support/configfixtures.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace orvanta::app;
using namespace orvanta::test;

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

// Holds only keys that a workspace cannot do without. Hue shift, sidebar state, placement,
// recording quality and bookmarks are left out, so a case about a missing optional key needs no
// edit at all.
Json minimalWorkspaceJson()
{
    return parse(R"({
        "id": "w1", "name": "Acme", "slots": [],
        "recordingPolicy": {"frameRate": 30, "audioSidecar": true, "fileNamingPattern": "{date}_{time}"},
        "createdAt": "2024-01-02T03:04:05.000Z", "updatedAt": "2024-01-02T03:04:05.000Z"})");
}

// Contains exactly one workspace, because the edits in the failure tables address it as
// workspaces[0]. It has no slots and no active workspace.
Json minimalConfigJson()
{
    Json root = parse(R"({"schemaVersion": 2, "workspaces": [],
                          "globalSettings": {"defaultLocale": "en", "showOnboarding": true}})");
    root["workspaces"].push_back(minimalWorkspaceJson());
    return root;
}

// A complete, valid slot. The failure cases spoil one key of it, so that key alone can be the
// cause of the failure.
Json slotJson()
{
    return parse(R"({"id": "s1", "title": "Intro", "type": "markdown", "source": "/a.md",
                     "displayOrder": 1, "createdAt": "2024-01-02T03:04:05.000Z"})");
}

} // namespace

TEST(Records, RoundTripKeepsEveryFieldToTheMicrosecond)
{
    LogCapture quiet;
    const AppConfig original = richConfig();
    const Json written = original.toJson();
    // Going through text, and not handing the tree straight back, makes the reader see numbers and
    // strings as the parser produces them from a file.
    const AppConfig back = AppConfig::fromJson(Json::parse(written.dump(2)));
    EXPECT_EQ(back, original);
    EXPECT_EQ(qHash(back), qHash(original));
    // The remainder is the fraction of the second in microseconds. A stamp cut to milliseconds
    // would give 123000 here.
    EXPECT_EQ(back.workspaces()[0].slotList()[0].createdAt().micros() % 1'000'000, 123'457);
    EXPECT_EQ(back.toJson().dump(2), written.dump(2));
}

// Pins key order, indentation, number forms and the choice of which keys appear, so a change to
// any of these in the writer shows up here as a changed file format.
TEST(Records, WritesTheExactDocument)
{
    const Workspace w = workspace(QStringLiteral("w1"), QStringLiteral("Zoë"), 1);
    const AppConfig config({.workspaces = {w}, .activeWorkspaceId = std::nullopt});
    // Unset optional values such as the active workspace, the hue shift and the bookmarks are
    // absent, while the sidebar state, the placement and the quality are written even at their
    // defaults. Stamps have three decimals when the microseconds make whole milliseconds and six
    // otherwise, as in ".000Z" against ".000001Z". The name stays UTF-8 and is not escaped.
    const QByteArray expected = R"({
  "schemaVersion": 2,
  "workspaces": [
    {
      "id": "w1",
      "name": "Zoë",
      "slots": [
        {
          "id": "w1_s1",
          "title": "Slide 1",
          "type": "url",
          "source": "/home/p/docs/w1_s1.md",
          "displayOrder": 1,
          "createdAt": "2023-11-14T22:13:20.123457Z"
        }
      ],
      "recordingPolicy": {
        "frameRate": 30,
        "audioSidecar": true,
        "fileNamingPattern": "{date}_{time}",
        "recordingQuality": "standard"
      },
      "freezeSlotSourcesDuringRecording": false,
      "sidebarState": "open",
      "webcamPlacement": {
        "dx": 0.0,
        "dy": 0.0,
        "scale": 2.0
      },
      "createdAt": "2023-11-14T22:13:20.000Z",
      "updatedAt": "2023-11-14T22:15:00.000001Z"
    }
  ],
  "globalSettings": {
    "defaultLocale": "en",
    "showOnboarding": true
  }
})";
    EXPECT_EQ(ConfigRepo::encode(config).toStdString(), expected.toStdString());
    EXPECT_EQ(ConfigRepo::encode(AppConfig::firstRun()).toStdString(),
              "{\n  \"schemaVersion\": 2,\n  \"workspaces\": [],\n  \"globalSettings\": {\n    \"defaultLocale\": "
              "\"en\",\n    \"showOnboarding\": true\n  }\n}");
    // The store always writes version 2.
    EXPECT_TRUE(ConfigRepo::encode(config.copyWith({.schemaVersion = 7})).startsWith("{\n  \"schemaVersion\": 2,"));
}

TEST(Records, StreamedTextIsWhatATreeDumpWouldWriteForAnyText)
{
    // Escapes, control characters, DEL, non-ASCII, a pair and a lone surrogate, reals of
    // several forms: the streamed text must be byte for byte a tree's two-space dump.
    QString nasty = QStringLiteral("q\"b\\s/ \b\f\n\r\t \x01\x1f\x7f Größe 😀 end");
    // Half of a surrogate pair has no UTF-8 form, so the encoder must turn it into something that
    // still parses.
    nasty.append(QChar(0xD800));
    // The reals cover a small exponent form, a negative whole number that must keep its ".0", and
    // a value with many digits.
    const Workspace w = workspace(QStringLiteral("w1"), nasty, 2)
                            .copyWith({.webcamPlacement = WebcamPlacement({.dx = 1e-7, .dy = -3.0, .scale = 123456.789})});
    const AppConfig config({.workspaces = {w}, .activeWorkspaceId = QStringLiteral("w1")});
    const QByteArray text = ConfigRepo::encode(config);
    // Parsing the streamed text and dumping it again gives the library's own spelling, so any
    // difference in escaping, spacing or number format breaks the equality.
    EXPECT_EQ(Json::parse(text.begin(), text.end()).dump(2), text.toStdString());
    // Read back through the fast document and through a tree alike.
    const AppConfig viaDocument = AppConfig::fromJson(JsonDocument(text).root());
    // The two readers are compared with each other and not with config, because the lone surrogate
    // in the name cannot come back as it was.
    EXPECT_EQ(viaDocument, AppConfig::fromJson(Json::parse(text.begin(), text.end())));
    EXPECT_EQ(viaDocument.workspaces()[0].webcamPlacement(), w.webcamPlacement());
    // Encoding what was read must give the same bytes, so loading and saving without a change
    // leaves the text as it is.
    EXPECT_EQ(ConfigRepo::encode(viaDocument), text);
}

// One row of the table below. The edit is applied to a fresh minimal workspace, the check sees the
// record read from it, and the fragment is looked up in the compact dump, so it has to be spelled
// without spaces after colons and commas.
struct Tolerance {
    const char *name;
    std::function<void(Json &)> edit;
    std::function<void(const Workspace &)> check;
    const char *writtenFragment; // expected in the written workspace, or "" for none
};

// Optional workspace values that are absent, null or, for some fields, of the wrong kind fall back
// to a default instead of failing. Each case then writes the record and reads it again, so the
// default that was put in has to last through a save.
TEST(Records, WorkspaceTolerances)
{
    // How much is forgiven depends on the field. The sidebar state and the quality accept a number
    // or an unknown name, and the placement accepts an array or text, all by using the default.
    // The hue shift and the freeze flag forgive only null or absence here; their wrong types are
    // in a later test as failures.
    const Tolerance cases[] = {
        {"hue shift missing", [](Json &) {}, [](const Workspace &w) { EXPECT_EQ(w.accentHueShift(), 0); }, ""},
        {"hue shift null", [](Json &j) { j["accentHueShift"] = nullptr; },
         [](const Workspace &w) { EXPECT_EQ(w.accentHueShift(), 0); }, ""},
        {"hue shift set", [](Json &j) { j["accentHueShift"] = -30; },
         [](const Workspace &w) { EXPECT_EQ(w.accentHueShift(), -30); }, "\"accentHueShift\":-30"},
        {"freeze null", [](Json &j) { j["freezeSlotSourcesDuringRecording"] = nullptr; },
         [](const Workspace &w) { EXPECT_FALSE(w.freezeSlotSourcesDuringRecording()); },
         "\"freezeSlotSourcesDuringRecording\":false"},
        {"freeze true", [](Json &j) { j["freezeSlotSourcesDuringRecording"] = true; },
         [](const Workspace &w) { EXPECT_TRUE(w.freezeSlotSourcesDuringRecording()); },
         "\"freezeSlotSourcesDuringRecording\":true"},
        {"sidebar missing", [](Json &) {}, [](const Workspace &w) { EXPECT_EQ(w.sidebarState(), SidebarState::open); },
         "\"sidebarState\":\"open\""},
        {"sidebar number", [](Json &j) { j["sidebarState"] = 2; },
         [](const Workspace &w) { EXPECT_EQ(w.sidebarState(), SidebarState::open); }, "\"sidebarState\":\"open\""},
        {"sidebar unknown name", [](Json &j) { j["sidebarState"] = "closed"; },
         [](const Workspace &w) { EXPECT_EQ(w.sidebarState(), SidebarState::open); }, ""},
        {"sidebar semiOpen", [](Json &j) { j["sidebarState"] = "semiOpen"; },
         [](const Workspace &w) { EXPECT_EQ(w.sidebarState(), SidebarState::semiOpen); },
         "\"sidebarState\":\"semiOpen\""},
        {"placement array", [](Json &j) { j["webcamPlacement"] = Json::array({1, 2}); },
         [](const Workspace &w) { EXPECT_EQ(w.webcamPlacement(), WebcamPlacement()); },
         "\"webcamPlacement\":{\"dx\":0.0,\"dy\":0.0,\"scale\":2.0}"},
        {"placement text", [](Json &j) { j["webcamPlacement"] = "left"; },
         [](const Workspace &w) { EXPECT_EQ(w.webcamPlacement(), WebcamPlacement()); }, ""},
        {"placement integer scale", [](Json &j) { j["webcamPlacement"] = parse(R"({"scale": 3})"); },
         [](const Workspace &w) {
             // An integer in the file is taken as a real and written back as 3.0. The keys missing
             // from the object get their own defaults, so a partial placement is not dropped as a
             // whole.
             EXPECT_EQ(w.webcamPlacement().scale(), 3.0);
             EXPECT_EQ(w.webcamPlacement().dx(), 0.0);
         },
         "\"scale\":3.0"},
        {"placement nulls", [](Json &j) { j["webcamPlacement"] = parse(R"({"dx": null, "dy": 4, "scale": null})"); },
         [](const Workspace &w) { EXPECT_EQ(w.webcamPlacement(), WebcamPlacement({.dy = 4.0})); }, "\"dy\":4.0"},
        {"quality number", [](Json &j) { j["recordingPolicy"]["recordingQuality"] = 2; },
         [](const Workspace &w) { EXPECT_EQ(w.recordingPolicy().recordingQuality(), RecordingQuality::standard); },
         "\"recordingQuality\":\"standard\""},
        {"quality unknown", [](Json &j) { j["recordingPolicy"]["recordingQuality"] = "ultra"; },
         [](const Workspace &w) { EXPECT_EQ(w.recordingPolicy().recordingQuality(), RecordingQuality::standard); }, ""},
        {"quality high", [](Json &j) { j["recordingPolicy"]["recordingQuality"] = "high"; },
         [](const Workspace &w) { EXPECT_EQ(w.recordingPolicy().recordingQuality(), RecordingQuality::high); },
         "\"recordingQuality\":\"high\""},
        {"optional bookmarks null", [](Json &j) { j["logoBookmark"] = nullptr; j["themeOverride"] = nullptr; },
         [](const Workspace &w) {
             // Null means the same as a missing key for these two.
             EXPECT_FALSE(w.logoBookmark());
             EXPECT_FALSE(w.themeOverride());
         },
         ""},
    };
    for (const Tolerance &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for every case, so no edit carries over to the next one.
        Json j = minimalWorkspaceJson();
        c.edit(j);
        const Workspace w = Workspace::fromJson(j);
        c.check(w);
        const std::string written = w.toJson().dump();
        // Rows with an empty fragment still go through the general checks below.
        if (*c.writtenFragment) {
            EXPECT_NE(written.find(c.writtenFragment), std::string::npos) << written;
        }
        // The hue shift is written only when it is not 0: -30 appears in the text, while a missing
        // or null shift, read as 0, leaves no key.
        EXPECT_EQ(written.find("accentHueShift") != std::string::npos, w.accentHueShift() != 0) << written;
        // No case sets a logo bookmark, so the key must not appear, not even as null.
        EXPECT_EQ(written.find("logoBookmark"), std::string::npos);
        EXPECT_EQ(Workspace::fromJson(Json::parse(written)), w);
    }
}

TEST(Records, NullActiveWorkspaceIdIsNoneAndNotWritten)
{
    Json j = minimalConfigJson();
    j["activeWorkspaceId"] = nullptr;
    const AppConfig c = AppConfig::fromJson(j);
    EXPECT_FALSE(c.activeWorkspaceId());
    // Searches the whole dump for the key, so writing it with a null value would fail as well.
    EXPECT_EQ(c.toJson().dump().find("activeWorkspaceId"), std::string::npos);
}

// One row for a required value that is spoiled. The last two members are the parts expected in the
// technical detail of the error.
struct ParseFailure {
    const char *name;
    std::function<void(Json &)> edit;
    const char *field;
    const char *expected;
};

// A required value that is missing, null or not one of the known names raises ConfigError, which
// names the field and what was expected there. A value that is present with the wrong type takes
// another path, shown in the next test.
TEST(Records, MissingOrUnknownValuesFailWithFieldAndExpectedText)
{
    LogCapture log;
    // The field is the innermost key alone, without the path to it: a workspace without an id
    // reports "id". A null counts as missing for required values. The theme type also quotes what
    // it found, and shows 'null' when the key is absent.
    const ParseFailure cases[] = {
        {"schemaVersion null", [](Json &j) { j["schemaVersion"] = nullptr; }, "schemaVersion", "integer"},
        {"workspaces missing", [](Json &j) { j.erase("workspaces"); }, "workspaces", "array"},
        {"globalSettings missing", [](Json &j) { j.erase("globalSettings"); }, "globalSettings", "object"},
        {"locale missing", [](Json &j) { j["globalSettings"].erase("defaultLocale"); }, "defaultLocale", "string"},
        {"showOnboarding null", [](Json &j) { j["globalSettings"]["showOnboarding"] = nullptr; }, "showOnboarding",
         "boolean"},
        {"workspace id missing", [](Json &j) { j["workspaces"][0].erase("id"); }, "id", "string"},
        {"slots missing", [](Json &j) { j["workspaces"][0].erase("slots"); }, "slots", "array"},
        {"policy missing", [](Json &j) { j["workspaces"][0].erase("recordingPolicy"); }, "recordingPolicy", "object"},
        {"frameRate missing", [](Json &j) { j["workspaces"][0]["recordingPolicy"].erase("frameRate"); }, "frameRate",
         "integer"},
        {"updatedAt null", [](Json &j) { j["workspaces"][0]["updatedAt"] = nullptr; }, "updatedAt", "string"},
        {"slot type unknown",
         [](Json &j) {
             Json s = slotJson();
             s["type"] = "pdf";
             j["workspaces"][0]["slots"].push_back(s);
         },
         "type", "one of html, url, markdown"},
        {"slot displayOrder missing",
         [](Json &j) {
             // The slot type is valid here, so the reader has nothing but the order to complain
             // about.
             Json s = slotJson();
             s.erase("displayOrder");
             j["workspaces"][0]["slots"].push_back(s);
         },
         "displayOrder", "integer"},
        {"bookmark stale flag missing",
         [](Json &j) { j["workspaces"][0]["logoBookmark"] = parse(R"({"bookmarkData": "AA==", "resolvedPath": "/l"})"); },
         "isStale", "boolean"},
        {"theme type unknown", [](Json &j) { j["workspaces"][0]["themeOverride"] = parse(R"({"$type": "fancy"})"); },
         "$type", "'preset' or 'custom' (got 'fancy')"},
        {"theme type missing", [](Json &j) { j["workspaces"][0]["themeOverride"] = parse(R"({"name": "x"})"); },
         "$type", "'preset' or 'custom' (got 'null')"},
        {"preset name missing", [](Json &j) { j["workspaces"][0]["themeOverride"] = parse(R"({"$type": "preset"})"); },
         "name", "string"},
        {"custom base missing",
         [](Json &j) {
             // The default tokens form a complete set, which leaves the base preset as the only
             // thing missing.
             Json tokens = ThemeTokens().toJson();
             j["workspaces"][0]["themeOverride"] = Json{{"$type", "custom"}, {"tokens", tokens}};
         },
         "basePreset", "string"},
        {"token missing",
         [](Json &j) {
             // Removes a single token from a complete set; one gap is enough to refuse the theme,
             // with no default colour put in its place.
             Json tokens = ThemeTokens().toJson();
             tokens.erase("themeTokenEditorRowFill");
             j["workspaces"][0]["themeOverride"] = Json{{"$type", "custom"}, {"tokens", tokens}, {"basePreset", "p"}};
         },
         "themeTokenEditorRowFill", "integer"},
    };
    for (const ParseFailure &c : cases) {
        SCOPED_TRACE(c.name);
        Json j = minimalConfigJson();
        c.edit(j);
        // Emptied right before the read, so that the count below belongs to this case alone.
        log.clear();
        try {
            AppConfig::fromJson(j);
            // Reached only if the damaged document was accepted. An exception of another type is
            // not caught here and fails the test too.
            ADD_FAILURE() << "no failure";
        } catch (const ConfigError &e) {
            EXPECT_EQ(e.code(), "parseFailed");
            // For the missing frame rate the full text is "parseFailed: field=frameRate
            // expected=integer".
            EXPECT_EQ(e.technicalDetail().toStdString(),
                      std::string("parseFailed: field=") + c.field + " expected=" + c.expected);
            EXPECT_EQ(e.userMessage(), "Configuration is corrupted.");
            // Exactly one log entry is allowed, even when the fault lies deep in a slot or theme
            // and the error passes through several readers on its way out.
            EXPECT_EQ(log.matching("[ConfigError] parseFailed").size(), 1u);
        }
    }
}

// Here the value is present but has the wrong type, is out of range or is no valid time. The
// reader raises ConfigFormatError, and nothing is logged under the ConfigError tag.
TEST(Records, WrongTypesAndBadTimeStampsFailWithoutApplicationError)
{
    LogCapture log;
    // Integers are strict: 30.0 is refused although it is whole, because the file spells it as a
    // real. The shift 1 << 40 is a valid JSON integer but does not fit 32 bits. Optional fields
    // are no exception, so a freeze flag given as text fails where null would pass.
    const std::pair<const char *, std::function<void(Json &)>> cases[] = {
        {"fractional frame rate", [](Json &j) { j["workspaces"][0]["recordingPolicy"]["frameRate"] = 29.97; }},
        {"integral real frame rate", [](Json &j) { j["workspaces"][0]["recordingPolicy"]["frameRate"] = 30.0; }},
        {"fractional hue shift", [](Json &j) { j["workspaces"][0]["accentHueShift"] = 1.5; }},
        {"huge hue shift", [](Json &j) { j["workspaces"][0]["accentHueShift"] = 1LL << 40; }},
        {"name is a number", [](Json &j) { j["workspaces"][0]["name"] = 5; }},
        {"workspaces is an object", [](Json &j) { j["workspaces"] = Json::object(); }},
        {"workspace is a string", [](Json &j) { j["workspaces"][0] = "w"; }},
        {"slot is a number", [](Json &j) { j["workspaces"][0]["slots"].push_back(3); }},
        {"policy is text", [](Json &j) { j["workspaces"][0]["recordingPolicy"] = "default"; }},
        {"freeze is text", [](Json &j) { j["workspaces"][0]["freezeSlotSourcesDuringRecording"] = "yes"; }},
        {"placement dx is text", [](Json &j) { j["workspaces"][0]["webcamPlacement"] = parse(R"({"dx": "1"})"); }},
        {"identity is a list", [](Json &j) { j["globalSettings"]["presenterIdentity"] = Json::array(); }},
        {"active id is a number", [](Json &j) { j["activeWorkspaceId"] = 1; }},
        {"token is real", [](Json &j) {
             // The other tokens stay valid, so the failure comes from 1.0 being a real and not an
             // integer.
             Json tokens = ThemeTokens().toJson();
             tokens["primary"] = 1.0;
             j["workspaces"][0]["themeOverride"] = Json{{"$type", "custom"}, {"tokens", tokens}, {"basePreset", "p"}};
         }},
        {"time stamp not a date", [](Json &j) { j["workspaces"][0]["createdAt"] = "yesterday"; }},
        {"time stamp month 13", [](Json &j) { j["workspaces"][0]["createdAt"] = "2024-13-01T00:00:00Z"; }},
        {"time stamp 30 February", [](Json &j) { j["workspaces"][0]["createdAt"] = "2024-02-30T00:00:00Z"; }},
        {"time stamp is a number", [](Json &j) { j["workspaces"][0]["createdAt"] = 1700000000; }},
    };
    for (const auto &[name, edit] : cases) {
        SCOPED_TRACE(name);
        Json j = minimalConfigJson();
        edit(j);
        log.clear();
        try {
            AppConfig::fromJson(j);
            ADD_FAILURE() << "no failure";
        } catch (const ConfigFormatError &e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
        // Sets these failures apart from the previous test, where each one left an entry with this
        // tag.
        EXPECT_TRUE(log.matching("[ConfigError]").empty());
    }
}

// The text to read, its distance from 1970-01-01T00:00:00Z in microseconds, and the form in which
// it is written again. Moments before 1970 are negative.
struct TimeCase {
    const char *text;
    qint64 micros;
    const char *written;
};

// Many spellings are read, one is written. Offsets are worked into the instant, so the original
// offset is not kept and the output is in UTC.
TEST(Timestamps, ReadsIsoFormsAndWritesUtcWithMillisOrMicros)
{
    // 12:20:30+02:00 goes back two hours and 07:50:30-0230 forward two and a half; both give
    // 10:20:30Z. A seventh decimal is cut off and not rounded: .1234567 becomes .123456. The stamp
    // one microsecond before 1970 has the value -1 and must still be written as 23:59:59.999999 of
    // the day before.
    const TimeCase cases[] = {
        {"2024-03-05T10:20:30.123Z", 1709634030123000, "2024-03-05T10:20:30.123Z"},
        {"2024-03-05T10:20:30.123456Z", 1709634030123456, "2024-03-05T10:20:30.123456Z"},
        {"2024-03-05T10:20:30.000001Z", 1709634030000001, "2024-03-05T10:20:30.000001Z"},
        {"2024-03-05T10:20:30Z", 1709634030000000, "2024-03-05T10:20:30.000Z"},
        {"2024-03-05T12:20:30+02:00", 1709634030000000, "2024-03-05T10:20:30.000Z"},
        {"2024-03-05T07:50:30-0230", 1709634030000000, "2024-03-05T10:20:30.000Z"},
        {"2024-03-05 10:20:30.5Z", 1709634030500000, "2024-03-05T10:20:30.500Z"},
        {"20240305T102030Z", 1709634030000000, "2024-03-05T10:20:30.000Z"},
        {"2024-03-05T10:20:30.1234567Z", 1709634030123456, "2024-03-05T10:20:30.123456Z"},
        {"2024-02-29T23:59:59.999Z", 1709251199999000, "2024-02-29T23:59:59.999Z"},
        {"1969-12-31T23:59:59.999999Z", -1, "1969-12-31T23:59:59.999999Z"},
        {"2024-03-05T10Z", 1709632800000000, "2024-03-05T10:00:00.000Z"},
    };
    for (const TimeCase &c : cases) {
        SCOPED_TRACE(c.text);
        const Timestamp t = Timestamp::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(t.micros(), c.micros);
        // Holds for the offset forms too, since they name an exact instant just as Z does.
        EXPECT_TRUE(t.isUtc());
        EXPECT_EQ(t.toIsoString().toStdString(), c.written);
        // The written form must be readable and give the same stamp, or values would drift from
        // save to save.
        EXPECT_EQ(Timestamp::parse(t.toIsoString()), t);
    }
    // Fields have fixed widths, so a one-digit month is refused. Days are checked against the real
    // calendar: 2023 has no 29 February, while the table above accepts that day for 2024. A
    // decimal point needs digits after it, and a zone needs a time before it.
    for (const char *bad : {"", "2024", "2024-1-5T00:00:00Z", "2024-00-10T00:00:00Z", "2024-04-31T00:00:00Z",
                            "2023-02-29T00:00:00Z", "2024-03-05T25:00:00Z", "2024-03-05T10:60:00Z",
                            "2024-03-05T10:20:30+25:00", "2024-03-05T10:20:30.Z", "2024-03-05T10:20:30ZZ", "2024-03-05Z"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Timestamp::parse(QString::fromUtf8(bad)), ConfigFormatError);
    }
}

// The checks compare the stamp with its own UTC form and name no absolute hour, because the
// instant depends on the time zone of the machine running the test.
TEST(Timestamps, ZonelessTextIsLocalTimeAndDiffersFromUtc)
{
    const Timestamp local = Timestamp::parse(QStringLiteral("2024-03-05T10:20:30.250"));
    EXPECT_FALSE(local.isUtc());
    // The UTC mark is part of equality. The two differ even though the next line shows the same
    // instant, and so also on a machine whose local time is UTC.
    EXPECT_NE(local, local.toUtc());
    EXPECT_EQ(local.toUtc().micros(), local.micros());
    EXPECT_TRUE(local.toIsoString().endsWith(QLatin1Char('Z')));
    // Whatever the offset of the local zone, the conversion leaves the milliseconds alone.
    EXPECT_TRUE(local.toIsoString().endsWith(QStringLiteral(".250Z")));
}

// A field left out of the change set is kept everywhere, but an explicit nullopt does not mean the
// same for all records. For some fields it clears the value; for others it counts as no change,
// and a separate clear method exists. These checks fix which field behaves which way.
TEST(Records, CopyWithKeepsClearsAndReplaces)
{
    const AppConfig c = richConfig();
    EXPECT_EQ(c.copyWith({}), c);
    EXPECT_EQ(c.copyWith({}).activeWorkspaceId(), QStringLiteral("ws_b"));
    // For the active workspace nullopt clears, and leaving the field out, as two lines above,
    // keeps it. The change set has to tell these two apart.
    EXPECT_FALSE(c.copyWith({.activeWorkspaceId = std::nullopt}).activeWorkspaceId());
    EXPECT_EQ(c.copyWith({.activeWorkspaceId = QStringLiteral("ws_a")}).activeWorkspaceId(), QStringLiteral("ws_a"));

    const GlobalSettings g = c.globalSettings();
    EXPECT_TRUE(g.copyWith({}).presenterIdentity());
    // The presenter identity follows the clearing rule as well.
    EXPECT_FALSE(g.copyWith({.presenterIdentity = std::nullopt}).presenterIdentity());
    EXPECT_EQ(g.copyWith({.showOnboarding = true}).defaultLocale(), "en");

    const Workspace w = c.workspaces()[0];
    ASSERT_TRUE(w.logoBookmark());
    // Here nullopt keeps the bookmark. Code that wants to remove it has to call clearLogoBookmark,
    // which leaves the storage folder bookmark in place.
    EXPECT_EQ(w.copyWith({.logoBookmark = std::nullopt}).logoBookmark(), w.logoBookmark());
    EXPECT_FALSE(w.clearLogoBookmark().logoBookmark());
    EXPECT_EQ(w.clearLogoBookmark().storageFolderBookmark(), w.storageFolderBookmark());
    // The update time is whatever the caller passes; the identity, the creation time and the slots
    // stay as they were.
    const Workspace renamed = w.copyWith({.name = QStringLiteral("New"), .updatedAt = Timestamp::fromMicros(5)});
    EXPECT_EQ(renamed.name(), "New");
    EXPECT_EQ(renamed.id(), w.id());
    EXPECT_EQ(renamed.createdAt(), w.createdAt());
    EXPECT_EQ(renamed.slotList(), w.slotList());
    EXPECT_NE(renamed, w);

    const Slot s = w.slotList()[1];
    // Guards the checks below: without a bookmark in the fixture, clearing it would prove nothing.
    ASSERT_TRUE(s.sourceBookmark());
    EXPECT_TRUE(s.copyWith({}).sourceBookmark());
    // Unlike the bookmarks of a workspace, a slot's source bookmark is cleared by nullopt.
    EXPECT_FALSE(s.copyWith({.sourceBookmark = std::nullopt}).sourceBookmark());
    EXPECT_EQ(s.copyWith({.displayOrder = 9}).displayOrder(), 9);

    const PresenterIdentity p = *g.presenterIdentity();
    // The avatar keeps its value on nullopt, as the logo does, and is removed by its own clear
    // method.
    EXPECT_EQ(p.copyWith({.avatarBookmark = std::nullopt}), p);
    EXPECT_FALSE(p.clearAvatarBookmark().avatarBookmark());
    EXPECT_EQ(p.copyWith({.title = QStringLiteral("CTO")}).title(), QStringLiteral("CTO"));

    const RecordingPolicy r = w.recordingPolicy();
    // The output folder of the policy belongs to the same group: nullopt keeps it, and the clear
    // method removes it without touching the frame rate.
    EXPECT_EQ(r.copyWith({.outputFolderBookmark = std::nullopt}), r);
    EXPECT_FALSE(r.clearOutputFolderOverride().outputFolderBookmark());
    EXPECT_EQ(r.clearOutputFolderOverride().frameRate(), 60);

    const WebcamPlacement pl = w.webcamPlacement();
    EXPECT_EQ(pl.copyWith({.scale = 3.0}).dx(), -12.5);
    EXPECT_EQ(pl.copyWith({.scale = 3.0}).scale(), 3.0);
}

// Changes one field at a time and expects both the comparison and the hash to notice, which guards
// against a field being left out of either of them.
TEST(Records, EqualityAndHashCoverTheFields)
{
    const AppConfig c = richConfig();
    const AppConfig same = AppConfig::fromJson(c.toJson());
    EXPECT_EQ(c, same);
    EXPECT_EQ(qHash(c), qHash(same));
    const Workspace w = c.workspaces()[0];
    // Every replacement has to differ from what the fixture holds, or its row would fail. The
    // default placement does so because the fixture has dx at -12.5.
    const std::pair<const char *, Workspace> changed[] = {
        {"name", w.copyWith({.name = QStringLiteral("x")})},
        {"hue", w.copyWith({.accentHueShift = 1})},
        {"slots", w.copyWith({.slotList = QList<Slot>{}})},
        {"theme", w.copyWith({.themeOverride = ThemeOverride::preset(QStringLiteral("p"))})},
        {"sidebar", w.copyWith({.sidebarState = SidebarState::hidden})},
        {"placement", w.copyWith({.webcamPlacement = WebcamPlacement()})},
        {"updated", w.copyWith({.updatedAt = w.updatedAt().toUtc()})},
        {"logo", w.clearLogoBookmark()},
    };
    for (const auto &[name, other] : changed) {
        SCOPED_TRACE(name);
        // The one row that must stay equal: the fixture's update time is already in UTC, so
        // converting it changes nothing, whereas a local stamp would have become unequal.
        if (std::string(name) == "updated") {
            EXPECT_EQ(other, w);
            continue;
        }
        EXPECT_NE(other, w);
        // Unequal records may share a hash in general. For these fixed values a difference is
        // expected, as a sign that the changed field enters the hash.
        EXPECT_NE(qHash(other), qHash(w));
    }
    const Timestamp utc = Timestamp::fromMicros(1000, true);
    // The same 1000 microseconds, told apart by the UTC mark alone.
    EXPECT_NE(utc, Timestamp::fromMicros(1000, false));
    // The two zeros compare equal although their bits differ, so the hash must not be taken from
    // the raw bits; equal keys with different hashes would break lookups in a QHash.
    EXPECT_EQ(WebcamPlacement({.dx = -0.0}), WebcamPlacement({.dx = 0.0}));
    EXPECT_EQ(qHash(WebcamPlacement({.dx = -0.0})), qHash(WebcamPlacement({.dx = 0.0})));
}

TEST(Records, PresenterIdentityEmptiness)
{
    // Text made of blanks and tabs counts as empty, yet " A " does not, since something is left
    // after trimming. Any one filled part is enough, so an avatar without a name or title makes
    // the identity non-empty.
    const std::pair<PresenterIdentity, bool> cases[] = {
        {PresenterIdentity(), true},
        {PresenterIdentity({.displayName = QStringLiteral("   ")}), true},
        {PresenterIdentity({.displayName = QStringLiteral(" \t"), .title = QStringLiteral("")}), true},
        {PresenterIdentity({.title = QStringLiteral("CTO")}), false},
        {PresenterIdentity({.displayName = QStringLiteral(" A ")}), false},
        {PresenterIdentity({.avatarBookmark = bookmark(QStringLiteral("/a.png"))}), false},
    };
    for (const auto &[identity, empty] : cases)
        EXPECT_EQ(identity.isFullyEmpty(), empty);
}

TEST(Records, EnumerationsAndQualityParameters)
{
    // These names are the ones stored in the file, so renaming one would make existing files read
    // differently.
    EXPECT_EQ(nameOf(SidebarState::semiOpen), "semiOpen");
    EXPECT_EQ(slotTypeFromName(QStringLiteral("url")), SlotType::url);
    // The lookup is case-sensitive and returns no value for an unknown name; it is up to the
    // caller to fail, as for slots.
    EXPECT_FALSE(slotTypeFromName(QStringLiteral("URL")));
    // Each row gives the quality, the longest edge and the average bit rate expected for it.
    const std::tuple<RecordingQuality, int, int> cases[] = {
        {RecordingQuality::low, 1280, 5000000},
        {RecordingQuality::standard, 1920, 12000000},
        {RecordingQuality::high, 2560, 20000000},
    };
    for (const auto &[q, edge, rate] : cases) {
        EXPECT_EQ(maxLongEdge(q), edge);
        EXPECT_EQ(averageBitRate(q), rate);
    }
}

TEST(Records, ColoursAreWrittenAsIntegersInTokenOrder)
{
    const AppConfig c = richConfig();
    // Taken from the written document and not from the record, since it is the stored form that
    // other runs will read.
    const Json tokens = c.workspaces()[0].toJson()["themeOverride"]["tokens"];
    EXPECT_EQ(tokens.size(), 40u);
    // Key order is part of the format. The first and the last of the 40 tokens are checked, so a
    // token added at either end or a sorted object type would have to be noticed here.
    EXPECT_EQ(tokens.begin().key(), "primary");
    // 4294967295 is 2^32 - 1, all 32 bits set. It is read as a 64-bit unsigned number because a
    // signed 32-bit one would turn it into -1.
    EXPECT_EQ(tokens["primary"].get<std::uint64_t>(), 4294967295u);
    EXPECT_EQ((--tokens.end()).key(), "themeTokenEditorRowFill");
    // A preset stores only its type and name, without any tokens, so its colours are not part of
    // the file.
    const Json preset = c.workspaces()[1].toJson()["themeOverride"];
    EXPECT_EQ(preset.dump(), R"({"$type":"preset","name":"monochromeDark"})");
}
