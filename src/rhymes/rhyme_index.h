// The rhyme browser's logic without the screen: loading a data file, its index
// of search-letter groups, the search key and the group it finds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/text_files.h"

namespace quol {

// Table limits: lines kept of a file, groups indexed, lines kept of one group.
constexpr std::size_t kMaxRhymeLines = 1000;
constexpr std::size_t kMaxGroups = 100;
constexpr std::size_t kMaxGroupLines = 25;
// What a data file may hold to be shown whole: the lines of a group's screen
// (its header included), the screen's width and the length of an index entry.
// tools/wordlists reads all of these limits from here.
constexpr std::size_t kMaxShownGroupLines = 22;
constexpr std::size_t kMaxLineWidth = 78;
constexpr std::size_t kMaxIndexEntry = 6;
// The data file's number while it is read.
constexpr int kRhymeFileNumber = 1;

// The data file of a sound code and rhyme type: AH and 2 give AH.2.
std::string RhymeFileName(const std::string& vowelCode, const std::string& rhymeType);

// The file's first 1000 lines at most. The file is closed however this ends.
std::vector<std::string> LoadRhymeLines(TextFiles& files, const std::string& fileName);

bool IsGroupHeader(const std::string& line);

// The index entry of each of the first 100 header lines: the line up to and
// including the first of its first two consecutive blanks, in lower case;
// empty when it has no two consecutive blanks.
std::vector<std::string> BuildGroupNames(const std::vector<std::string>& lines);

// Typed search letters as a key: upper-cased, trailing blanks removed, two
// blanks added. Leading blanks stay.
std::string MakeSearchKey(const std::string& typed);

// The first line that contains the key, then the lines after it up to the next
// header line or the end, at most 25 lines in all; empty when no line matches.
std::vector<std::string> FindGroup(const std::vector<std::string>& lines, const std::string& key);

}  // namespace quol
