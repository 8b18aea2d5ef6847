/*
 * Turns a word's near rhymes into rows of text and shows them through the group page. NearRhymesOf
 * looks the word up in the sounds file kept in the app and returns either one part of rows or a
 * one-line fault, so a caller must look at the fault before showing the page.
 */
#include "app/near_rhymes_page.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "rhymes/rhyme_index.h"
#include "runtime/host_names.h"
#include "sounds/near_rhymes.h"

namespace quol {
namespace {

std::filesystem::path SoundsPath(const App& app) {
    return MatchEntry(app.files.DriveRoot(), sounds::kSoundsFileName);
}

// The fault names the file as the user sees it in the data folder, not by the
// host's whole path, so that it fits the frame's edge.
std::string FaultWithFileName(std::string fault, const std::filesystem::path& path) {
    // Relies on the fault spelling the path just as path.string() does; otherwise the text stays
    // whole and only gets the ending.
    const std::string whole = path.string();
    const std::size_t at = fault.find(whole);
    if (at != std::string::npos) fault.replace(at, whole.size(), path.filename().string());
    return fault + ": no near rhymes";
}

// Appends the words of one band, "cost 2: a, b", each row at most the frame's
// width with the comma that ends a row a word follows.
void AddBand(std::vector<std::string>& rows, int cost, const std::vector<std::string>& words) {
    std::string row = "cost " + std::to_string(cost) + ":";
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string separator = i == 0 ? "" : ",";
        const std::size_t nextComma = i + 1 < words.size() ? 1 : 0;
        const std::size_t width = row.size() + separator.size() + 1 + words[i].size() + nextComma;
        // The width counts the blank before the word and a comma after it if another follows, so
        // "cost 2:" with "a" and more to come needs 7 + 1 + 1 + 1 = 10. The first word stays
        // beside its label even when too wide.
        if (i > 0 && width > kMaxLineWidth) {
            rows.push_back(row + separator);
            row.clear();
        } else {
            row += separator;
        }
        row += " " + words[i];
    }
    rows.push_back(row);
}

// Needs equal costs side by side: costs 1, 1, 2 close a band at the second and third entries,
// while 1, 2, 1 would give two rows for cost 1.
void AddBands(std::vector<std::string>& rows, const std::vector<sounds::NearRhyme>& found) {
    if (found.empty()) rows.push_back("no near rhyme");
    std::vector<std::string> band;
    for (std::size_t i = 0; i < found.size(); ++i) {
        band.emplace_back(found[i].word);
        const bool bandEnds =
            i + 1 == found.size() || found[i + 1].match.cost != found[i].match.cost;
        if (!bandEnds) continue;
        AddBand(rows, found[i].match.cost, band);
        band.clear();
    }
}

// A single pronunciation gets no label, as there is nothing to tell apart.
void AddNearRhymeRows(std::vector<std::string>& rows, const sounds::SoundsFile& file,
                      const sounds::WordSounds& word) {
    const bool labelled = word.pronunciations.size() > 1;
    for (std::size_t variant = 0; variant < word.pronunciations.size(); ++variant) {
        if (labelled) rows.push_back(sounds::PronunciationName(word, variant) + ":");
        AddBands(rows, sounds::FindNearRhymes(file, word, word.pronunciations[variant], {}));
    }
}

}  // namespace

// A file read with an error is kept as well, so later calls report the same error without reading
// again.
const sounds::SoundsFile& SoundsOfWords(App& app) {
    if (!app.soundsFile) app.soundsFile.emplace(sounds::SoundsFile::Read(SoundsPath(app)));
    return *app.soundsFile;
}

NearRhymePage NearRhymesOf(App& app, const std::string& word) {
    const sounds::SoundsFile& file = SoundsOfWords(app);
    if (!file.Error().empty()) return {{}, FaultWithFileName(file.Error(), SoundsPath(app))};
    const std::optional<sounds::WordSounds> sounds = file.Find(word);
    if (!sounds) return {{}, word + " is not in the sounds file: no near rhymes"};
    std::vector<std::string> lines = {"Near rhymes of " + word};
    AddNearRhymeRows(lines, file, *sounds);
    return {{GroupPart{1, "", std::move(lines)}}, {}};
}

// With both offers off, A and R end the page like any other key. The view refers to the page's
// parts, so the page must outlive the call.
GroupAnswer ShowNearRhymePage(App& app, const NearRhymePage& page) {
    return ShowGroupPages(app, GroupView{.parts = page.parts,
                                         .found = 0,
                                         .marked = {},
                                         .notice = {},
                                         .bottomNote = {},
                                         .otherGroups = false,
                                         .nearRhymes = false});
}

}  // namespace quol
