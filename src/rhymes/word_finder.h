// Finding a word in the 45 word lists: which groups hold it, read with the
// browser's own loader and search, so that a group found here is the group
// its letters show in the browser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rhymes/group_parts.h"
#include "rhymes/list_text.h"
#include "rhymes/rhyme_index.h"
#include "rhymes/rhyme_type.h"
#include "runtime/text_files.h"

namespace quol {

// A group that holds the word looked up, with every part of it.
struct FoundGroup {
    RhymeType rhymeType = RhymeType::Single;
    std::string vowelCode;           // "UP"
    std::string fileName;            // "UP.1"
    std::string letters;             // "-V": the first part's, as its header writes them
    std::string example;             // "love", from the header's "as in love"
    std::vector<GroupPart> parts;    // one for a group that is not split
    std::size_t part = 0;            // the index in parts of the part that holds the word
    std::vector<std::string> lines;  // the word lines of every part, as the file writes them
    LineSpan rhymes;                 // the rows of lines that are the word's own set
    // Other files' groups of the same sound, from the header's "; also AT.2 -R, A.2 -R".
    std::vector<std::string> seeAlso;
};

// A word list that could not be read, with the number of the error its read raised.
struct UnreadFile {
    std::string fileName;
    int errorNumber = 0;
};

// What the finder keeps at most, so that no set of lists takes the program's
// time or memory: the words of one list, and the bytes of the lists' lines
// together (some ten times the shipped lists' largest and all of them).
constexpr std::size_t kMaxWordsOfAList = 20000;
constexpr std::uintmax_t kMaxBytesOfAllLists = std::uintmax_t{4} << 20;

// A word list kept in part, or left out, for one of those limits; the
// notice names the limit: "only its first 20000 words are looked up".
struct CutList {
    std::string fileName;
    std::string notice;
};

// Whether the two are one group: of the same file, with the same first part.
bool IsSameGroup(const FoundGroup& a, const FoundGroup& b);

// The groups of the rhyme type, in their order.
std::vector<FoundGroup> OfRhymeType(std::vector<FoundGroup> groups, RhymeType type);

// The word as the lists are searched: blanks around it dropped, syllable marks
// (' and -) removed, A-Z in lower case. "Hap'py" gives "happy". A "!" after it
// is dropped: it is how a word spelled like a vowel code is typed ("up!").
std::string WordKey(const std::string& text);

// Whether the text, blanks around it dropped, can be a word of the lists:
// letters A-Z in either case and the syllable marks, one letter at least, and
// the "!" of a word spelled like a vowel code at its end. "hap'py" and "up!"
// can; "'", "x2" and "a b" cannot.
bool IsWordText(const std::string& text);

// The words of a word line as written, marks included: split at commas and blanks.
std::vector<std::string> WordsOfLine(const std::string& line);

// The words of the group's own set for the word, as written, the word itself
// left out: its perfect rhymes; none when it stands alone on its line.
std::vector<std::string> PerfectRhymes(const FoundGroup& group, const std::string& word);
// Whether PerfectRhymes has any, without making them.
bool HasPerfectRhymes(const FoundGroup& group, const std::string& word);

// The lists are kept as their files' bytes (list_text.h), not as a table of
// their words: a lookup looks for the word's letters in the bytes and reads
// only the lines that hold them, so a word costs the lists' size in a fast
// search whether the lists were read for one word or for many.
class WordFinder {
public:
    // Reads every word list of the set; a file that fails is left out and
    // listed in UnreadFiles(), one past a limit is cut or left out and listed
    // in CutLists().
    explicit WordFinder(TextFiles& files);

    // Keeps a filter of each list's words (a bloom filter: some ten bits a
    // word), a pass over all the words, so that a lookup passes over the lists
    // that cannot hold the word: for a finder that looks up many words, not one.
    void KeepWordFilters();

    // Every group that holds the word, by rhyme type, then in vowel-code order;
    // a group whose parts hold it twice counts once.
    std::vector<FoundGroup> Find(const std::string& word) const;
    // Up to three words of the lists one or two edits away from the word (two
    // swapped letters are one), nearest first; among equals, those of the same
    // first letter, then of the same letters, then of the same length, then in
    // alphabetical order. None for a word without letters.
    std::vector<std::string> CloseSpellings(const std::string& word) const;
    const std::vector<UnreadFile>& UnreadFiles() const { return unread_; }
    // The lines of the file as they were read, views into what the finder
    // keeps, valid while it lives; none for a file not read.
    std::vector<std::string_view> FileLines(const std::string& fileName) const;
    const std::vector<CutList>& CutLists() const { return cut_; }
    // The number of word lists read.
    std::size_t FilesRead() const { return files_.size(); }

private:
    // Where a list's words past the first kMaxWordsOfAList begin.
    struct WordCut {
        std::size_t line;
        std::size_t wordsLookedUp;  // of that line
    };
    // Bits set by the keys of a list's words: a key with a bit not set is not
    // among them.
    using WordFilter = std::vector<bool>;
    struct RhymeFile {
        RhymeType rhymeType;
        std::string vowelCode;
        ListText text;
        std::optional<WordCut> wordCut;
        std::optional<WordFilter> wordFilter;  // once kept
    };
    // A word's place in its file: its group's header line and its own line.
    struct WordPlace {
        std::size_t header;
        std::size_t line;
    };
    using Lines = std::vector<std::string_view>;

    // The places of the key's word among the lines held, each a line that
    // holds its letters somewhere, in order.
    static std::vector<WordPlace> PlacesOfWord(const RhymeFile& file, const Lines& lines,
                                               const std::vector<std::size_t>& held,
                                               std::string_view key);
    static std::optional<WordCut> WordCutOf(const ListText& text);
    static bool MayHold(const RhymeFile& file, std::string_view key);
    // The group at the place as its letters find it; nothing when they find
    // another group first or the word's line lies past the lines shown.
    static std::optional<FoundGroup> GroupAt(const RhymeFile& file, const Lines& lines,
                                             const WordPlace& place);

    std::vector<RhymeFile> files_;
    std::vector<UnreadFile> unread_;
    std::vector<CutList> cut_;
};

}  // namespace quol
