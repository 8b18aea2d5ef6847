#include "app/word_lookup.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/browser.h"
#include "app/page_text.h"
#include "rhymes/word_finder.h"
#include "runtime/errors.h"
#include "runtime/strings.h"

namespace quol {
namespace {

// The notice stands where the prompt was, cleared before; its text stops short
// of column 80, so nothing wraps.
constexpr int kNoticeRow = 22;
constexpr int kNoticeColumn = 25;
constexpr int kNoticeWidth = kScreenColumns - kNoticeColumn;

// "love is a single rhyme: 1, up, v"
std::string OtherTypeNotice(const std::string& word, const FoundGroup& group) {
    return word + " is a " + std::string(RhymeTypeName(group.rhymeType)) +
           " rhyme: " + group.rhymeType + ", " + LowerCase(group.vowelCode) + ", " +
           LowerCase(group.letters.substr(1));
}

// The prefix, then as many whole items as fit the notice's row; empty when none fits.
std::string WholeItemsThatFit(const std::string& prefix, const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) {
        std::string longer = (joined.empty() ? prefix : joined + ", ") + item;
        if (std::ssize(longer) > kNoticeWidth) break;
        joined = std::move(longer);
    }
    return joined;
}

// A list that could not be read may be the one that holds the word: saying so
// matters more than the close spellings.
std::string UnreadListsNote(const std::vector<UnreadFile>& unread) {
    if (unread.size() == 1) {
        return unread[0].fileName + " could not be read: " + ErrorMessage(unread[0].errorNumber);
    }
    std::vector<std::string> names;
    for (const UnreadFile& file : unread) names.push_back(file.fileName);
    return WholeItemsThatFit("Lists not read: ", names);
}

// The close spellings, or the lists not read, go on a row of their own.
std::vector<std::string> UnknownWordNotice(const std::string& word, const WordFinder& finder) {
    std::vector<std::string> notice = {word + " is not in the word lists."};
    const std::string note = finder.UnreadFiles().empty()
                                 ? WholeItemsThatFit("Try: ", finder.CloseSpellings(word))
                                 : UnreadListsNote(finder.UnreadFiles());
    if (!note.empty()) notice.push_back(note);
    return notice;
}

std::string AlsoInNote(const FoundGroup& group) {
    return "Also in " + group.fileName + ", group " + group.letters;
}

// A row for each of the notice's one or two lines, then the key prompt: on
// row 24 at the lowest, the cleared prompt's last row.
void ShowNotice(App& app, const std::vector<std::string>& notice) {
    Console& console = app.console;
    console.SetColor(app.shell.TextFg, app.shell.TextBg);
    int row = kNoticeRow;
    for (const std::string& line : notice) {
        console.MoveCursor(row++, kNoticeColumn);
        console.WriteGlyphs(LeftPart(line, kNoticeWidth));
    }
    console.MoveCursor(row, kNoticeColumn);
    console.WriteText(kKeyPrompt);
    console.ReadKeys(1);
    ReturnToMenuStart(console);
}

}  // namespace

const WordFinder& WordLists(App& app) {
    if (!app.wordFinder) app.wordFinder.emplace(app.files);
    return *app.wordFinder;
}

void LookUpTypedWord(App& app, const std::string& typed) {
    const std::string word = WordKey(typed);
    if (word.empty()) {
        ReturnToMenuStart(app.console);
        return;
    }
    const WordFinder& finder = WordLists(app);
    const std::vector<FoundGroup> groups = finder.Find(word);
    const std::vector<FoundGroup> ofType = OfRhymeType(groups, app.shell.MenuKey);
    if (!ofType.empty()) {
        app.shell.VowelCode = ofType[0].vowelCode;
        BrowseFoundGroup(app, ofType[0].letters.substr(1),
                         ofType.size() > 1 ? AlsoInNote(ofType[1]) : "");
    } else if (!groups.empty()) {
        ShowNotice(app, {OtherTypeNotice(word, groups[0])});
    } else {
        ShowNotice(app, UnknownWordNotice(word, finder));
    }
}

}  // namespace quol
