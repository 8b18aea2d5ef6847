#include "app/word_lookup.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/browser.h"
#include "app/near_rhymes_page.h"
#include "app/page_text.h"
#include "rhymes/word_finder.h"
#include "runtime/errors.h"
#include "runtime/strings.h"

namespace quol {
namespace {

// The notice stands where the prompt was, cleared before; its text stops short
// of column 80, so nothing wraps.
constexpr int kNoticeRow = 22;
constexpr int kNoticeWidth = kScreenColumns - kVowelPromptColumn;
// One digit chooses a spelling.
constexpr std::size_t kMaxNumberedSpellings = 9;
const std::string kTryLead = "Try: ";
const std::string kSpellingGap = "  ";

// "forever is a double rhyme"
std::string OtherTypeNotice(const std::string& word, const FoundGroup& group) {
    return word + " is a " + std::string(RhymeTypeName(group.rhymeType)) + " rhyme";
}

std::string NoPerfectRhymeNotice(const std::string& word) {
    return word + " has no perfect rhyme: the words below share its vowel and consonant";
}

// What the group's page says of the word on its top edge and on its bottom
// edge beside the A key's note. The notice of no perfect rhyme stands above
// the words it speaks of; with it, the rhyme type goes to the bottom edge,
// since the two together are wider than the frame.
struct WordNotices {
    std::string top;
    std::string bottom;
};

WordNotices NoticesOfWord(const std::string& word, const FoundGroup& group, RhymeType chosenType,
                          const std::string& keyNote) {
    const std::string typeNotice =
        group.rhymeType != chosenType ? OtherTypeNotice(word, group) : "";
    if (HasPerfectRhymes(group, word)) return {typeNotice, keyNote};
    const std::string bottom =
        typeNotice.empty() || keyNote.empty() ? typeNotice + keyNote : typeNotice + "; " + keyNote;
    return {NoPerfectRhymeNotice(word), bottom};
}

std::string AlsoInNote(const FoundGroup& group) {
    return "A: also in " + group.fileName + ", group " + group.letters;
}

// The groups of the chosen rhyme type first, each side in the finder's order.
std::vector<FoundGroup> ChosenTypeFirst(std::vector<FoundGroup> groups, RhymeType chosenType) {
    std::stable_partition(groups.begin(), groups.end(),
                          [&](const FoundGroup& group) { return group.rhymeType == chosenType; });
    return groups;
}

// How many of the items, joined after the prefix, fit the notice's row whole.
std::size_t ItemsThatFit(const std::string& prefix, const std::vector<std::string>& items,
                         const std::string& separator) {
    std::size_t width = prefix.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        width += (i == 0 ? 0 : separator.size()) + items[i].size();
        if (width > static_cast<std::size_t>(kNoticeWidth)) return i;
    }
    return items.size();
}

std::string Joined(const std::string& prefix, const std::vector<std::string>& items,
                   const std::string& separator) {
    std::string joined = prefix;
    for (std::size_t i = 0; i < items.size(); ++i) joined += (i == 0 ? "" : separator) + items[i];
    return joined;
}

// A group the word's pages lead to: one that holds the word, or a group of
// another file that the header of such a group points to ("; also AT.2 -R").
struct WordGroup {
    FoundGroup group;
    std::string pointer;  // "AT.2 -R", as the header writes it; empty for the word's own
};

// Many speakers say a pointed-to group's words as the word's own.
const std::string kPointedGroups = "for many speakers: ";

// The vowel code and rhyme type of a list's file name; nothing for a name
// that is none of the 45 lists.
std::optional<std::pair<std::string, RhymeType>> ListOfFileName(const std::string& fileName) {
    for (const RhymeType type : kRhymeTypes) {
        for (std::string_view code : kVowelCodes) {
            if (RhymeFileName(code, type) == fileName) {
                return std::pair{std::string(code), type};
            }
        }
    }
    return std::nullopt;
}

// The group a pointer names, searched for in the lines the finder read of its
// file as the index's search finds typed letters; nothing for a pointer that
// names no list or no letters.
std::optional<WordGroup> PointedGroup(const WordFinder& finder, const std::string& pointer) {
    const std::size_t blank = pointer.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    const std::string fileName = pointer.substr(0, blank);
    const std::string letters = SearchLetters(pointer.substr(blank + 1));
    const auto list = ListOfFileName(fileName);
    if (!list || letters.size() < 2 || letters[0] != '-') return std::nullopt;
    WordGroup pointed{.group = {}, .pointer = pointer};
    FoundGroup& group = pointed.group;
    group.vowelCode = list->first;
    group.rhymeType = list->second;
    group.fileName = fileName;
    group.parts = TypedGroupParts(finder.FileLines(fileName), letters.substr(1), group.part);
    group.letters = group.parts.front().letters;
    return pointed;
}

// The word's own groups, then the groups their headers point to, each once.
std::vector<WordGroup> GroupsOfWord(const WordFinder& finder, std::vector<FoundGroup> own) {
    std::vector<WordGroup> groups;
    for (FoundGroup& group : own) groups.push_back({std::move(group), {}});
    const std::size_t ownCount = groups.size();
    for (std::size_t i = 0; i < ownCount; ++i) {
        // A copy: the groups pushed may move the one it is of.
        const std::vector<std::string> pointers = groups[i].group.seeAlso;
        for (const std::string& pointer : pointers) {
            std::optional<WordGroup> pointed = PointedGroup(finder, pointer);
            const bool shown = pointed && std::ranges::any_of(groups, [&](const WordGroup& g) {
                                   return IsSameGroup(g.group, pointed->group);
                               });
            if (pointed && !shown) groups.push_back(std::move(*pointed));
        }
    }
    return groups;
}

// What A opens next; a pointed-to group is named with those after it, all of
// which are pointed-to groups too.
std::string NextGroupNote(const std::vector<WordGroup>& groups, std::size_t next) {
    if (groups[next].pointer.empty()) return AlsoInNote(groups[next].group);
    std::vector<std::string> pointers;
    for (std::size_t i = next; i < groups.size(); ++i) pointers.push_back(groups[i].pointer);
    return Joined("A: also, " + kPointedGroups, pointers, ", ");
}

// A list that could not be read may be the one that holds the word: saying so
// matters more than the close spellings.
std::string UnreadListsNote(const std::vector<UnreadFile>& unread) {
    if (unread.size() == 1) {
        const std::string limit = RhymeFileLimitPassed(unread[0].errorNumber);
        return unread[0].fileName + " could not be read: " +
               (limit.empty() ? ErrorMessage(unread[0].errorNumber) : "it has " + limit);
    }
    std::vector<std::string> names;
    for (const UnreadFile& file : unread) names.push_back(file.fileName);
    names.resize(ItemsThatFit("Lists not read: ", names, ", "));
    return names.empty() ? std::string{} : Joined("Lists not read: ", names, ", ");
}

// A list cut for a limit may hold the word too; its notice names the limit.
// Lists not read come first: they may hold it whole.
std::string LeftOutListsNote(const WordFinder& finder) {
    if (!finder.UnreadFiles().empty() || finder.CutLists().empty())
        return UnreadListsNote(finder.UnreadFiles());
    const CutList& cut = finder.CutLists().front();
    return cut.fileName + ": " + cut.notice;
}

// "1 night", "2 nigh": each spelling with the key that opens it.
std::vector<std::string> Numbered(const std::vector<std::string>& spellings) {
    std::vector<std::string> numbered;
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        numbered.push_back(std::to_string(i + 1) + " " + spellings[i]);
    }
    return numbered;
}

// The close spellings that fit the row, each to be chosen by its number.
std::vector<std::string> OfferedSpellings(const std::string& word, const WordFinder& finder) {
    if (!finder.UnreadFiles().empty() || !finder.CutLists().empty()) return {};
    std::vector<std::string> spellings = finder.CloseSpellings(word);
    spellings.resize(std::min(spellings.size(), kMaxNumberedSpellings));
    spellings.resize(ItemsThatFit(kTryLead, Numbered(spellings), kSpellingGap));
    return spellings;
}

std::string KeyPrompt(std::size_t spellingCount) {
    if (spellingCount == 0) return "Press any key to edit the word";
    const std::string keys = spellingCount == 1 ? "1" : "1-" + std::to_string(spellingCount);
    return "Press " + keys + " to open that word, any other key to edit";
}

std::vector<std::string> UnknownWordNotice(const std::string& word, const WordFinder& finder,
                                           const std::vector<std::string>& spellings) {
    std::vector<std::string> notice = {word + " is not in the word lists."};
    const std::string note = !spellings.empty()
                                 ? Joined(kTryLead, Numbered(spellings), kSpellingGap)
                                 : LeftOutListsNote(finder);
    if (!note.empty()) notice.push_back(note);
    notice.push_back(KeyPrompt(spellings.size()));
    return notice;
}

// A row for each of the notice's lines, the last on row 24 at the lowest, the
// cleared prompt's last row; returns the key pressed.
std::string ShowNotice(App& app, const std::vector<std::string>& notice) {
    Console& console = app.console;
    console.SetColor(app.shell.TextFg, app.shell.TextBg);
    int row = kNoticeRow;
    for (const std::string& line : notice) {
        console.MoveCursor(row++, kVowelPromptColumn);
        console.WriteGlyphs(LeftPart(line, kNoticeWidth));
    }
    const std::string key = console.WaitKey();
    ReturnToMenuStart(console);
    return key;
}

// The chosen spelling's number, from 1; 0 for any other key.
std::size_t ChosenNumber(const std::string& key, std::size_t count) {
    if (key.size() != 1 || key[0] < '1' || key[0] > '9') return 0;
    const auto number = static_cast<std::size_t>(key[0] - '0');
    return number <= count ? number : 0;
}

// What the page of groups[shown] says on its edges.
WordNotices NoticesOfGroup(const std::string& word, const std::vector<WordGroup>& groups,
                           std::size_t shown, RhymeType chosenType) {
    const std::size_t next = (shown + 1) % groups.size();
    const std::string keyNote = groups.size() > 1 ? NextGroupNote(groups, next) : "";
    if (!groups[shown].pointer.empty()) {
        return {"Also, " + kPointedGroups + groups[shown].pointer, keyNote};
    }
    return NoticesOfWord(word, groups[shown].group, chosenType, keyNote);
}

// Shows each group in turn as A asks, and the word's near rhymes as R asks,
// until another key answers.
void BrowseWordGroups(App& app, const std::string& word, const std::vector<WordGroup>& groups) {
    const RhymeType chosenType = app.shell.RhymeType;
    std::string nearFault;
    for (std::size_t shown = 0;;) {
        const FoundGroup& group = groups[shown].group;
        app.shell.VowelCode = group.vowelCode;
        app.shell.RhymeType = group.rhymeType;
        app.lookupFile = group.fileName;
        const WordNotices notices = NoticesOfGroup(word, groups, shown, chosenType);
        const GroupView view{.parts = group.parts,
                             .found = group.part,
                             .marked = group.rhymes,
                             .notice = nearFault.empty() ? notices.top : nearFault,
                             .bottomNote = notices.bottom,
                             .otherGroups = groups.size() > 1,
                             .nearRhymes = true};
        GroupAnswer answer = ShowGroupPages(app, view);
        nearFault.clear();
        if (answer == GroupAnswer::OtherGroup) {
            shown = (shown + 1) % groups.size();
            continue;
        }
        if (answer == GroupAnswer::NearRhymes) {
            const NearRhymePage near = NearRhymesOf(app, word);
            // A fault is said on the group page, which stays.
            nearFault = near.fault;
            if (!nearFault.empty()) continue;
            answer = ShowNearRhymePage(app, near);
        }
        if (answer == GroupAnswer::AnotherSearch) {
            const std::vector<std::string_view> lines = WordLists(app).FileLines(group.fileName);
            SearchUntilDeclined(app, {lines.begin(), lines.end()});
        }
        ReturnToMenuStart(app.console);
        return;
    }
}

}  // namespace

const WordFinder& WordLists(App& app) {
    if (!app.wordFinder) {
        app.wordFinder.emplace(app.files);
        app.wordFinder->KeepWordFilters();
    }
    return *app.wordFinder;
}

std::optional<std::string> LookUpTypedWord(App& app, const std::string& typed) {
    const std::string trimmed = TrimLeft(TrimRight(typed));
    if (trimmed.empty()) {
        ReturnToMenuStart(app.console);
        return std::nullopt;
    }
    if (!IsWordText(trimmed)) {
        ShowNotice(app, {trimmed + " is not a word.", "A word has only the letters a-z and ' -.",
                         KeyPrompt(0)});
        return trimmed;
    }
    const std::string word = WordKey(trimmed);
    const WordFinder& finder = WordLists(app);
    std::vector<FoundGroup> groups = ChosenTypeFirst(finder.Find(word), app.shell.RhymeType);
    if (!groups.empty()) {
        BrowseWordGroups(app, word, GroupsOfWord(finder, std::move(groups)));
        return std::nullopt;
    }
    const std::vector<std::string> spellings = OfferedSpellings(word, finder);
    const std::string key = ShowNotice(app, UnknownWordNotice(word, finder, spellings));
    const std::size_t chosen = ChosenNumber(key, spellings.size());
    if (chosen == 0) return trimmed;
    return LookUpTypedWord(app, spellings[chosen - 1]);
}

}  // namespace quol
