#include "sounds/sounds_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "runtime/descriptor.h"

namespace quol::sounds {
namespace {

// Limits that keep a damaged file from taking the memory or the time: the
// generated file is about 1.3 MB, its words short.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
constexpr std::size_t kMaxWords = 200000;
constexpr std::size_t kMaxWordLetters = 64;
// Find's binary search lands on one of these marks, then reads at most this
// many lines on: 9 KB of marks for the file as generated, 50 KB for the most
// words allowed.
constexpr std::size_t kWordsAMark = 16;

// The next line without its end, CR LF or LF; the rest moves past it.
std::string_view NextLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool IsComment(std::string_view line) { return line.empty() || line.front() == ';'; }

// How the word sorts against the one the text starts with, read without
// looking for that one's end first: the tab that ends it sorts before every
// letter. Text that ends within the word holds no whole word line: the word
// sorts after it.
int CompareWithLine(std::string_view word, std::string_view text) {
    using Traits = std::string_view::traits_type;
    const std::size_t common = std::min(word.size(), text.size());
    if (const int order = Traits::compare(word.data(), text.data(), common); order != 0)
        return order;
    if (text.size() <= word.size()) return 1;
    return text[word.size()] == '\t' ? 0 : -1;
}

// Reads a line's fields from its start, each byte looked at once: the file is
// parsed again at every pass over it, where a search for each field's end and
// a parse of what it found would look at each byte twice.
class LineParser {
public:
    explicit LineParser(std::string_view line) : at_(line.data()), end_(at_ + line.size()) {}

    bool AtEnd() const { return at_ == end_; }
    // Moves past the byte when it is the one given.
    bool Skip(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }

    // Lower-case letters a-z, a word's worth of them.
    std::optional<std::string_view> Word() {
        const char* start = at_;
        while (at_ != end_ && *at_ >= 'a' && *at_ <= 'z') ++at_;
        const auto letters = static_cast<std::size_t>(at_ - start);
        if (letters == 0 || letters > kMaxWordLetters) return std::nullopt;
        return std::string_view(start, letters);
    }

    // Decimal digits, as many as an int holds.
    std::optional<int> Number() {
        std::int64_t value = 0;
        const char* start = at_;
        for (; at_ != end_ && *at_ >= '0' && *at_ <= '9'; ++at_) {
            value = value * 10 + (*at_ - '0');
            if (value > std::numeric_limits<int>::max()) return std::nullopt;
        }
        if (at_ == start) return std::nullopt;
        return static_cast<int>(value);
    }

    // The bytes up to the next tab or the line's end, moving to it.
    std::string_view Field() {
        const char* start = at_;
        while (at_ != end_ && *at_ != '\t') ++at_;
        return {start, static_cast<std::size_t>(at_ - start)};
    }

private:
    const char* at_;
    const char* end_;
};

// "2 AO1 R AH0 N JH": the syllable count, then the phonemes apart by blanks,
// one vowel a syllable; a blank may end them.
bool ParsePronunciation(LineParser& parser, Pronunciation& into) {
    const std::optional<int> syllables = parser.Number();
    if (!syllables || !parser.Skip(' ')) return false;
    into.syllables = *syllables;
    if (!ParsePhones(parser.Field(), into.phones)) return false;
    const auto vowels = std::count_if(into.phones.begin(), into.phones.end(),
                                      [](const Phone& phone) { return phone.IsVowel(); });
    return vowels == *syllables;
}

// "orange<TAB>5016<TAB>L<TAB>2 AO1 R AH0 N JH": the word, its rank, L for
// listed or C for common only, then its pronunciations apart by tabs; a tab
// may end them.
bool ParseLine(std::string_view line, WordSounds& into) {
    LineParser parser(line);
    const std::optional<std::string_view> word = parser.Word();
    if (!word || !parser.Skip('\t')) return false;
    const std::optional<int> rank = parser.Number();
    if (!rank || !parser.Skip('\t')) return false;
    const bool listed = parser.Skip('L');
    if ((!listed && !parser.Skip('C')) || !parser.Skip('\t') || parser.AtEnd()) return false;
    into.word = *word;
    into.rank = *rank;
    into.listed = listed;
    into.pronunciations.clear();
    do {
        if (into.pronunciations.full() ||
            !ParsePronunciation(parser, into.pronunciations.Reuse())) {
            return false;
        }
    } while (parser.Skip('\t') && !parser.AtEnd());
    return parser.AtEnd();
}

std::string Damaged(const std::string& where, std::size_t lineNumber) {
    return where + " is damaged at line " + std::to_string(lineNumber);
}

// The file's bytes, where it could not be mapped. A stream reads them, as
// before the file was mapped: with the C++ runtime linked in statically, a
// read by descriptor here left the file streams to be linked later, after
// the string streams had come in for the paths' wide strings (100 KB of code,
// 8 KiB more private memory at the first screen).
bool ReadWhole(const std::filesystem::path& path, std::size_t size, std::vector<char>& into) {
    std::ifstream stream(path, std::ios::binary);
    into.resize(size);
    return static_cast<bool>(stream.read(into.data(), static_cast<std::streamsize>(size)));
}

// The key of all the word's rhymes, where they have one.
RhymeKey KeyOfWord(const WordSounds& word) {
    std::optional<RhymeKey> key;
    for (const Pronunciation& pronunciation : word.pronunciations) {
        const RhymeKey own = KeyOfRhyme(RhymingPart(pronunciation.phones));
        key = !key || *key == own ? own : kAnyRhyme;
    }
    return key.value_or(kAnyRhyme);
}

}  // namespace

SoundsFile::WordIterator& SoundsFile::WordIterator::operator++() {
    while (!rest_.empty() && next_ < range_.keys.size()) {
        const std::string_view line = NextLine(rest_);
        if (IsComment(line)) continue;
        const RhymeKey key = range_.keys[next_++];
        if (range_.wanted && !range_.wanted->test(key)) continue;
        ended_ = !ParseLine(line, word_);
        if (ended_) rest_ = {};
        return *this;
    }
    ended_ = true;
    return *this;
}

void SoundsFile::Check(const std::string& where) {
    // Reserved once, so that no copy left behind by growing takes memory.
    const auto lines = static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.end(), '\n')) + 1;
    keys_.reserve(std::min(lines, kMaxWords));
    marks_.reserve(std::min(lines, kMaxWords) / kWordsAMark + 1);
    WordSounds word;
    std::string_view previous;
    std::size_t lineNumber = 0;
    for (std::string_view rest = bytes_; !rest.empty();) {
        const auto start = static_cast<std::uint32_t>(rest.data() - bytes_.data());
        const std::string_view line = NextLine(rest);
        ++lineNumber;
        if (IsComment(line)) continue;
        // Find's binary search needs the byte order the generator writes.
        if (!ParseLine(line, word) || wordCount_ == kMaxWords ||
            (wordCount_ > 0 && previous >= word.word)) {
            error_ = Damaged(where, lineNumber);
            break;
        }
        if (wordCount_ % kWordsAMark == 0) marks_.push_back(start);
        keys_.push_back(KeyOfWord(word));
        previous = word.word;
        ++wordCount_;
    }
    if (error_.empty() && wordCount_ == 0) error_ = where + " holds no word";
    if (error_.empty()) return;
    bytes_ = {};
    marks_ = {};
    keys_ = {};
    wordCount_ = 0;
}

SoundsFile SoundsFile::Parse(std::string_view text, const std::string& where) {
    SoundsFile file;
    if (text.size() > kMaxFileBytes) {
        file.error_ = where + " is too large to be a sounds file";
        return file;
    }
    file.copy_.assign(text.begin(), text.end());
    file.bytes_ = {file.copy_.data(), file.copy_.size()};
    file.Check(where);
    return file;
}

SoundsFile SoundsFile::Read(const std::filesystem::path& path) {
    SoundsFile file;
    std::error_code sizeError;
    static_cast<void>(std::filesystem::file_size(path, sizeError));
    if (sizeError) {
        file.error_ = "no sounds file " + path.string() + " (" + sizeError.message() + ")";
        return file;
    }
    const Descriptor opened{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat status {};
    // The file was a regular one a moment ago; what is opened is measured again,
    // as it is what gets mapped.
    if (opened.Number() < 0 || ::fstat(opened.Number(), &status) != 0 || !S_ISREG(status.st_mode)) {
        file.error_ = "cannot read the sounds file " + path.string();
        return file;
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > kMaxFileBytes) {
        file.error_ = path.string() + " is too large to be a sounds file";
        return file;
    }
    file.mapped_ = MappedFile::Map(opened.Number(), static_cast<std::size_t>(size));
    if (file.mapped_) {
        file.bytes_ = file.mapped_->Bytes();
    } else if (ReadWhole(path, static_cast<std::size_t>(size), file.copy_)) {
        file.bytes_ = {file.copy_.data(), file.copy_.size()};
    } else {
        file.error_ = "cannot read the sounds file " + path.string();
        return file;
    }
    file.Check(path.string());
    return file;
}

std::optional<WordSounds> SoundsFile::Find(std::string_view word) const {
    // The last mark whose word is not after the one looked for.
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), word,
                                        [&](std::string_view key, std::uint32_t start) {
                                            return CompareWithLine(key, bytes_.substr(start)) < 0;
                                        });
    if (after == marks_.begin()) return std::nullopt;
    std::string_view rest = bytes_.substr(*(after - 1));
    for (std::size_t read = 0; read < kWordsAMark && !rest.empty();) {
        const std::string_view line = NextLine(rest);
        if (IsComment(line)) continue;
        ++read;
        const int order = CompareWithLine(word, line);
        if (order > 0) continue;
        // Parsed where it is returned from, not copied there.
        std::optional<WordSounds> sounds(std::in_place);
        if (order < 0 || !ParseLine(line, *sounds)) return std::nullopt;
        return sounds;
    }
    return std::nullopt;
}

std::string PhonesText(PhoneRun phones) {
    std::string text;
    for (const Phone& phone : phones) text += (text.empty() ? "" : " ") + PhoneText(phone);
    return text;
}

std::string PronunciationName(const WordSounds& word, std::size_t variant) {
    std::string name(word.word);
    const std::size_t count = word.pronunciations.size();
    if (count > 1) {
        name += ", pronunciation " + std::to_string(variant + 1) + " of " + std::to_string(count);
    }
    return name + " (" + PhonesText(word.pronunciations[variant].phones) + ")";
}

}  // namespace quol::sounds
