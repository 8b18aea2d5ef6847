/*
 * Runs the searches that need a sounds file and writes their results through Output, or narrows a
 * group already found. WriteNearRhymes and WriteTwoWordRhymes each hand a search and two
 * formatters to EachPronunciation, which looks up the typed words and keeps the JSON array well
 * formed. WriteScheme instead goes through a lyric line by line, with one SchemeReader for the
 * whole of it. Messages go to standard error by Complain and results to out, so the two do not mix
 * in the JSON. FilteredGroup writes nothing and returns a changed group.
 */
#include "quolrhyme/sounds_modes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "quolrhyme/exit_status.h"
#include "quolrhyme/line_reader.h"
#include "quolrhyme/report.h"
#include "quolrhyme/sounds_report.h"
#include "sounds/scheme.h"

namespace quol::rhyme_command {
namespace {

// --common keeps the most common of the word's own set before those of the
// group's other lines: its ranks are all below this.
constexpr int kOutsideTheSet = 1 << 30;

// Without --common, a word's two-word rhymes stop at this many pairs.
constexpr std::size_t kTwoWordsShown = 30;

// Writes one result a pronunciation of each word, as text or in one JSON array.
template <typename Find, typename AsText, typename AsJson>
int EachPronunciation(const sounds::SoundsFile& file, const Options& options, Output& out,
                      Find find, AsText asText, AsJson asJson) {
    // A missing word changes the status but does not stop the words after it.
    int status = kAllFound;
    bool first = true;
    if (options.json) out.WriteAsIs("[");
    for (const std::string& typed : options.words) {
        const std::optional<sounds::WordSounds> word = file.Find(WordKey(typed));
        if (!word) {
            Complain(typed + ": not in the sounds file");
            status = kSomeNotFound;
            continue;
        }
        for (std::size_t variant = 0; variant < word->pronunciations.size(); ++variant) {
            // The heading points into word, so it is good only within this round of the outer
            // loop.
            const Heading heading{&*word, variant};
            auto found = find(*word, word->pronunciations[variant]);
            if (options.json) {
                // The comma goes before a result, not after it, because a later word may be
                // missing and write nothing. For the same reason a flag marks the first result,
                // not the index of the word.
                out.WriteAsIs((first ? "\n" : ",\n") + asJson(heading, found));
            } else {
                out.WriteLines(asText(heading, found));
            }
            first = false;
        }
    }
    // With no result at all the output is "[]", still a valid array.
    if (options.json) out.WriteAsIs(first ? "]\n" : "\n]\n");
    return status;
}

int RankOfNear(const sounds::NearRhyme& rhyme) { return rhyme.rank; }
int RankOfPair(const sounds::TwoWordRhyme& pair) { return pair.rank; }

int OpenLyric(const Options& options) {
    // No file name and "-" both mean standard input. LyricName makes the same test, and the two
    // must agree for a message to name the right source.
    if (options.words.empty() || options.words[0] == "-") return STDIN_FILENO;
    return ::open(options.words[0].c_str(), O_RDONLY | O_CLOEXEC);
}

std::string LyricName(const Options& options) {
    return options.words.empty() || options.words[0] == "-" ? "standard input" : options.words[0];
}

// A word without sounds is dropped even when only --common was asked for, as it has no rank to
// compare. With a syllable range, one fitting pronunciation is enough.
bool Wanted(const std::optional<sounds::WordSounds>& sounds, const Options& options) {
    if (!sounds) return false;
    if (!options.syllables) return true;
    for (const sounds::Pronunciation& p : sounds->pronunciations) {
        if (options.syllables->Holds(p.syllables)) return true;
    }
    return false;
}

}  // namespace

std::string NoSoundsMessage(const std::string& error) {
    return error + ": near rhymes, two-word rhymes, schemes and syllable counts are not available";
}

int WriteNearRhymes(const sounds::SoundsFile& file, const Options& options, Output& out) {
    const sounds::NearSearch search{options.all, options.syllables};
    return EachPronunciation(
        file, options, out,
        [&](const sounds::WordSounds& word, const sounds::Pronunciation& ours) {
            std::vector<sounds::NearRhyme> found = sounds::FindNearRhymes(file, word, ours, search);
            // Without --common this list is not cut, unlike that of the two-word rhymes.
            if (options.common) sounds::KeepMostCommon(found, *options.common, RankOfNear);
            return found;
        },
        NearAsText, NearAsJson);
}

int WriteTwoWordRhymes(const sounds::SoundsFile& file, const Options& options, Output& out) {
    return EachPronunciation(
        file, options, out,
        [&](const sounds::WordSounds& word, const sounds::Pronunciation& ours) {
            std::vector<sounds::TwoWordRhyme> found = sounds::FindTwoWordRhymes(file, word, ours);
            sounds::KeepMostCommon(found, options.common.value_or(kTwoWordsShown), RankOfPair);
            return found;
        },
        TwoWordAsText, TwoWordAsJson);
}

int WriteScheme(const sounds::SoundsFile& file, const Options& options, Output& out) {
    const int descriptor = OpenLyric(options);
    // Nothing has gone to out yet, so a failed open leaves no half-written array behind.
    if (descriptor < 0) {
        Complain("cannot open " + LyricName(options) + ": " + std::strerror(errno));
        return kUsageOrData;
    }
    LineReader reader(descriptor);
    sounds::SchemeReader scheme(file);
    int status = kAllFound;
    std::size_t number = 0;
    if (options.json) out.WriteAsIs("[");
    while (const std::optional<LyricLine> line = reader.Next()) {
        ++number;
        if (line->cut) {
            Complain(LyricName(options) + " line " + std::to_string(number) + " is longer than " +
                     std::to_string(kMaxLyricLineBytes) + " bytes; only its start is read");
            // The start of the line is still read and written below; only the exit status and the
            // message tell that the rest is missing.
            status = kSomeNotFound;
        }
        const sounds::SchemeLine read = scheme.Read(line->text);
        if (options.json) {
            out.WriteAsIs((number == 1 ? "\n" : ",\n") + SchemeAsJson(number, read, line->text));
        } else {
            out.WriteLines(SchemeAsText(read, line->text));
        }
    }
    if (options.json) out.WriteAsIs(number == 0 ? "]\n" : "\n]\n");
    // Checked after the array is closed, so the lines read before a failure still form valid JSON.
    // This status replaces the one set for a cut line.
    if (reader.Failure() != 0) {
        Complain("cannot read " + LyricName(options) + ": " + std::strerror(reader.Failure()));
        status = kUsageOrData;
    }
    // A lyric file is only read; closing it cannot lose anything.
    if (descriptor != STDIN_FILENO) static_cast<void>(::close(descriptor));
    return status;
}

FoundGroup FilteredGroup(const std::string& typed, const FoundGroup& group,
                         const sounds::SoundsFile& file, const Options& options) {
    struct Kept {
        std::size_t line;
        std::size_t order;  // its place among the group's words
        std::string word;
        int rank;  // the word's own set ranks before the other lines
    };
    const std::string typedKey = WordKey(typed);
    std::vector<Kept> kept;
    std::vector<Kept> itself;  // the typed word stays, and counts for no K
    for (std::size_t i = 0; i < group.lines.size(); ++i) {
        const bool inSet = group.rhymes.Holds(i);
        for (const std::string& word : WordsOfLine(group.lines[i])) {
            const std::string key = WordKey(word);
            const std::optional<sounds::WordSounds> sounds = file.Find(key);
            if (key == typedKey) {
                // Both lists share one numbering, so the sort below can merge them: when the
                // second of three words that stay is the typed one, the orders are 0, 1 and 2.
                itself.push_back({i, kept.size() + itself.size(), word, 0});
            } else if (Wanted(sounds, options)) {
                // Wanted is false without sounds, so sounds->rank can be read here. A word of the
                // set with rank 5000 stays at 5000, while one outside it with rank 12 becomes
                // 1073741836 and comes after. Ranks below 1 << 30 keep the sum within a 32-bit
                // int.
                kept.push_back({i, kept.size() + itself.size(), word,
                                sounds->rank + (inSet ? 0 : kOutsideTheSet)});
            }
        }
    }
    if (options.common) {
        sounds::KeepMostCommon(kept, *options.common, [](const Kept& k) { return k.rank; });
    }
    kept.insert(kept.end(), itself.begin(), itself.end());
    // Brings back the order of the group, whatever order the choice by rank left, and puts the
    // typed word in its old place.
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.order < b.order; });
    std::vector<std::string> lines(group.lines.size());
    // Each word returns to the row it came from, so words of different rows are not mixed.
    for (const Kept& k : kept) lines[k.line] += (lines[k.line].empty() ? "" : ", ") + k.word;
    // Lines left empty go; the word's own set keeps the rows of its that are left.
    FoundGroup filtered = group;
    // The name, the parts and the see-also list stay as copied; only lines and rhymes are built
    // anew.
    filtered.lines.clear();
    filtered.rhymes = {};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool inSet = group.rhymes.Holds(i);
        // Rows before the set may have gone, so its start is the number of lines kept so far. With
        // the set at rows 2 and 3 and row 0 left empty, first becomes 1. It is set again until a
        // row of the set is kept, so this must come before empty rows are skipped.
        if (inSet && filtered.rhymes.count == 0) filtered.rhymes.first = filtered.lines.size();
        if (lines[i].empty()) continue;
        filtered.rhymes.count += inSet ? 1 : 0;
        filtered.lines.push_back(std::move(lines[i]));
    }
    return filtered;
}

}  // namespace quol::rhyme_command
