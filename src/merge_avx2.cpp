#include "merge_avx2.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(TRIS_NO_VECTOR_MERGE)
#define TRIS_VECTOR_MERGE_BUILT 1
#else
#define TRIS_VECTOR_MERGE_BUILT 0
#endif

#if TRIS_VECTOR_MERGE_BUILT
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#endif

#include "merge_scalar.h"
#include "unroll.h"

namespace tris::detail {

#if TRIS_VECTOR_MERGE_BUILT

namespace {

// Four elements in one 256-bit register, lane 0 first. Every function that touches one is
// compiled for AVX2 alone, so that the rest of the program runs on any x86-64 processor.
using Lanes = __m256i;

[[gnu::target("avx2")]] Lanes loadLanes(const std::int64_t* from) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

[[gnu::target("avx2")]] void storeLanes(std::int64_t* to, Lanes lanes) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), lanes);
}

// The element in one lane, 0 to 3.
[[gnu::target("avx2")]] std::int64_t laneOf(Lanes lanes, std::size_t lane) {
  const __m128i half = lane < 2 ? _mm256_castsi256_si128(lanes) : _mm256_extracti128_si256(lanes, 1);
  return lane % 2 == 0 ? _mm_cvtsi128_si64(half) : _mm_extract_epi64(half, 1);
}

// Writes lanes 0 to count - 1, fewer than four, to to[0, count): the last, partial store of a merge.
[[gnu::target("avx2")]] void storeFirstLanes(std::int64_t* to, Lanes lanes, std::size_t count) {
  for (std::size_t lane = 0; lane < count; ++lane) {
    to[lane] = laneOf(lanes, lane);
  }
}

// Lane 3 to lane 0, 2 to 1, 1 to 2, 0 to 3: ascending order becomes descending.
[[gnu::target("avx2")]] Lanes reversed(Lanes lanes) {
  return _mm256_permute4x64_epi64(lanes, _MM_SHUFFLE(0, 1, 2, 3));
}

// `mask` itself, from where the compiler cannot see where it came from: an empty asm statement
// that may change it. A blend on it is then compiled as written.
[[gnu::target("avx2")]] Lanes hiddenMask(Lanes mask) {
  __asm__("" : "+x"(mask));
  return mask;
}

// A comparison's mask, as a step's byte blend takes it. Clang turns a byte blend on the mask of a
// 64-bit comparison into a blend of double-precision lanes, and values then pass between the
// integer and the floating-point units on every level of a step; with the mask hidden it keeps
// the blend, which takes 5 to 16 per cent off its long merges on AMD's Zen 3. GCC keeps the
// blend as written, and would lose a little to the hidden mask.
[[gnu::target("avx2")]] Lanes blendMask(Lanes mask) {
#if defined(__clang__)
  return hiddenMask(mask);
#else
  return mask;
#endif
}

// A compare-exchange of each lane with its partner, the lane at the same place in `partners`.
// AVX2 has a 64-bit signed comparison but no 64-bit min or max, so each lane compares and then
// chooses: where its bit of `keepLarger` is clear it keeps the smaller of the two, where it is set
// the larger. Equal elements are interchangeable, so a tie may go either way.
[[gnu::target("avx2")]] Lanes exchange(Lanes lanes, Lanes partners, Lanes keepLarger) {
  const Lanes greater = _mm256_cmpgt_epi64(lanes, partners);  // all ones where lane > partner
  // Take the partner where it is smaller and the smaller is kept, or larger and the larger is.
  return _mm256_blendv_epi8(lanes, partners, blendMask(_mm256_xor_si256(greater, keepLarger)));
}

// Which lanes keep the larger element of their pair, in the two levels of sortBitonic.
struct SortDirection {
  Lanes halves;  // pairs 0-2 and 1-3
  Lanes pairs;   // pairs 0-1 and 2-3
};

[[gnu::target("avx2")]] SortDirection ascending() {
  return {_mm256_setr_epi64x(0, 0, -1, -1), _mm256_setr_epi64x(0, -1, 0, -1)};
}

[[gnu::target("avx2")]] SortDirection descending() {
  return {_mm256_setr_epi64x(-1, -1, 0, 0), _mm256_setr_epi64x(-1, 0, -1, 0)};
}

// Sorts four lanes that hold a bitonic sequence (one that rises then falls, or falls then rises)
// in the given direction, by the last two levels of a bitonic merge network of eight.
[[gnu::target("avx2")]] Lanes sortBitonic(Lanes lanes, const SortDirection& direction) {
  // Level 2, lane 0 meets lane 2 and lane 1 meets lane 3: the two 128-bit halves are swapped to
  // give each lane its partner (vperm2i128, which takes half the time of a vpermq on AMD's Zen 2).
  // The smaller two go to one half, the larger two to the other.
  lanes = exchange(lanes, _mm256_permute2x128_si256(lanes, lanes, 0x01), direction.halves);
  // Level 3, lane 0 meets lane 1 and lane 2 meets lane 3: the two elements of each 128-bit half
  // are swapped, which needs no move across the halves.
  return exchange(lanes, _mm256_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)), direction.pairs);
}

// Eight elements split into the smallest four and the largest four, each in a bitonic order.
struct HalvesOfEight {
  Lanes smallest;
  Lanes largest;
};

// Splits the eight elements of `descending`, four in descending order, and of `ascending`, four
// in ascending order. Together they form a bitonic sequence, so level 1 of a bitonic merge
// network, lane i of one meeting lane i of the other, puts the smaller of each pair among the
// smallest four and the larger among the largest four.
//
// Given two blends on one comparison's mask, GCC recomputes the mask from its sign bits first, one
// more instruction on the merge's chain of steps: the second blend takes the mask hidden, which
// GCC cannot share. That takes 3 to 6 per cent off GCC's long merges on AMD's Zen 3.
[[gnu::target("avx2")]] HalvesOfEight halvesOfEight(Lanes descending, Lanes ascending) {
  const Lanes greater = _mm256_cmpgt_epi64(descending, ascending);  // all ones where descending's is larger
  return {_mm256_blendv_epi8(descending, ascending, blendMask(greater)),
          _mm256_blendv_epi8(ascending, descending, hiddenMask(greater))};
}

// `first` if `takeFirst`, else `second`, chosen by arithmetic on the addresses: compilers turn
// the plain conditional into a branch, which mispredicts on every other step of a merge. Clang
// sees through the arithmetic and makes the branch all the same unless the mask's origin is
// hidden from it, which an empty asm statement that may change the mask does; it costs nothing.
const std::int64_t* chosen(bool takeFirst, const std::int64_t* first, const std::int64_t* second) {
  const auto a = reinterpret_cast<std::uintptr_t>(first);
  const auto b = reinterpret_cast<std::uintptr_t>(second);
  std::uintptr_t all = 0 - static_cast<std::uintptr_t>(takeFirst);  // all ones, or none
  __asm__("" : "+r"(all));
  // NOLINTNEXTLINE(performance-no-int-to-ptr): arithmetic is the point, so that no branch is made
  return reinterpret_cast<const std::int64_t*>(b ^ ((a ^ b) & all));
}

// Blocks of a vector merge's own for the last elements of its runs. A read takes four elements,
// so once fewer than four of a run are left unread they move to its pad, followed by copies of
// the largest value: every read then stays inside the run or the pad.
struct MergePads {
  std::array<std::int64_t, 8> left;  // a run read out to its end reads the pad's second half
  std::array<std::int64_t, 8> right;
};

// One merge of left[0, n1) and right[0, n2) into out[0, n1 + n2), four elements a step, for
// runs of at least four elements each. The register `largest_` holds the four elements taken
// from the runs and not yet written, in descending order. A step takes the next four elements of
// the run whose next element is smaller, and writes the smallest four of the eight in ascending
// order: each of those is at most every element left in either run, since the other run's next
// element is at least every element taken so far.
//
// While both runs hold four or more, steps need no tests (stepUnchecked). After that, step()
// moves a run's last elements to its pad, and a run with nothing left counts as an endless row
// of the largest value; the merge so goes on until the output is full. The elements written are
// the smallest of the runs and that row, which are the runs' own values: a copy of the largest
// value can only be written where the runs hold that same value.
class VectorMerge {
 public:
  // Takes the first four elements of each run and writes the smallest four of them.
  [[gnu::target("avx2")]] VectorMerge(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                                      std::size_t n2, std::int64_t* out)
      : left_(left + 4),
        leftEnd_(left + n1),
        right_(right + 4),
        rightEnd_(right + n2),
        out_(out + 4),
        outEnd_(out + n1 + n2),
        largest_(reversed(loadLanes(right))) {
    writeSmallest(loadLanes(left), out);
  }

  // How many steps can be taken before a run might hold fewer than four elements.
  [[nodiscard]] std::size_t uncheckedSteps() const {
    return static_cast<std::size_t>(std::min(leftEnd_ - left_, rightEnd_ - right_)) / 4;
  }

  // One step, within uncheckedSteps(), before any run is read from its pad.
  [[gnu::target("avx2")]] void stepUnchecked() {
    const bool takeLeft = *left_ < *right_;
    const Lanes next = loadLanes(chosen(takeLeft, left_, right_));
    left_ += 4 * static_cast<std::ptrdiff_t>(takeLeft);
    right_ += 4 * static_cast<std::ptrdiff_t>(!takeLeft);
    writeSmallest(next, out_);
    out_ += 4;
  }

  // How many steps are left that write four elements each.
  [[nodiscard]] std::size_t wholeSteps() const { return static_cast<std::size_t>(outEnd_ - out_) / 4; }

  [[nodiscard]] const std::int64_t* nextLeft() const { return left_; }
  [[nodiscard]] const std::int64_t* nextRight() const { return right_; }

  // Ends the merge earlier: what lies from the given ends on is merged by another, into the
  // output from outEnd on. Called before any step has read a run's pad.
  void endAt(const std::int64_t* leftEnd, const std::int64_t* rightEnd, std::int64_t* outEnd) {
    leftEnd_ = leftEnd;
    rightEnd_ = rightEnd;
    outEnd_ = outEnd;
  }

  // One step, within wholeSteps(), at any point of the merge.
  [[gnu::target("avx2")]] void step(MergePads& pads) {
    writeSmallest(nextFour(pads), out_);
    out_ += 4;
  }

  // Takes the steps left; the last writes the one to three elements that the output still lacks.
  [[gnu::target("avx2")]] void finish(MergePads& pads) {
    for (std::size_t steps = wholeSteps(); steps != 0; --steps) {
      step(pads);
    }
    if (out_ != outEnd_) {
      storeFirstLanes(out_, takeSmallest(nextFour(pads)), static_cast<std::size_t>(outEnd_ - out_));
      out_ = outEnd_;
    }
  }

 private:
  // Moves a run's unread elements to its pad when fewer than four are left. Taken once per run
  // at most, so the test is a branch that predicts well.
  static void padIfShort(const std::int64_t*& next, const std::int64_t*& end, bool& padded,
                         std::array<std::int64_t, 8>& pad) {
    if (!padded && end - next < 4) {
      const std::ptrdiff_t count = end - next;
      std::fill(std::copy(next, end, pad.begin()), pad.end(), std::numeric_limits<std::int64_t>::max());
      next = pad.data();
      end = pad.data() + count;
      padded = true;
    }
  }

  // Reads the next four elements of the run whose next element is smaller. When neither run has
  // any left, the right one's pad is read where it stands.
  [[gnu::target("avx2")]] Lanes nextFour(MergePads& pads) {
    padIfShort(left_, leftEnd_, leftPadded_, pads.left);
    padIfShort(right_, rightEnd_, rightPadded_, pads.right);
    const bool leftHas = left_ < leftEnd_;
    const bool rightHas = right_ < rightEnd_;
    const bool leftSmaller = *left_ < *right_;
    const bool takeLeft = leftHas && (!rightHas || leftSmaller);
    const Lanes next = loadLanes(chosen(takeLeft, left_, right_));
    left_ += 4 * static_cast<std::ptrdiff_t>(takeLeft);
    right_ += 4 * static_cast<std::ptrdiff_t>(!takeLeft && rightHas);
    return next;
  }

  // Merges `next`, ascending, with the held four: keeps the largest four and returns the
  // smallest four in ascending order.
  [[gnu::target("avx2")]] Lanes takeSmallest(Lanes next) {
    const HalvesOfEight halves = halvesOfEight(largest_, next);
    largest_ = sortBitonic(halves.largest, descending());
    return sortBitonic(halves.smallest, ascending());
  }

  // takeSmallest, writing the smallest four to `to`.
  [[gnu::target("avx2")]] void writeSmallest(Lanes next, std::int64_t* to) {
    storeLanes(to, takeSmallest(next));
  }

  const std::int64_t* left_;  // next unread element of each run, and the end of the unread ones
  const std::int64_t* leftEnd_;
  const std::int64_t* right_;
  const std::int64_t* rightEnd_;
  std::int64_t* out_;  // next place to write
  std::int64_t* outEnd_;
  Lanes largest_;
  bool leftPadded_ = false;
  bool rightPadded_ = false;
};

// The mirror image of VectorMerge: merges two runs from their ends, largest elements first, for
// runs of at least four elements each. The register `smallest_` holds the four elements taken
// and not yet written, in descending order. A step takes the four elements before the end of
// what is unread of the run whose last unread element is larger, and writes the largest four of
// the eight before what it wrote last: each of those is at least every element left.
class BackMerge {
 public:
  // Takes the last four elements of each run and writes the largest four of them.
  [[gnu::target("avx2")]] BackMerge(const std::int64_t* leftEnd, const std::int64_t* rightEnd,
                                    std::int64_t* outEnd)
      : left_(leftEnd - 4),
        right_(rightEnd - 4),
        out_(outEnd - 4),
        smallest_(reversed(loadLanes(rightEnd - 4))) {
    writeLargest(loadLanes(leftEnd - 4), out_);
  }

  // One step; the caller makes sure that four elements are unread before the run's end.
  [[gnu::target("avx2")]] void stepUnchecked() {
    const bool takeLeft = left_[-1] > right_[-1];
    const Lanes next = loadLanes(chosen(takeLeft, left_ - 4, right_ - 4));
    left_ -= 4 * static_cast<std::ptrdiff_t>(takeLeft);
    right_ -= 4 * static_cast<std::ptrdiff_t>(!takeLeft);
    out_ -= 4;
    writeLargest(next, out_);
  }

  // One past the last unread element of each run, and the first place written.
  [[nodiscard]] const std::int64_t* leftEnd() const { return left_; }
  [[nodiscard]] const std::int64_t* rightEnd() const { return right_; }
  [[nodiscard]] std::int64_t* written() const { return out_; }

 private:
  // Merges `next`, ascending, with the held four and writes the largest four to `to`.
  [[gnu::target("avx2")]] void writeLargest(Lanes next, std::int64_t* to) {
    const HalvesOfEight halves = halvesOfEight(smallest_, next);
    storeLanes(to, sortBitonic(halves.largest, ascending()));
    smallest_ = sortBitonic(halves.smallest, descending());
  }

  const std::int64_t* left_;
  const std::int64_t* right_;
  std::int64_t* out_;
  Lanes smallest_;
};

// A merge from both ends at once, for runs of at least eight elements each: a VectorMerge from
// the front and a BackMerge from the back, two independent chains of steps, while both can step
// without meeting. Then the back merge hands its four held elements back and the front merge
// finishes the middle: the four held are the smallest of what the back merge read, so they are
// the first elements of what it read of each run, and the front merge has them as unread.
class TwoEndedVectorMerge {
 public:
  [[gnu::target("avx2")]] TwoEndedVectorMerge(const std::int64_t* left, std::size_t n1,
                                              const std::int64_t* right, std::size_t n2, std::int64_t* out)
      : front_(left, n1, right, n2, out),
        back_(left + n1, right + n2, out + n1 + n2),
        leftEnd_(left + n1),
        rightEnd_(right + n2) {}

  // How many steps at both ends can be taken before the two could read the same elements.
  [[nodiscard]] std::size_t uncheckedSteps() const {
    return static_cast<std::size_t>(
               std::min(back_.leftEnd() - front_.nextLeft(), back_.rightEnd() - front_.nextRight())) /
           8;
  }

  [[gnu::target("avx2")]] void stepUnchecked() {
    front_.stepUnchecked();
    back_.stepUnchecked();
  }

  // Stops the back merge: its held four become unread elements of the front merge's runs, whose
  // output now ends where the back merge's begins.
  void handBack() {
    const auto leftRead = static_cast<std::size_t>(leftEnd_ - back_.leftEnd());
    const auto rightRead = static_cast<std::size_t>(rightEnd_ - back_.rightEnd());
    const std::size_t fromLeft = leftShareOfFirst(4, back_.leftEnd(), leftRead, back_.rightEnd(), rightRead);
    front_.endAt(back_.leftEnd() + fromLeft, back_.rightEnd() + (4 - fromLeft), back_.written());
  }

  VectorMerge& front() { return front_; }

 private:
  VectorMerge front_;
  BackMerge back_;
  const std::int64_t* leftEnd_;
  const std::int64_t* rightEnd_;
};

// A part of a merge: runs that merge into out independently of the other parts.
struct MergePart {
  const std::int64_t* left;
  std::size_t n1;
  const std::int64_t* right;
  std::size_t n2;
  std::int64_t* out;

  [[nodiscard]] bool fitsVectorMerge() const { return n1 >= 4 && n2 >= 4; }
  [[nodiscard]] bool fitsTwoEndedMerge() const { return n1 >= 8 && n2 >= 8; }
};

// Splits a merge into Parts parts of equal output, by the split search.
template <std::size_t Parts>
std::array<MergePart, Parts> splitIntoParts(const MergePart& whole) {
  const std::size_t n = whole.n1 + whole.n2;
  std::array<MergePart, Parts> parts{};
  std::size_t leftDone = 0;
  std::size_t outDone = 0;
  for (std::size_t part = 0; part < Parts; ++part) {
    const std::size_t outEnd = part + 1 == Parts ? n : n * (part + 1) / Parts;
    const std::size_t leftEnd =
        part + 1 == Parts ? whole.n1 : leftShareOfFirst(outEnd, whole.left, whole.n1, whole.right, whole.n2);
    const std::size_t rightDone = outDone - leftDone;
    parts[part] = {whole.left + leftDone, leftEnd - leftDone, whole.right + rightDone,
                   (outEnd - leftEnd) - rightDone, whole.out + outDone};
    leftDone = leftEnd;
    outDone = outEnd;
  }
  return parts;
}

// Takes steps without tests for as long as the merge can. The count of such steps shrinks as the
// merge goes, so it is asked again after each batch.
template <typename Merge>
[[gnu::target("avx2")]] void takeUncheckedSteps(Merge& merge) {
  for (std::size_t steps = merge.uncheckedSteps(); steps != 0; steps = merge.uncheckedSteps()) {
    for (std::size_t k = 0; k < steps; ++k) {
      merge.stepUnchecked();
    }
  }
}

// Merges one part from the front alone, or with scalar code when a run is too short for that.
[[gnu::target("avx2")]] void mergePartAlone(const MergePart& part) {
  if (part.fitsVectorMerge()) {
    MergePads pads;
    VectorMerge(part.left, part.n1, part.right, part.n2, part.out).finish(pads);
  } else {
    mergeScalar(part.left, part.n1, part.right, part.n2, part.out);
  }
}

// Merges the parts side by side, a step of each in turn: unchecked steps while every part can
// take one, then checked steps while every part has a whole step left; then each part finishes
// on its own, in a step or two.
template <std::size_t... P>
[[gnu::target("avx2")]] void mergeSideBySide(const std::array<MergePart, sizeof...(P)>& parts,
                                             std::index_sequence<P...> /*each part*/) {
  std::array<VectorMerge, sizeof...(P)> merges = {
      VectorMerge(parts[P].left, parts[P].n1, parts[P].right, parts[P].n2, parts[P].out)...};
  std::array<MergePads, sizeof...(P)> pads;  // written before they are read
  for (std::size_t steps = std::min({merges[P].uncheckedSteps()...}); steps != 0;
       steps = std::min({merges[P].uncheckedSteps()...})) {
    for (std::size_t k = 0; k < steps; ++k) {
      (merges[P].stepUnchecked(), ...);
    }
  }
  for (std::size_t steps = std::min({merges[P].wholeSteps()...}); steps != 0; --steps) {
    (merges[P].step(pads[P]), ...);
  }
  (merges[P].finish(pads[P]), ...);
}

// Merges one part from both ends at once (two chains of steps), then lets the front merge
// finish the middle; runs too short for that are merged from the front alone, or by scalar code.
[[gnu::target("avx2")]] void mergeFromBothEnds(const MergePart& part) {
  if (!part.fitsTwoEndedMerge()) {
    mergePartAlone(part);
    return;
  }
  TwoEndedVectorMerge merge(part.left, part.n1, part.right, part.n2, part.out);
  takeUncheckedSteps(merge);
  merge.handBack();
  takeUncheckedSteps(merge.front());
  MergePads pads;
  merge.front().finish(pads);
}

// The output is split into Parts parts, whose merges are independent chains: each step's network
// waits on the step before it, and several steps side by side keep the processor busy.
template <std::size_t Parts>
[[gnu::target("avx2")]] void mergeInParts(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                                          std::size_t n2, std::int64_t* out) {
  const std::array<MergePart, Parts> parts = splitIntoParts<Parts>({left, n1, right, n2, out});
  if (std::all_of(parts.begin(), parts.end(), [](const MergePart& part) { return part.fitsVectorMerge(); })) {
    mergeSideBySide(parts, std::make_index_sequence<Parts>());
    return;
  }
  for (const MergePart& part : parts) {
    mergePartAlone(part);
  }
}

// The lanes of four elements of a run from `from` on, those past the run's n elements holding
// the largest value. Lanes past the end are not read: a masked load does not touch them.
[[gnu::target("avx2")]] Lanes loadPadded(const std::int64_t* run, std::size_t n, std::size_t from) {
  const Lanes largest = _mm256_set1_epi64x(std::numeric_limits<std::int64_t>::max());
  if (from >= n) {
    return largest;
  }
  const Lanes inside = _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<std::int64_t>(n - from)),
                                          _mm256_setr_epi64x(0, 1, 2, 3));
  const Lanes values = _mm256_maskload_epi64(reinterpret_cast<const long long*>(run + from), inside);
  return _mm256_blendv_epi8(largest, values, inside);
}

// A compare-exchange of lane i of `low` with lane i of `high`, for every i: `low` keeps the
// smaller of each pair, `high` the larger. It is halvesOfEight's exchange with the masks left in
// sight: a network's exchanges do not wait on one another, and hidden masks there cost more in
// registers than they save (a 16+16 merge took 31 ns against 25 with them).
[[gnu::target("avx2")]] void exchangeRegisters(Lanes& low, Lanes& high) {
  const Lanes greater = _mm256_cmpgt_epi64(low, high);
  const Lanes smaller = _mm256_blendv_epi8(low, high, greater);
  high = _mm256_blendv_epi8(high, low, greater);
  low = smaller;
}

// A merge of two runs of at most 2 * Registers elements each, as one bitonic merge network over
// all of their elements in registers: the left run ascending, then the right run descending,
// each padded with the largest value to 2 * Registers elements, form a bitonic sequence. Its
// comparisons do not wait on one another as the steps of a merge do, which makes this the faster
// merge of short runs. The padding sorts last, so the first n1 + n2 elements are the merge.
template <std::size_t Registers>
struct NetworkMerge {
  static_assert(Registers >= 2 && (Registers & (Registers - 1)) == 0);
  static constexpr std::size_t kRunCapacity = 2 * Registers;

  [[gnu::target("avx2")]] static void merge(const std::int64_t* left, std::size_t n1,
                                            const std::int64_t* right, std::size_t n2, std::int64_t* out) {
    // A plain array: std::array<Lanes, ...> would drop the vector type's attributes.
    Lanes lanes[Registers];  // NOLINT(*-avoid-c-arrays)
    for (std::size_t r = 0; r < Registers / 2; ++r) {
      lanes[r] = loadPadded(left, n1, 4 * r);
      lanes[Registers - 1 - r] = reversed(loadPadded(right, n2, 4 * r));
    }
    // The levels of the network that compare lanes in different registers, then the last two,
    // inside each register.
    for (std::size_t distance = Registers / 2; distance != 0; distance /= 2) {
      for (std::size_t r = 0; r < Registers; ++r) {
        if ((r & distance) == 0) {
          exchangeRegisters(lanes[r], lanes[r + distance]);
        }
      }
    }
    for (Lanes& four : lanes) {
      four = sortBitonic(four, ascending());
    }
    storeFirst(n1 + n2, lanes, out);
  }

 private:
  // Writes the first n elements of the registers to out: whole registers, then the lanes of the
  // last one that are part of the output.
  [[gnu::target("avx2")]] static void storeFirst(std::size_t n,
                                                 const Lanes (&lanes)[Registers],  // NOLINT(*-avoid-c-arrays)
                                                 std::int64_t* out) {
    TRIS_UNROLL(16)
    for (std::size_t r = 0; r < Registers; ++r) {
      if (4 * r + 4 <= n) {
        storeLanes(out + 4 * r, lanes[r]);
      } else {
        storeFirstLanes(out + 4 * r, lanes[r], n - 4 * r);
        return;
      }
    }
  }
};

}  // namespace

bool vectorMergeBuilt() noexcept { return true; }

bool vectorMergeAvailable() noexcept { return __builtin_cpu_supports("avx2"); }

// Runs of up to 16 elements each, as the sort's shortest long merges have, and of up to 32 are
// merged by a network: on AMD's Zen 3 it takes 55 and 63 per cent of a merge from the front's
// time, while a network for runs of up to 64 (whose registers no longer fit) took more.
// Measured on AMD's Zen 2: a merge from the front alone serves the other merges below a hundred
// elements, where the set-up of a second chain costs more than it brings; one from both ends
// serves them up to a couple of thousand; above, three parts from the front, whose split searches then cost
// little. More chains than three cost more than they bring, as their pointers no longer fit in
// the registers.
[[gnu::target("avx2")]] void mergeVector(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                                         std::size_t n2, std::int64_t* out) {
  constexpr std::size_t kBothEndsFrom = 96;
  constexpr std::size_t kThreePartsFrom = 2048;
  if (n1 <= NetworkMerge<8>::kRunCapacity && n2 <= NetworkMerge<8>::kRunCapacity) {
    NetworkMerge<8>::merge(left, n1, right, n2, out);
  } else if (n1 <= NetworkMerge<16>::kRunCapacity && n2 <= NetworkMerge<16>::kRunCapacity) {
    NetworkMerge<16>::merge(left, n1, right, n2, out);
  } else if (n1 + n2 < kBothEndsFrom) {
    mergeInParts<1>(left, n1, right, n2, out);
  } else if (n1 + n2 < kThreePartsFrom) {
    mergeFromBothEnds({left, n1, right, n2, out});
  } else {
    mergeInParts<3>(left, n1, right, n2, out);
  }
}

#else

bool vectorMergeBuilt() noexcept { return false; }

bool vectorMergeAvailable() noexcept { return false; }

// Not built: never chosen, and the same merge as the scalar kernel if called.
void mergeVector(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                 std::int64_t* out) {
  mergeScalar(left, n1, right, n2, out);
}

#endif

}  // namespace tris::detail
