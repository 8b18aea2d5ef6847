#include "sounds/sounds_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

namespace quol::sounds {
namespace {

// Limits that keep a damaged file from taking the memory or the time: the
// generated file is about 1.3 MB, its words short and their sounds few.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
constexpr std::size_t kMaxWords = 200000;
constexpr std::size_t kMaxWordLetters = 64;
constexpr std::size_t kMaxPronunciations = 8;
constexpr std::size_t kMaxPhones = 40;

// The text up to the separator, or all of it; the rest moves past the separator.
std::string_view NextField(std::string_view& rest, char separator) {
    const std::size_t end = rest.find(separator);
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return field;
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

bool IsWord(std::string_view text) {
    return !text.empty() && text.size() <= kMaxWordLetters &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// "2 AO1 R AH0 N JH": the syllable count, then the phonemes, one vowel a syllable.
std::optional<Pronunciation> ParsePronunciation(std::string_view field) {
    const std::optional<int> syllables = Number(NextField(field, ' '));
    if (!syllables || field.empty()) return std::nullopt;
    Pronunciation pronunciation{{}, *syllables};
    int vowels = 0;
    while (!field.empty()) {
        const std::optional<Phone> phone = ParsePhone(NextField(field, ' '));
        if (!phone || pronunciation.phones.size() == kMaxPhones) return std::nullopt;
        vowels += phone->IsVowel() ? 1 : 0;
        pronunciation.phones.push_back(*phone);
    }
    if (vowels != *syllables) return std::nullopt;
    return pronunciation;
}

std::optional<WordSounds> ParseLine(std::string_view line) {
    const std::string_view word = NextField(line, '\t');
    const std::optional<int> rank = Number(NextField(line, '\t'));
    const std::string_view kind = NextField(line, '\t');
    if (!IsWord(word) || !rank || (kind != "L" && kind != "C") || line.empty()) return std::nullopt;
    WordSounds sounds{std::string(word), *rank, kind == "L", {}};
    while (!line.empty()) {
        std::optional<Pronunciation> pronunciation = ParsePronunciation(NextField(line, '\t'));
        if (!pronunciation || sounds.pronunciations.size() == kMaxPronunciations)
            return std::nullopt;
        sounds.pronunciations.push_back(std::move(*pronunciation));
    }
    return sounds;
}

bool IsComment(std::string_view line) { return line.empty() || line.front() == ';'; }

}  // namespace

SoundsFile SoundsFile::Parse(const std::string& text, const std::string& where) {
    SoundsFile file;
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    file.words_.reserve(std::min(lines, kMaxWords));
    std::size_t lineNumber = 0;
    for (std::string_view rest = text; !rest.empty();) {
        std::string_view line = NextField(rest, '\n');
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (IsComment(line)) continue;
        std::optional<WordSounds> sounds = ParseLine(line);
        // Binary search needs the byte order the generator writes.
        if (!sounds || file.words_.size() == kMaxWords ||
            (!file.words_.empty() && file.words_.back().word >= sounds->word)) {
            file.words_.clear();
            file.error_ = where + " is damaged at line " + std::to_string(lineNumber);
            return file;
        }
        file.words_.push_back(std::move(*sounds));
    }
    if (file.words_.empty()) file.error_ = where + " holds no word";
    return file;
}

SoundsFile SoundsFile::Read(const std::filesystem::path& path) {
    SoundsFile file;
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        file.error_ = "no sounds file " + path.string() + " (" + sizeError.message() + ")";
        return file;
    }
    if (size > kMaxFileBytes) {
        file.error_ = path.string() + " is too large to be a sounds file";
        return file;
    }
    std::ifstream stream(path, std::ios::binary);
    std::string text(size, '\0');
    if (!stream.read(text.data(), static_cast<std::streamsize>(size))) {
        file.error_ = "cannot read the sounds file " + path.string();
        return file;
    }
    return Parse(text, path.string());
}

const WordSounds* SoundsFile::Find(const std::string& word) const {
    const auto found = std::lower_bound(
        words_.begin(), words_.end(), word,
        [](const WordSounds& sounds, const std::string& key) { return sounds.word < key; });
    return found != words_.end() && found->word == word ? &*found : nullptr;
}

std::string PhonesText(PhoneRun phones) {
    std::string text;
    for (const Phone& phone : phones) text += (text.empty() ? "" : " ") + PhoneText(phone);
    return text;
}

std::string PronunciationName(const WordSounds& word, std::size_t variant) {
    std::string name = word.word;
    const std::size_t count = word.pronunciations.size();
    if (count > 1) {
        name += ", pronunciation " + std::to_string(variant + 1) + " of " + std::to_string(count);
    }
    return name + " (" + PhonesText(word.pronunciations[variant].phones) + ")";
}

}  // namespace quol::sounds
