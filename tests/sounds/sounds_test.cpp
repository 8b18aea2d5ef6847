// The sounds layer on a small sounds file: reading it, the cost of two
// rhymes, near rhymes, two-word rhymes and a lyric's scheme.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sounds/near_rhymes.h"
#include "sounds/rhyme_cost.h"
#include "sounds/scheme.h"
#include "sounds/sounds_file.h"
#include "support/temp_folder.h"

namespace quol::sounds {
namespace {

// Closes the descriptor when it goes.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// Words in byte order, as the generator writes them; ranks make "most common" testable.
const char* const kFixture =
    "; sounds of a few words\n"
    "bite\t900\tL\t1 B AY1 T\n"
    "by\t30\tL\t1 B AY1\n"
    "enough\t200\tL\t2 IH0 N AH1 F\n"
    "fight\t300\tL\t1 F AY1 T\n"
    "hide\t400\tL\t1 HH AY1 D\n"
    "high\t50\tL\t1 HH AY1\n"
    "highway\t600\tL\t2 HH AY1 W EY2\n"
    "it\t10\tL\t1 IH1 T\n"
    "know\t40\tL\t1 N OW1\n"
    "light\t100\tL\t1 L AY1 T\n"
    "love\t60\tL\t1 L AH1 V\n"
    "month\t70\tC\t1 M AH1 N TH\n"
    "my\t20\tL\t1 M AY1\n"
    "night\t80\tL\t1 N AY1 T\n"
    "orange\t500\tL\t2 AO1 R AH0 N JH\n"
    "poet\t700\tL\t2 P OW1 AH0 T\n"
    "porridge\t800\tL\t2 P AO1 R IH0 JH\n"
    "read\t90\tL\t1 R EH1 D\t1 R IY1 D\n"
    "s\t5\tC\t1 EH1 S\n"
    "the\t1\tC\t1 DH AH0\n"
    "wait\t150\tL\t1 W EY1 T\n"
    "way\t35\tL\t1 W EY1\n"
    "wet\t160\tL\t1 W EH1 T\n";

const SoundsFile& Fixture() {
    static const SoundsFile file = SoundsFile::Parse(kFixture, "SOUNDS.TXT");
    return file;
}

// The word's sounds; a word not in the fixture fails the test that asks.
WordSounds Word(const std::string& word) { return Fixture().Find(word).value(); }

Phones Rhyme(const std::string& word) {
    const WordSounds sounds = Word(word);
    const PhoneRun rhyme = RhymingPart(sounds.pronunciations[0].phones);
    return {rhyme.begin(), rhyme.end()};
}

TEST(SoundsFileTest, FindsItsWordsAndTheirPronunciations) {
    ASSERT_EQ(Fixture().Error(), "");
    EXPECT_FALSE(Fixture().Find("nothing"));
    const WordSounds read = Word("read");
    EXPECT_EQ(read.rank, 90);
    EXPECT_TRUE(read.listed);
    ASSERT_EQ(read.pronunciations.size(), 2u);
    EXPECT_EQ(PhonesText(read.pronunciations[1].phones), "R IY1 D");
    EXPECT_FALSE(Word("month").listed);
    EXPECT_EQ(Word("orange").pronunciations[0].syllables, 2);
}

TEST(SoundsFileTest, ADamagedFileKeepsNoWordAndNamesTheLine) {
    const std::string good = "a\t1\tL\t1 AH0\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {good + "b\t2\tL\t1 B AH9\n", "S is damaged at line 2"},  // no such phoneme
        {good + "b\t2\tL\t2 B AH0\n", "S is damaged at line 2"},  // syllables are not its vowels
        {good + "b\tx\tL\t1 B AH0\n", "S is damaged at line 2"},  // rank not a number
        {good + "b\t2\tX\t1 B AH0\n", "S is damaged at line 2"},  // neither listed nor common
        {good + "b\t2\tL\n", "S is damaged at line 2"},           // no pronunciation
        {good + "B\t2\tL\t1 B AH0\n", "S is damaged at line 2"},  // not lower case
        {good + good, "S is damaged at line 2"},                  // out of order, twice
        {"b\t2\tL\t1 B\x01 AH0\n", "S is damaged at line 1"},     // a control byte
        {std::string("a\t1\tL\t1 AH0\0\n", 13), "S is damaged at line 1"},
        {"; only a comment\n", "S holds no word"},
        {"", "S holds no word"},
    };
    for (const auto& c : cases) {
        const SoundsFile file = SoundsFile::Parse(c.text, "S");
        EXPECT_EQ(file.Error(), c.error) << c.text;
        EXPECT_EQ(file.WordCount(), 0u) << c.text;
        EXPECT_TRUE(file.Words().begin() == file.Words().end()) << c.text;
    }
}

TEST(SoundsFileTest, AMissingFileSaysSo) {
    const SoundsFile file = SoundsFile::Read("/nonexistent/SOUNDS.TXT");
    EXPECT_TRUE(file.Error().starts_with("no sounds file /nonexistent/SOUNDS.TXT")) << file.Error();
}

std::vector<std::string> Spelled(const SoundsFile::WordRange& words) {
    std::vector<std::string> spelled;
    for (const WordSounds& word : words) spelled.emplace_back(word.word);
    return spelled;
}

// Find's binary search lands on every sixteenth word and reads on from there:
// every word of a long file is found, whatever lines lie between, and a word
// between two others, before the first or after the last is not.
TEST(SoundsFileTest, FindsEveryWordOfALongFileAndNoOther) {
    std::string text = "; a comment first\n";
    std::vector<std::string> words;
    for (char first = 'b'; first <= 'e'; ++first) {
        for (char second = 'a'; second <= 'z'; second += 2) {
            words.push_back({first, second});
            text += words.back() + "\t" + std::to_string(words.size()) + "\tL\t1 B AH1\r\n";
            if (words.size() % 7 == 0) text += "; a comment\n\n";
        }
    }
    const SoundsFile file = SoundsFile::Parse(text, "S");
    ASSERT_EQ(file.Error(), "");
    ASSERT_EQ(file.WordCount(), words.size());
    EXPECT_EQ(Spelled(file.Words()), words);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::optional<WordSounds> found = file.Find(words[i]);
        ASSERT_TRUE(found) << words[i];
        EXPECT_EQ(found->word, words[i]);
        EXPECT_EQ(found->rank, static_cast<int>(i + 1)) << words[i];
    }
    for (const char* absent : {"a", "bb", "bz", "c", "db", "ez", "zz", "", "b\t"}) {
        EXPECT_FALSE(file.Find(absent)) << absent;
    }
}

// The file is mapped: one cut short after it was read reads as NULs where its
// bytes were, so a search finds nothing there instead of crashing.
TEST(SoundsFileTest, AFileCutShortAfterItWasReadIsNotACrash) {
    const test::TempFolder folder;
    std::string text;
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b)
            text += std::string{'l', 'a', a, b} + "\t1\tL\t1 L AY1 T\n";
    }
    ASSERT_GT(text.size(), 2u * 4096);
    folder.Write("SOUNDS.TXT", text);
    const SoundsFile file = SoundsFile::Read(folder.Path() / "SOUNDS.TXT");
    ASSERT_EQ(file.Error(), "");
    const std::optional<WordSounds> last = file.Find("lazz");
    ASSERT_TRUE(last);
    EXPECT_EQ(FindNearRhymes(file, *last, last->pronunciations[0], {true, {}}).size(),
              26u * 26 - 1);
    folder.Write("SOUNDS.TXT", "");
    EXPECT_FALSE(file.Find("lazz"));
    EXPECT_TRUE(Spelled(file.Words()).empty());
    EXPECT_TRUE(FindNearRhymes(file, *last, last->pronunciations[0], {true, {}}).empty());
}

// Where the file cannot be mapped (here every guarded range is taken), it is
// read whole instead, and answers as a mapped one does.
TEST(SoundsFileTest, AFileThatCannotBeMappedIsRead) {
    const test::TempFolder folder;
    folder.Write("SOUNDS.TXT", kFixture);
    const OpenFile opened{::open((folder.Path() / "SOUNDS.TXT").c_str(), O_RDONLY | O_CLOEXEC)};
    ASSERT_GE(opened.fd, 0);
    std::vector<MappedFile> taken;
    while (std::optional<MappedFile> mapped = MappedFile::Map(opened.fd, 1))
        taken.push_back(std::move(*mapped));
    ASSERT_FALSE(taken.empty());
    const SoundsFile file = SoundsFile::Read(folder.Path() / "SOUNDS.TXT");
    ASSERT_EQ(file.Error(), "");
    EXPECT_EQ(file.WordCount(), Fixture().WordCount());
    EXPECT_EQ(Spelled(file.Words()), Spelled(Fixture().Words()));
    EXPECT_EQ(file.Find("read")->pronunciations.size(), 2u);
}

// A pass given keys reads only the words whose rhymes have one of them; a word
// whose pronunciations rhyme apart (read) has kAnyRhyme, read only when asked.
TEST(SoundsFileTest, APassGivenKeysReadsOnlyTheWordsOfThoseKeys) {
    RhymeKeys keys;
    keys.set(KeyOfRhyme(Rhyme("night")));
    EXPECT_EQ(Spelled(Fixture().Words(keys)),
              (std::vector<std::string>{"bite", "fight", "hide", "light", "night"}));
    keys.set(kAnyRhyme);
    EXPECT_EQ(Spelled(Fixture().Words(keys)),
              (std::vector<std::string>{"bite", "fight", "hide", "light", "night", "read"}));
    EXPECT_TRUE(Spelled(Fixture().Words(RhymeKeys{})).empty());
}

TEST(RhymeCostTest, TheRhymeStartsAtTheLastStressThatIsNotWeak) {
    const struct {
        std::string pronunciation;
        std::string rhyme;
    } cases[] = {
        {"N AY1 T", "AY1 T"},
        {"S EH1 L AH0 B R EY2 T", "EY2 T"},            // a strong secondary
        {"K AH1 M P AH0 N IY2", "AH1 M P AH0 N IY2"},  // a weak final secondary
        {"R EY1 S IH2 Z AH0 M", "EY1 S IH2 Z AH0 M"},  // IH before Z + M
        {"DH AH0", "AH0"},                             // nothing stressed
    };
    for (const auto& c : cases) {
        PhoneList phones;
        ASSERT_TRUE(ParsePhones(c.pronunciation, phones)) << c.pronunciation;
        EXPECT_EQ(PhonesText(RhymingPart(phones)), c.rhyme) << c.pronunciation;
    }
}

TEST(RhymeCostTest, CostsFollowTheFeaturesThatDiffer) {
    const struct {
        std::string ours, theirs;
        std::optional<int> cost;
    } cases[] = {
        {"night", "light", 0},            // perfect
        {"night", "hide", 1},             // voicing
        {"love", "enough", 1},            // voicing
        {"wait", "wet", 4},               // the stressed vowel's glide (2), counted twice
        {"orange", "porridge", 4},        // weak vowels (1) and a dropped N (3)
        {"night", "my", 3},               // a dropped T
        {"night", "wait", std::nullopt},  // AY against EY, twice, is over 4
    };
    for (const auto& c : cases) {
        const std::optional<Match> match =
            CompareRhymes(Rhyme(c.ours), Rhyme(c.theirs), kNearMaxCost);
        ASSERT_EQ(match.has_value(), c.cost.has_value()) << c.ours << " " << c.theirs;
        if (match) {
            EXPECT_EQ(match->cost, *c.cost) << c.ours << " " << c.theirs;
        }
    }
}

// The least cost told from two rhymes' keys is never above what comparing
// them finds, so that a pass over the keys within a cost misses no rhyme; and
// it is high enough to pass over far rhymes.
TEST(RhymeCostTest, TheLeastCostOfTwoKeysIsNeverAboveTheirCost) {
    std::vector<Phones> rhymes;
    for (const WordSounds& word : Fixture().Words()) {
        for (const Pronunciation& p : word.pronunciations) {
            const PhoneRun rhyme = RhymingPart(p.phones);
            rhymes.emplace_back(rhyme.begin(), rhyme.end());
        }
    }
    for (const Phones& ours : rhymes) {
        for (const Phones& theirs : rhymes) {
            const std::optional<Match> match = CompareRhymes(ours, theirs, kNoMatch);
            ASSERT_TRUE(match) << PhonesText(ours) << " / " << PhonesText(theirs);
            EXPECT_LE(LeastRhymeCost(KeyOfRhyme(ours), KeyOfRhyme(theirs)), match->cost)
                << PhonesText(ours) << " / " << PhonesText(theirs);
        }
    }
    const struct {
        std::string ours, theirs;
        int least;
    } cases[] = {
        {"night", "light", 0},
        {"night", "my", 3},    // a sound fewer
        {"night", "wait", 6},  // AY against EY, counted twice: past any near rhyme
        {"the", "love", 3},    // an unstressed vowel keys as a stressed one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeastRhymeCost(KeyOfRhyme(Rhyme(c.ours)), KeyOfRhyme(Rhyme(c.theirs))), c.least)
            << c.ours << " " << c.theirs;
    }
    EXPECT_EQ(KeyOfRhyme(PhoneRun{}), kAnyRhyme);
    EXPECT_EQ(LeastRhymeCost(kAnyRhyme, KeyOfRhyme(Rhyme("night"))), 0);
}

TEST(RhymeCostTest, EachDifferenceSaysOursTheirsAndItsCost) {
    const std::optional<Match> match =
        CompareRhymes(Rhyme("orange"), Rhyme("porridge"), kNearMaxCost);
    ASSERT_TRUE(match);
    ASSERT_EQ(match->differences.size(), 2u);
    EXPECT_EQ(PhoneText(*match->differences[0].ours), "AH0");
    EXPECT_EQ(PhoneText(*match->differences[0].theirs), "IH0");
    EXPECT_EQ(match->differences[0].cost, 1);
    EXPECT_EQ(PhoneText(*match->differences[1].ours), "N");
    EXPECT_FALSE(match->differences[1].theirs);
    EXPECT_EQ(match->differences[1].cost, 3);
}

std::vector<std::string> Words(const std::vector<NearRhyme>& found) {
    std::vector<std::string> words;
    for (const NearRhyme& rhyme : found)
        words.push_back(std::string(rhyme.word) + ":" + std::to_string(rhyme.match.cost));
    return words;
}

TEST(NearRhymesTest, ByCostThenCommonnessWithoutPerfectRhymesUnlessAsked) {
    const WordSounds& night = Word("night");
    const Pronunciation& ours = night.pronunciations[0];
    // hide (1) before my and by (3, my the more common); light, fight and bite
    // are perfect; the single letter s and the unstressed the are never offered.
    EXPECT_EQ(Words(FindNearRhymes(Fixture(), night, ours, {})),
              (std::vector<std::string>{"hide:1", "my:3", "by:3", "high:3"}));
    EXPECT_EQ(Words(FindNearRhymes(Fixture(), night, ours, {true, std::nullopt})),
              (std::vector<std::string>{"light:0", "fight:0", "bite:0", "hide:1", "my:3", "by:3",
                                        "high:3"}));
}

TEST(NearRhymesTest, SyllablesAndCommonnessFilter) {
    const WordSounds& love = Word("love");
    const Pronunciation& ours = love.pronunciations[0];
    EXPECT_EQ(Words(FindNearRhymes(Fixture(), love, ours, {false, SyllableRange{2, 2}})),
              (std::vector<std::string>{"enough:1"}));
    EXPECT_TRUE(FindNearRhymes(Fixture(), love, ours, {false, SyllableRange{1, 1}}).empty());
    const WordSounds& night = Word("night");
    std::vector<NearRhyme> found = FindNearRhymes(Fixture(), night, night.pronunciations[0], {});
    KeepMostCommon(found, 2, [](const NearRhyme& r) { return r.rank; });
    EXPECT_EQ(Words(found), (std::vector<std::string>{"my:3", "by:3"}));  // hide (400) is rarer
}

TEST(NearRhymesTest, KeepMostCommonKeepsTheOrderItHad) {
    std::vector<int> ranks = {50, 10, 40, 20, 30};
    KeepMostCommon(ranks, 3, [](int rank) { return rank; });
    EXPECT_EQ(ranks, (std::vector<int>{10, 20, 30}));
    std::vector<int> few = {5, 1};
    KeepMostCommon(few, 3, [](int rank) { return rank; });
    EXPECT_EQ(few, (std::vector<int>{5, 1}));
}

std::vector<std::string> Pairs(const std::vector<TwoWordRhyme>& found) {
    std::vector<std::string> pairs;
    for (const TwoWordRhyme& pair : found) {
        pairs.push_back(std::string(pair.first) + " " + std::string(pair.second) + ":" +
                        std::to_string(pair.cost));
    }
    return pairs;
}

TEST(TwoWordRhymesTest, PerfectPairsFirstTheWordsOwnPartsLeftOut) {
    const WordSounds& highway = Word("highway");
    const std::vector<std::string> pairs =
        Pairs(FindTwoWordRhymes(Fixture(), highway, highway.pronunciations[0]));
    ASSERT_GE(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], "my way:0");  // my (20) and way (35) before by (30) and way
    EXPECT_EQ(pairs[1], "by way:0");
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), "high way:0"), 0);
}

TEST(TwoWordRhymesTest, ANearPairCarriesItsDifferences) {
    const WordSounds& poet = Word("poet");
    const std::vector<TwoWordRhyme> found =
        FindTwoWordRhymes(Fixture(), poet, poet.pronunciations[0]);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(Pairs(found)[0], "know it:1");  // AH0 against IH1
    ASSERT_EQ(found[0].differences.size(), 1u);
    EXPECT_EQ(PhoneText(*found[0].differences[0].ours), "AH0");
}

TEST(SchemeTest, WordsAndGuessedSyllables) {
    EXPECT_EQ(WordsOf("Don't STOP, me-now!\x01\xff"
                      "end"),
              (std::vector<std::string>{"dont", "stop", "me", "now", "end"}));
    EXPECT_TRUE(WordsOf("  ... 123 ").empty());
    const struct {
        const char* word;
        int syllables;
    } cases[] = {{"blorf", 1},  {"zigzagoo", 3}, {"snake", 1}, {"table", 2},
                 {"rhythm", 1}, {"xyz", 1},      {"brr", 1}};
    for (const auto& c : cases) EXPECT_EQ(GuessSyllables(c.word), c.syllables) << c.word;
}

TEST(SchemeTest, LettersRunAsSpreadsheetColumns) {
    EXPECT_EQ(SchemeLetter(0), "A");
    EXPECT_EQ(SchemeLetter(25), "Z");
    EXPECT_EQ(SchemeLetter(26), "AA");
    EXPECT_EQ(SchemeLetter(27), "AB");
    EXPECT_EQ(SchemeLetter(26 + 26 * 26), "AAA");
}

std::string Summary(const SchemeLine& line) {
    if (line.blank) return "|";
    const char* kind = line.rhyme == RhymeKind::Perfect ? "="
                       : line.rhyme == RhymeKind::Near  ? "~"
                                                        : "";
    return line.letter + kind + std::to_string(line.syllables) + (line.guessed ? "?" : "");
}

TEST(SchemeTest, RhymingLinesShareALetterWithinTheirStanza) {
    SchemeReader reader(Fixture());
    const std::vector<std::string> lyric = {
        "The NIGHT,",  // A
        "my light!",   // A, perfect
        "a fight",     // A, perfect; "a" is not in the file, so a guess
        "wait",        // B
        "hide",        // A, near: the latest rhyme of its letter
        "   ",         // a new stanza
        "light",       // C: the A of the last stanza is not carried on
        "blorf",       // D, by spelling
        "zorf",        // D, by spelling
        "!!!",         // no word: no letter
    };
    std::vector<std::string> got;
    for (const std::string& line : lyric) got.push_back(Summary(reader.Read(line)));
    EXPECT_EQ(got, (std::vector<std::string>{"A2", "A=2", "A=2?", "B1", "A~1", "|", "C1", "D1?",
                                             "D=1?", "0"}));
}

TEST(SchemeTest, ALongStanzaIsMatchedOnlyAgainstItsLatestLines) {
    SchemeReader reader(Fixture());
    EXPECT_EQ(reader.Read("night").letter, "A");
    for (std::size_t i = 0; i < kSchemeWindow; ++i) reader.Read("word" + SchemeLetter(i));
    // night's line has left the window, so light starts a letter of its own.
    const SchemeLine light = reader.Read("light");
    EXPECT_NE(light.letter, "A");
    EXPECT_EQ(light.rhyme, RhymeKind::None);
}

}  // namespace
}  // namespace quol::sounds
