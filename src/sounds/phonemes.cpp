#include "sounds/phonemes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace quol::sounds {
namespace {

enum class Kind : std::uint8_t { Vowel, Consonant };

// Vowels: height 0 (open) to 4 (close), backness 0 (front) to 2 (back), and the
// glide a diphthong or r-coloured vowel ends in. Consonants: place 0 (lips) to
// 7 (glottis), manner, voicing.
enum Glide : std::uint8_t { kNoGlide, kToY, kToW, kToR };
enum Manner : std::uint8_t { kStop, kAffricate, kFricative, kNasal, kLiquid, kRhotic, kGlide };

struct Sound {
    std::string_view name;
    Kind kind;
    std::uint8_t heightOrPlace;
    std::uint8_t backnessOrManner;
    std::uint8_t glideOrVoiced;
};

constexpr std::array<Sound, 39> kSounds{{
    {"AA", Kind::Vowel, 0, 2, kNoGlide},       {"AE", Kind::Vowel, 1, 0, kNoGlide},
    {"AH", Kind::Vowel, 1, 1, kNoGlide},       {"AO", Kind::Vowel, 1, 2, kNoGlide},
    {"AW", Kind::Vowel, 0, 1, kToW},           {"AY", Kind::Vowel, 0, 1, kToY},
    {"EH", Kind::Vowel, 2, 0, kNoGlide},       {"ER", Kind::Vowel, 2, 1, kToR},
    {"EY", Kind::Vowel, 2, 0, kToY},           {"IH", Kind::Vowel, 3, 0, kNoGlide},
    {"IY", Kind::Vowel, 4, 0, kNoGlide},       {"OW", Kind::Vowel, 2, 2, kToW},
    {"OY", Kind::Vowel, 1, 2, kToY},           {"UH", Kind::Vowel, 3, 2, kNoGlide},
    {"UW", Kind::Vowel, 4, 2, kNoGlide},       {"B", Kind::Consonant, 0, kStop, 1},
    {"CH", Kind::Consonant, 4, kAffricate, 0}, {"D", Kind::Consonant, 3, kStop, 1},
    {"DH", Kind::Consonant, 2, kFricative, 1}, {"F", Kind::Consonant, 1, kFricative, 0},
    {"G", Kind::Consonant, 6, kStop, 1},       {"HH", Kind::Consonant, 7, kFricative, 0},
    {"JH", Kind::Consonant, 4, kAffricate, 1}, {"K", Kind::Consonant, 6, kStop, 0},
    {"L", Kind::Consonant, 3, kLiquid, 1},     {"M", Kind::Consonant, 0, kNasal, 1},
    {"N", Kind::Consonant, 3, kNasal, 1},      {"NG", Kind::Consonant, 6, kNasal, 1},
    {"P", Kind::Consonant, 0, kStop, 0},       {"R", Kind::Consonant, 4, kRhotic, 1},
    {"S", Kind::Consonant, 3, kFricative, 0},  {"SH", Kind::Consonant, 4, kFricative, 0},
    {"T", Kind::Consonant, 3, kStop, 0},       {"TH", Kind::Consonant, 2, kFricative, 0},
    {"V", Kind::Consonant, 1, kFricative, 1},  {"W", Kind::Consonant, 0, kGlide, 1},
    {"Y", Kind::Consonant, 5, kGlide, 1},      {"Z", Kind::Consonant, 3, kFricative, 1},
    {"ZH", Kind::Consonant, 4, kFricative, 1},
}};

constexpr std::uint8_t IndexOf(std::string_view name) {
    std::uint8_t i = 0;
    while (kSounds[i].name != name) ++i;
    return i;
}

constexpr std::uint8_t kAH = IndexOf("AH");
constexpr std::uint8_t kIH = IndexOf("IH");
constexpr int kConsonantAddOrDrop = 3;
constexpr int kVowelAddOrDrop = 4;
constexpr int kGlideDiffers = 2;

int Distance(std::uint8_t a, std::uint8_t b) { return std::abs(int{a} - int{b}); }

// Unstressed AH and IH are the two ways the dictionary writes a weak vowel.
bool BothWeak(const Phone& ours, const Phone& theirs) {
    const bool oursWeak = ours.sound == kAH || ours.sound == kIH;
    const bool theirsWeak = theirs.sound == kAH || theirs.sound == kIH;
    return oursWeak && theirsWeak && (ours.stress == 0 || theirs.stress == 0);
}

int VowelCost(const Phone& ours, const Phone& theirs) {
    if (BothWeak(ours, theirs)) return 1;
    const Sound& a = kSounds[ours.sound];
    const Sound& b = kSounds[theirs.sound];
    return Distance(a.heightOrPlace, b.heightOrPlace) +
           Distance(a.backnessOrManner, b.backnessOrManner) +
           (a.glideOrVoiced != b.glideOrVoiced ? kGlideDiffers : 0);
}

// Stop, affricate and fricative lie in a row: neighbours cost 1, the ends 2.
// Nasals, liquids, R and glides differ from each other by 2, and from those
// three by 3, as much as a consonant dropped: patrol and those do not rhyme.
// R is a manner of its own, since it colours the vowel before it (bare, well).
int MannerCost(std::uint8_t a, std::uint8_t b) {
    if (a == b) return 0;
    const bool aObstruent = a <= kFricative, bObstruent = b <= kFricative;
    if (aObstruent && bObstruent) return Distance(a, b);
    return aObstruent == bObstruent ? 2 : 3;
}

int ConsonantCost(const Phone& ours, const Phone& theirs) {
    const Sound& a = kSounds[ours.sound];
    const Sound& b = kSounds[theirs.sound];
    const int places = Distance(a.heightOrPlace, b.heightOrPlace);
    return std::min(places, 2) + MannerCost(a.backnessOrManner, b.backnessOrManner) +
           (a.glideOrVoiced != b.glideOrVoiced ? 1 : 0);
}

// The sounds by their one or two letters, for reading a whole file fast.
constexpr std::size_t kLetterSlots = 27;  // A-Z, and none for a one-letter name
constexpr std::uint8_t kNoSound = 0xFF;
using NameTable = std::array<std::array<std::uint8_t, kLetterSlots>, kLetterSlots>;

constexpr std::size_t Slot(char letter) { return static_cast<std::size_t>(letter - 'A' + 1); }

constexpr NameTable MakeNameTable() {
    NameTable table{};
    for (auto& row : table) row.fill(kNoSound);
    for (std::size_t i = 0; i < kSounds.size(); ++i) {
        const std::string_view name = kSounds[i].name;
        table[Slot(name[0])][name.size() > 1 ? Slot(name[1]) : 0] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr NameTable kByName = MakeNameTable();

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// A name's one or two capitals, then a vowel's stress digit, read a byte at a
// time: a pass over the sounds file reads a quarter of a million. The phoneme
// is written in place, since one put together apart and copied in stalled on
// the copy; false, and `at` not moved, when none starts there.
bool ReadPhone(const char*& at, const char* end, Phone& phone) {
    const char* next = at;
    if (next == end || !IsCapital(*next)) return false;
    const std::size_t first = Slot(*next++);
    const std::size_t second = next != end && IsCapital(*next) ? Slot(*next++) : 0;
    const std::uint8_t sound = kByName[first][second];
    if (sound == kNoSound) return false;
    std::int8_t stress = Phone::kConsonant;
    if (next != end && *next >= '0' && *next <= '2')
        stress = static_cast<std::int8_t>(*next++ - '0');
    if ((kSounds[sound].kind == Kind::Vowel) != (stress != Phone::kConsonant)) return false;
    at = next;
    phone = Phone{sound, stress};
    return true;
}

}  // namespace

bool ParsePhones(std::string_view text, PhoneList& into) {
    into.clear();
    const char* at = text.data();
    const char* const end = at + text.size();
    if (at == end) return false;
    while (at != end) {
        if (into.full() || !ReadPhone(at, end, into.Reuse())) return false;
        if (at != end && *at++ != ' ') return false;
    }
    return true;
}

std::string_view SoundName(const Phone& phone) { return kSounds[phone.sound].name; }

std::string PhoneText(const Phone& phone) {
    std::string text(SoundName(phone));
    if (phone.IsVowel()) text += static_cast<char>('0' + phone.stress);
    return text;
}

int SubstitutionCost(const Phone& ours, const Phone& theirs) {
    if (SameSound(ours, theirs)) return 0;
    if (ours.IsVowel() != theirs.IsVowel()) return kNoMatch;
    return ours.IsVowel() ? VowelCost(ours, theirs) : ConsonantCost(ours, theirs);
}

int AddOrDropCost(const Phone& phone) {
    return phone.IsVowel() ? kVowelAddOrDrop : kConsonantAddOrDrop;
}

}  // namespace quol::sounds
