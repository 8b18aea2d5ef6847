#include "terminal/screen_scroll.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quol {
namespace {

// What a scroll costs beyond its rows, in bytes: the region, the moves, the region back.
constexpr int kScrollOverhead = 24;
// What a cursor move to a run of changed cells costs, about.
constexpr int kMoveCost = 6;

int Index(int row, int column) { return (row - 1) * kScreenColumns + column - 1; }

// About the bytes each changed cell of next takes, by index: none for a
// blank, as blanks are erased in runs; three for a glyph outside ASCII in
// UTF-8; else one. The same for every shift weighed.
using CellCosts = std::array<std::uint8_t, kScreenCells>;

CellCosts CostsOfCells(const ScreenGrid& next, bool utf8) {
    CellCosts costs;
#if defined(__SSE2__)
    // Sixteen cells at a time: their codes, the low bytes of the cells.
    static_assert(kScreenCells % 16 == 0);
    const __m128i low = _mm_set1_epi16(0xFF), space = _mm_set1_epi8(' '),
                  zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1), wide = _mm_set1_epi8(utf8 ? 2 : 0);
    const __m128i printable =
        _mm_set1_epi8(0x7F - 0x20 - 1);  // 0x7E, the last printable ASCII code, less 0x20
    const Cell* cells = next.Cells().data();
    for (int i = 0; i < kScreenCells; i += 16) {
        const __m128i first =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i)), low);
        const __m128i second =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i + 8)), low);
        const __m128i codes = _mm_packus_epi16(first, second);
        const __m128i blank =
            _mm_or_si128(_mm_cmpeq_epi8(codes, zero), _mm_cmpeq_epi8(codes, space));
        // Outside ASCII's printable codes: code - 0x20, unsigned, above the last.
        const __m128i fromSpace = _mm_sub_epi8(codes, space);
        const __m128i ascii = _mm_cmpeq_epi8(_mm_min_epu8(fromSpace, printable), fromSpace);
        const __m128i cost = _mm_add_epi8(one, _mm_andnot_si128(ascii, wide));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(costs.data() + i),
                         _mm_andnot_si128(blank, cost));
    }
#else
    for (std::size_t i = 0; i < costs.size(); ++i) {
        const std::uint8_t code = CellCharacter(next.Cells()[i]);
        costs[i] = code == 0 || code == ' ' ? 0 : utf8 && (code < 0x20 || code >= 0x7F) ? 3 : 1;
    }
#endif
    return costs;
}

// About the bytes that turn shown's row `from` into next's row `row`: each
// changed cell, and a move to each run of them. The search weighs every row
// at every shift, so it counts sixteen cells at a time where it can.
int RowCost(const ScreenGrid& shown, int from, const ScreenGrid& next, int row,
            const CellCosts& cellCosts) {
    const Cell* was = shown.Cells().data() + Index(from, 1);
    const Cell* now = next.Cells().data() + Index(row, 1);
    const std::uint8_t* price = cellCosts.data() + Index(row, 1);
#if defined(__SSE2__)
    static_assert(kScreenColumns % 16 == 0);
    const auto load = [](const void* at) {
        return _mm_loadu_si128(static_cast<const __m128i*>(at));
    };
    const __m128i all = _mm_set1_epi8(-1), move = _mm_set1_epi8(kMoveCost);
    __m128i changedBefore = _mm_setzero_si128(), sums = _mm_setzero_si128();
    for (int c = 0; c < kScreenColumns; c += 16) {
        // A byte a cell: all ones where it changes.
        const __m128i equal =
            _mm_packs_epi16(_mm_cmpeq_epi16(load(was + c), load(now + c)),
                            _mm_cmpeq_epi16(load(was + c + 8), load(now + c + 8)));
        const __m128i changed = _mm_xor_si128(equal, all);
        const __m128i left =
            _mm_or_si128(_mm_slli_si128(changed, 1), _mm_srli_si128(changedBefore, 15));
        const __m128i startsRun = _mm_andnot_si128(left, changed);
        // At most 3 + 6 a byte, summed eight bytes at a time.
        const __m128i cost =
            _mm_add_epi8(_mm_and_si128(changed, load(price + c)), _mm_and_si128(startsRun, move));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(cost, _mm_setzero_si128()));
        changedBefore = changed;
    }
    return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
#else
    int cost = 0;
    bool changedBefore = false;
    for (int c = 0; c < kScreenColumns; ++c) {
        const bool changed = was[c] != now[c];
        if (changed) cost += price[c] + (changedBefore ? 0 : kMoveCost);
        changedBefore = changed;
    }
    return cost;
#endif
}

// Whether a cell of cost `price` is a blank on the background of `fill`, a
// blank, as most terminals erase (the attribute's foreground and blink do not
// show on it).
bool BlankOn(Cell cell, std::uint8_t price, Cell fill) {
    return price == 0 && (CellAttribute(cell) & 0x70) == (CellAttribute(fill) & 0x70);
}

// About the bytes that turn a row of blanks into next's row where the row
// starts with no blank (a frame's side): the writer erases the rows scrolled
// in in a blank they show, taken here as the row's first (without one, every
// cell is written); each other cell, a move to the first, and across each gap
// of blanks left a move or the gap written again.
int CostFromFramedBlankRow(const Cell* cells, const std::uint8_t* price) {
    const Cell* fill = nullptr;
    for (int c = 0; c < kScreenColumns && !fill; ++c)
        if (price[c] == 0) fill = cells + c;
    int cost = 0, gap = -1;  // -1: before the first changed cell
    for (int c = 0; c < kScreenColumns; ++c) {
        if (fill && BlankOn(cells[c], price[c], *fill)) {
            if (gap >= 0) ++gap;
            continue;
        }
        cost += std::max<int>(price[c], 1) + (gap < 0 ? kMoveCost : std::min(gap, kMoveCost));
        gap = 0;
    }
    return cost;
}

// About the bytes that turn a row of blanks like next's first cell into next's row.
int CostFromBlankRow(const ScreenGrid& next, int row, const CellCosts& cellCosts) {
    const Cell* cells = next.Cells().data() + Index(row, 1);
    const std::uint8_t* price = cellCosts.data() + Index(row, 1);
    if (CellCharacter(cells[0]) != ' ') return CostFromFramedBlankRow(cells, price);
    int cost = kMoveCost;
    for (int c = 0; c < kScreenColumns; ++c)
        if (cells[c] != cells[0]) cost += price[c] + 1;
    return cost;
}

// What each row of next costs where it stands and from a blank row: the same
// for every shift, so worked out once; and their sums over rows 1 to r.
struct RowCosts {
    std::array<int, kScreenRows + 1> inPlace{}, fromBlank{};               // by 1-based row
    std::array<int, kScreenRows + 1> inPlaceUpTo{}, scrolledInLossUpTo{};  // [0]: none
};

RowCosts CostsOfRows(const ScreenGrid& shown, const ScreenGrid& next, const CellCosts& cellCosts) {
    RowCosts costs;
    for (int row = 1; row <= kScreenRows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        costs.inPlace[r] = RowCost(shown, row, next, row, cellCosts);
        costs.fromBlank[r] = CostFromBlankRow(next, row, cellCosts);
        costs.inPlaceUpTo[r] = costs.inPlaceUpTo[r - 1] + costs.inPlace[r];
        costs.scrolledInLossUpTo[r] =
            costs.scrolledInLossUpTo[r - 1] + costs.fromBlank[r] - costs.inPlace[r];
    }
    return costs;
}

// The sum of `upTo`'s rows from..to.
int RowsSum(const std::array<int, kScreenRows + 1>& upTo, int from, int to) {
    return upTo[static_cast<std::size_t>(to)] - upTo[static_cast<std::size_t>(from - 1)];
}

// The most a shift of `by` can save: no row costs less than nothing shifted, so
// no block saves more than its rows cost in place, less the scroll's overhead
// and what its rows scrolled in cost more than in place.
int SavingBound(const RowCosts& costs, int by) {
    int bound = std::numeric_limits<int>::min();
    if (by > 0) {
        // Blocks from the top row on save most; the rows scrolled in follow the block's last.
        for (int last = 1; last <= kScreenRows - by; ++last)
            bound = std::max(bound, RowsSum(costs.inPlaceUpTo, 1, last) - kScrollOverhead -
                                        RowsSum(costs.scrolledInLossUpTo, last + 1, last + by));
    } else {
        // Blocks to the bottom row save most; the rows scrolled in come before the block's first.
        for (int first = 1 - by; first <= kScreenRows; ++first)
            bound =
                std::max(bound, RowsSum(costs.inPlaceUpTo, first, kScreenRows) - kScrollOverhead -
                                    RowsSum(costs.scrolledInLossUpTo, first + by, first - 1));
    }
    return bound;
}

struct Candidate {
    Scroll scroll;
    int saving = 0;
};

// Whether a shift's saving wins over the best so far: on a tie the lower `by`
// wins, whatever order the shifts are weighed in.
bool Beats(int saving, int by, const Candidate& best) {
    return saving > best.saving || (saving == best.saving && by < best.scroll.by);
}

// The best block of rows for a shift of `by` (next row r shows shown row r + by).
Candidate BestBlock(const ScreenGrid& shown, const ScreenGrid& next, int by,
                    const CellCosts& cellCosts, const RowCosts& costs) {
    const int first = by > 0 ? 1 : 1 - by;
    const int last = by > 0 ? kScreenRows - by : kScreenRows;
    Candidate best;
    int sum = 0, start = first;
    for (int row = first; row <= last; ++row) {
        const int gain = costs.inPlace[static_cast<std::size_t>(row)] -
                         RowCost(shown, row + by, next, row, cellCosts);
        if (sum <= 0) {
            sum = 0;
            start = row;
        }
        sum += gain;
        if (sum <= best.saving) continue;
        // The rows scrolled in: below the block when moving up, above it when moving down.
        const int inFirst = by > 0 ? row + 1 : start + by;
        const int inLast = by > 0 ? row + by : start - 1;
        const int loss = kScrollOverhead + RowsSum(costs.scrolledInLossUpTo, inFirst, inLast);
        if (sum - loss > best.saving) {
            best.saving = sum - loss;
            best.scroll = Scroll{by > 0 ? start : start + by, by > 0 ? row + by : row, by, inFirst};
        }
    }
    return best;
}

}  // namespace

std::optional<Scroll> FindScroll(const ScreenGrid& shown, const ScreenGrid& next,
                                 const TerminalCapabilities& caps, const WriterSetup& setup) {
    const bool up = !caps.ind.empty() || !caps.indn.empty();
    const bool down = !caps.ri.empty() || !caps.rin.empty();
    const CellCosts cellCosts = CostsOfCells(next, setup.utf8);
    const RowCosts costs = CostsOfRows(shown, next, cellCosts);
    // A scroll saves at most what the rows cost in place, less its overhead:
    // an update as small as a typed letter's is not worth the search.
    int inPlace = 0;
    for (const int cost : costs.inPlace) inPlace += cost;
    if (inPlace <= kScrollOverhead) return std::nullopt;
    // The short shifts first, as rows most often move by a line or a few: the
    // saving of the best so far rules out the longer shifts that cannot reach it.
    Candidate best;
    for (int distance = 1; distance < kScreenRows; ++distance) {
        for (const int by : {distance, -distance}) {
            if ((by > 0 && !up) || (by < 0 && !down) || !Beats(SavingBound(costs, by), by, best))
                continue;
            const Candidate candidate = BestBlock(shown, next, by, cellCosts, costs);
            if (candidate.saving > 0 && Beats(candidate.saving, by, best)) best = candidate;
        }
    }
    // Scrolling the whole terminal would push its top row into the scrollback.
    if (best.saving <= 0 || (best.scroll.top == 1 && best.scroll.bottom >= setup.rows))
        return std::nullopt;
    return best.scroll;
}

std::string ScrollBytes(const Scroll& scroll, const TerminalCapabilities& caps,
                        const WriterSetup& setup) {
    const int count = scroll.by > 0 ? scroll.by : -scroll.by;
    std::string bytes = Parameterized(caps.csr, scroll.top - 1, scroll.bottom - 1);
    if (scroll.by > 0) {
        bytes += Parameterized(caps.cup, scroll.bottom - 1, 0);
        bytes += StepsOrJump(caps.ind, caps.indn, count);
    } else {
        bytes += Parameterized(caps.cup, scroll.top - 1, 0);
        bytes += StepsOrJump(caps.ri, caps.rin, count);
    }
    bytes += Parameterized(caps.csr, 0, setup.rows - 1);
    return bytes;
}

void ShiftRows(const Scroll& scroll, KnownCells& shown, int fill) {
    auto copyRow = [&](int to, int from) {
        for (int column = 1; column <= kScreenColumns; ++column)
            shown[static_cast<std::size_t>(Index(to, column))] =
                shown[static_cast<std::size_t>(Index(from, column))];
    };
    auto fillRow = [&](int row) {
        for (int column = 1; column <= kScreenColumns; ++column)
            shown[static_cast<std::size_t>(Index(row, column))] = fill;
    };
    if (scroll.by > 0) {
        for (int row = scroll.top; row <= scroll.bottom - scroll.by; ++row)
            copyRow(row, row + scroll.by);
        for (int row = scroll.bottom - scroll.by + 1; row <= scroll.bottom; ++row) fillRow(row);
    } else {
        const int count = -scroll.by;
        for (int row = scroll.bottom; row >= scroll.top + count; --row) copyRow(row, row - count);
        for (int row = scroll.top; row < scroll.top + count; ++row) fillRow(row);
    }
}

}  // namespace quol
