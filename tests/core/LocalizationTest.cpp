// The language tables: the file format, unreadable and inconsistent files, choosing a language and
// its notifications, the single-instance base they stand on, and values filled into texts.
#include "CoreFixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/InputText.h"

using core::Localization;

namespace {

// The tests write small tables to disk, build a scene's language object from them with loadTexts
// and read the result back through GetString, Get and the captured log. Loading alone chooses no
// language: CurrentData stays unset until the first lookup or SetLanguage. Anything that must
// affect or observe that choice, such as session->language or an onLocalize subscriber, therefore
// has to be in place before the first lookup. A file's place in the list is its language number,
// and a key that is not found comes back as itself, so a lookup returning the key means that no
// text was found.
class LocalizationTest : public coretest::CoreTest {};

TEST_F(LocalizationTest, FileFormat) {
    // Ten lines go in and eight entries come out: the heading and the blank line hold no "=". Each
    // line splits at its first "=", so "eq=a=b" gives key "eq" and text "a=b". Blanks are trimmed
    // at both ends of key and text but kept inside, as in "two  words". The doubled backslashes
    // put a literal backslash and n in the file, which become a line break on reading.
    const std::string file = writeFile("Format.txt",
                                       "# heading without an equals sign\r\n"
                                       "\r\n"
                                       "plain=Hello\r\n"
                                       "  spaced key  =   two  words   \r\n"
                                       "eq=a=b\r\n"
                                       "lines=one\\ntwo\\nthree\r\n"
                                       "edges=\\nmiddle\\n   \r\n"
                                       "=empty key\r\n"
                                       "tab\t=\tx\t\r\n"
                                       "last=no line end");
    loadTexts({file});
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"plain", "Hello"},
        {"spaced key", "two  words"},
        {"eq", "a=b"},
        {"lines", "one\ntwo\nthree"},
        {"edges", "\nmiddle\n"},  // trimmed first, so the escaped breaks at the ends stay
        {"", "empty key"},
        {"tab", "x"},
        {"last", "no line end"},
    };
    for (const Case& c : cases) EXPECT_EQ(texts().GetString(c.key), c.text) << '"' << c.key << '"';
    ASSERT_TRUE(texts().CurrentData);
    EXPECT_EQ(texts().CurrentData->size(), std::size(cases)) << "lines without \"=\" add nothing";
    // The file's "  spaced key  " was stored as "spaced key", so asking with the blanks finds
    // nothing and returns the question unchanged.
    EXPECT_EQ(texts().GetString("  spaced key  "), "  spaced key  ") << "lookups are not trimmed";
}

TEST_F(LocalizationTest, UnknownKeyReadsAsItselfAndTheFirstLookupSelectsLanguageZero) {
    loadTexts({writeFile("Zero.txt", "menu=Menu\n"), writeFile("One.txt", "menu=Menü\n")});
    int notified = 0;
    // Subscribed before any lookup, or the notification of the first choice would be missed.
    texts().onLocalize.subscribe([&] { ++notified; });
    EXPECT_FALSE(texts().CurrentData);
    // Even a key that no table holds makes the choice of language, hence the count of 1 below.
    EXPECT_EQ(texts().GetString("no such key"), "no such key");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(Localization::Get(*world, "menu"), "Menu") << "the class-level lookup reaches the scene's instance";
    EXPECT_EQ(notified, 1);
}

TEST_F(LocalizationTest, SetLanguageNotifiesOnlyWhenItChangesTheTable) {
    loadTexts({writeFile("Zero.txt", "menu=Menu\n"), writeFile("One.txt", "menu=Menü\n")});
    Localization& t = texts();
    int notified = 0;
    const int token = t.onLocalize.subscribe([&] { ++notified; });
    // Called before any lookup, this makes the first choice itself: one notification, and the
    // lookup after it does not go back to language 0.
    t.SetLanguage(1);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(t.GetString("menu"), "Menü");
    // Two tables make 0 and 1 the valid numbers; 2 is the first one past the end.
    for (int id : {2, 5, -1}) t.SetLanguage(id);
    EXPECT_EQ(notified, 1) << "an index beyond the list is ignored";
    EXPECT_EQ(t.GetString("menu"), "Menü");
    t.onLocalize.unsubscribe(token);
    t.SetLanguage(0);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(t.GetString("menu"), "Menu");
}

TEST_F(LocalizationTest, TheFirstLookupTakesTheSessionsLanguageAndAMissingKeyReadsFromTheFirstTable) {
    const std::string zero = writeFile("Zero.txt", "menu=Menu\nonly=Only in zero\n");
    const std::string one = writeFile("One.txt", "menu=Menü\n");
    // Must precede the first lookup, which reads it to choose the table.
    session->language = 1;
    loadTexts({zero, one});
    EXPECT_EQ(texts().GetString("menu"), "Menü");
    // Table 1 lacks "only", so table 0 answers; "nowhere" is in neither and reads as itself.
    EXPECT_EQ(texts().GetString("only"), "Only in zero");
    EXPECT_EQ(texts().GetString("nowhere"), "nowhere");
    session->language = 5;  // a scene that lists fewer tables: language 0
    // Loading again makes the next lookup choose afresh from the session, where 5 lies beyond the
    // two tables.
    loadTexts({zero, one});
    EXPECT_EQ(texts().GetString("menu"), "Menu");
    // A table not there after the first is no error: its language reads from the first.
    log.clear();
    session->language = 1;
    // Number 1 is in the list but has no file behind it, unlike the 5 above, which is not in the
    // list at all.
    loadTexts({zero, dir() + "NotShippedYet.txt"});
    EXPECT_EQ(texts().GetString("menu"), "Menu");
    EXPECT_EQ(logLinesWith("NotShippedYet.txt"), 1);
    EXPECT_FALSE(log.contains("cannot read")) << "no error line";
}

TEST_F(LocalizationTest, UnreadableFileLeavesKeysShowingAsThemselves) {
    const std::string missing = dir() + "NoSuchLanguage.txt";
    // The missing file comes first on purpose: with no first table there is nothing to fall back
    // on, so "menu" stays "menu".
    loadTexts({missing, writeFile("Other.txt", "menu=Menu\n")});
    EXPECT_EQ(texts().GetString("menu"), "menu");
    EXPECT_EQ(logLinesWith(missing), 1) << "one line naming the file";
    texts().SetLanguage(1);
    EXPECT_EQ(texts().GetString("menu"), "Menu") << "the files after it are still read";
}

TEST_F(LocalizationTest, DuplicateKeyStopsTheBuildNamingKeyAndFile) {
    // The repeated "menu" stands between btnYes and btnNo, so the lookups show where reading
    // stopped and that "Menu" was not overwritten by "Again".
    const std::string a = writeFile("Dup.txt", "menu=Menu\nbtnYes=Yes\nmenu=Again\nbtnNo=No\n");
    loadTexts({a, writeFile("Later.txt", "menu=Later\n")});
    Localization& t = texts();
    int notified = 0;
    t.onLocalize.subscribe([&] { ++notified; });
    EXPECT_EQ(t.GetString("btnYes"), "Yes") << "what was read before the duplicate stays";
    EXPECT_EQ(t.GetString("menu"), "Menu");
    EXPECT_EQ(t.GetString("btnNo"), "btnNo") << "nothing after it";
    bool named = false;
    // Key and path must occur in the same log line; two lines naming one each would not do.
    for (const auto& l : log.lines()) named |= l.find("\"menu\"") != std::string::npos && l.find(a) != std::string::npos;
    EXPECT_TRUE(named);
    // The lookups above already chose a language, so the count restarts to see SetLanguage alone.
    notified = 0;
    t.SetLanguage(1);
    EXPECT_EQ(notified, 0) << "the later table was never built";
    EXPECT_EQ(t.GetString("menu"), "Menu");
}

TEST_F(LocalizationTest, BadLinesAreLeftOutEachWithOneLineNamingFileAndLineNumber) {
    std::string runaway;  // a text of 50,000 lines
    // Each round adds six bytes, as the break is still a backslash and an n: 300,000 bytes in all.
    // That is below the file limit of 1048576, so the limit on a single text is what refuses it.
    for (int i = 0; i < 50000; ++i) runaway += "line\\n";
    // The overlong key and the x text are one byte over their limits. Byte positions count from 1
    // within the key or the text, not the line: in "Men\xFC" the bad byte is the fourth, in
    // "k\xC3" the second. \xC3 opens a two-byte character whose second byte never comes.
    struct Case {
        const char* what;
        std::string line;
        const char* reason;
    } cases[] = {
        {"a text of 50,000 lines", "runaway=" + runaway, "bytes, at most 2048"},
        {"a text too long", "long=" + std::string(Localization::kMaxTextBytes + 1, 'x'), "bytes, at most 2048"},
        {"a key too long", std::string(Localization::kMaxKeyBytes + 1, 'k') + "=text", "a key is at most 256 bytes"},
        {"a text not UTF-8", "latin=Men\xFC", "is not UTF-8 at byte 4"},
        {"a key not UTF-8", "k\xC3=text", "is not UTF-8 at byte 2"},
        {"a cut character at the end", "cut=caf\xC3", "is not UTF-8 at byte 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const std::string file = writeFile("Bad.txt", "before=one\n# a comment\n" + c.line + "\nafter=two\n");
        loadTexts({file});
        EXPECT_EQ(texts().GetString("before"), "one");
        EXPECT_EQ(texts().GetString("after"), "two") << "the lines after it are read";
        ASSERT_TRUE(texts().CurrentData);
        EXPECT_EQ(texts().CurrentData->size(), 2u) << "the bad line adds nothing";
        ASSERT_EQ(logLinesWith(file), 1) << "one line";
        for (const std::string& l : log.lines())
            if (l.find(file) != std::string::npos) {
                EXPECT_NE(l.find(file + " line 3: "), std::string::npos) << l;
                EXPECT_NE(l.find(c.reason), std::string::npos) << l;
                // Guards against quoting the line whole, which for the 300,000-byte text would
                // flood the log.
                EXPECT_LE(l.size(), eng::InputText::kLine + 3) << "short, however long the line";
            }
    }
}

TEST_F(LocalizationTest, FilesThatAreNoTablesOrTooLargeAreRefusedWithOneLine) {
    // A folder that bears a table's name: the path exists, so only its kind can rule it out.
    std::filesystem::create_directories(dir() + "Folder.txt");
    // The huge file is one byte over the limit and, being all "#", would otherwise read as a
    // single line without "=". /dev/zero never ends, so it has to be refused before its content is
    // read.
    struct Case {
        std::string path, reason;
    } cases[] = {
        {dir() + "Folder.txt", "it is not a regular file"},
        {writeFile("Huge.txt", std::string(Localization::kMaxFileBytes + 1, '#')), "more than 1048576"},
        {"/dev/zero", "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.clear();
        // The refused path takes place 0 and keeps it, so Good.txt is still language 1.
        loadTexts({c.path, writeFile("Good.txt", "menu=Menu\n")});
        EXPECT_EQ(texts().GetString("menu"), "menu") << "its keys show as themselves";
        EXPECT_EQ(logLinesWith(c.reason), 1);
        texts().SetLanguage(1);
        EXPECT_EQ(texts().GetString("menu"), "Menu") << "the files after it are still read";
    }
}

TEST_F(LocalizationTest, ManyBadLinesAreToldAFewAtATime) {
    std::string text;
    // The byte \xFF occurs nowhere in UTF-8, so all 1000 lines are bad.
    for (int i = 0; i < 1000; ++i) text.append("k").append(std::to_string(i)).append("=\xFF\n");
    const std::string file = writeFile("Noise.txt", text);
    loadTexts({file});
    EXPECT_EQ(texts().GetString("k0"), "k0");
    // The first kMaxReports bad lines get a line each, and one more gives the number of the rest.
    EXPECT_EQ(logLinesWith(file), Localization::kMaxReports + 1);
    EXPECT_EQ(logLinesWith(std::to_string(1000 - Localization::kMaxReports) + " more lines"), 1);
}

TEST_F(LocalizationTest, TwoFilesOfOneNameStopTheBuild) {
    // A table is named after its file without folder or extension, so these two paths both give
    // "Same".
    std::filesystem::create_directories(dir() + "one");
    std::filesystem::create_directories(dir() + "two");
    const std::string a = writeFile("one/Same.txt", "menu=One\n");
    const std::string b = writeFile("two/Same.txt", "menu=Two\n");
    loadTexts({a, b});
    EXPECT_EQ(texts().GetString("menu"), "One");
    EXPECT_EQ(logLinesWith("\"Same\""), 1);
}

TEST_F(LocalizationTest, TableNamesResolveInThePlatformsLanguageFolder) {
    // A bare name, where the other tests pass full paths.
    loadTexts({"English.txt"});
    EXPECT_EQ(texts().GetString("btnYes"), "Yes");
    EXPECT_EQ(texts().data->count("English"), 1u);
    EXPECT_EQ(logLinesWith("language"), 0) << "the shipped table reads cleanly";
}

// The single-instance base, seen through the language tables.
TEST_F(LocalizationTest, OneInstancePerSceneHeldByHandle) {
    const std::string f = writeFile("T.txt", "k=v\n");
    // "dup" wakes while "first" is already registered and is removed; "spare" is inactive, so it
    // does not wake and stays in reserve.
    loadJson(R"({"objects": [
        {"name": "first", "components": [{"type": "Localization", "languages": [")" + f + R"("]}]},
        {"name": "dup", "components": [{"type": "Localization", "languages": [")" + f + R"("]}]},
        {"name": "spare", "active": false, "components": [{"type": "Localization", "languages": [")" + f + R"("]}]}]})");
    EXPECT_EQ(world->findByPath("dup"), nullptr) << "a second instance removes its own object";
    const eng::ObjectId first = world->findByPath("first")->id();
    EXPECT_EQ(Localization::instance(*world), first);
    EXPECT_EQ(Localization::Instance(*world), world->findByPath("first")->get<Localization>());

    world->remove(first);
    EXPECT_TRUE(Localization::IsInstance(*world)) << "still there until the end of the frame";
    world->frame(1.0 / 60);
    EXPECT_FALSE(Localization::IsInstance(*world));
    log.clear();
    EXPECT_EQ(Localization::Instance(*world), nullptr) << "an inactive object does not serve";
    EXPECT_TRUE(log.contains("An instance of Localization is needed in the scene, but there is none."));
    EXPECT_EQ(Localization::Get(*world, "k"), "k");

    eng::GameObject& spare = *world->findByPath("spare");
    spare.setActive(true);
    EXPECT_EQ(Localization::instance(*world), spare.id()) << "the next one takes over when it wakes";
    // instance() returns a reference to the stored handle, so it can be emptied here; the lookup
    // after it must find the object and store its id again.
    Localization::instance(*world) = {};  // as at program start: found by searching the scene
    EXPECT_EQ(Localization::Instance(*world), spare.get<Localization>());
    EXPECT_EQ(Localization::instance(*world), spare.id());
    EXPECT_EQ(Localization::Get(*world, "k"), "v");
}

TEST_F(LocalizationTest, FillPutsEachValueAtItsMarkInTheTextsOwnOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* filled;
    };
    // A mark is a whole number in braces: {10} is not {1} and a 0, and without an eleventh value
    // it stays as written. In "{{0}}" only the inner {0} is a mark, so the outer braces remain
    // around "x".
    const Case cases[] = {
        {"Play {0}", {"Night 3"}, "Play Night 3"},
        {"{0} spielen", {"Nacht 3"}, "Nacht 3 spielen"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0} and {0}", {"x"}, "x and x"},
        {"{0}{1}", {"1", "2"}, "12"},
        {"no marks", {"x"}, "no marks"},
        {"{1} has no value", {"x"}, "{1} has no value"},
        {"{0} {10}", {"a"}, "a {10}"},
        {"{a} {} {0", {"x"}, "{a} {} {0"},
        {"{{0}}", {"x"}, "{x}"},
        {"{0}", {"{1}", "no"}, "{1}"},  // a value's own text is not searched for marks
        {"{0}s", {""}, "s"},
        {"", {"x"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::fill(c.text, c.values), c.filled) << '"' << c.text << '"';
}

TEST_F(LocalizationTest, GetWithValuesFillsTheCurrentLanguagesText) {
    loadTexts({writeFile("Zero.txt", "play=Play {0}\n"), writeFile("One.txt", "play={0} spielen\n")});
    EXPECT_EQ(Localization::Get(*world, "play", {"Night 3"}), "Play Night 3");
    texts().SetLanguage(1);
    EXPECT_EQ(Localization::Get(*world, "play", {"Nacht 3"}), "Nacht 3 spielen");
    // The lookup comes first and returns the key "missing {0}", which is then filled like any
    // text.
    EXPECT_EQ(Localization::Get(*world, "missing {0}", {"x"}), "missing x") << "a key that reads as itself is filled too";
}

}  // namespace
