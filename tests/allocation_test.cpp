// Heap requests of the sorts, seen through replaced global allocation functions. This file
// builds an executable of its own, since the replacement holds for the whole program.

#include <gtest/gtest.h>
#include <tris/tris.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <ios>
#include <new>
#include <numeric>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "inputs.h"
#include "limited_buffer.h"
#include "merge_model.h"
#include "stdout_capture.h"

namespace {

struct HeapEvent {
  enum class Kind { Request, Release } kind;
  bool arrayForm;
  std::size_t bytes;  // for a request
  const void* block;
  std::uint64_t contents;  // for a release: a digest of what the block held, see digestOf
};

// A digest of elements, FNV-1a over their bytes: equal for equal contents, and unequal, but for
// a chance of 2^-64, for any others.
std::uint64_t digestOf(const std::int64_t* elements, std::size_t count) {
  std::uint64_t digest = 0xcbf29ce484222325;
  for (std::size_t i = 0; i < count; ++i) {
    auto bits = static_cast<std::uint64_t>(elements[i]);
    for (int byte = 0; byte < 8; ++byte, bits >>= 8) {
      digest = (digest ^ (bits & 0xff)) * 0x100000001b3;
    }
  }
  return digest;
}

// What the allocation functions saw while a HeapWatch was alive. Fixed storage: recording must
// not itself allocate.
struct HeapLog {
  bool watching = false;
  std::size_t refuseRequest = 0;  // 1-based number of the request to refuse; 0 refuses none
  std::size_t requests = 0;
  std::size_t live = 0;
  std::size_t mostLive = 0;
  std::size_t eventCount = 0;
  std::array<HeapEvent, 16384> events{};
};

HeapLog heapLog;

void record(const HeapEvent& event) {
  if (heapLog.eventCount < heapLog.events.size()) {
    heapLog.events[heapLog.eventCount] = event;
  }
  ++heapLog.eventCount;
}

void* request(std::size_t bytes, bool arrayForm) {
  if (heapLog.watching) {
    ++heapLog.requests;
    if (heapLog.requests == heapLog.refuseRequest) {
      throw std::bad_alloc();
    }
  }
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  if (heapLog.watching) {
    record({HeapEvent::Kind::Request, arrayForm, bytes, block, 0});
    heapLog.mostLive = std::max(heapLog.mostLive, ++heapLog.live);
  }
  return block;
}

// Returns the size of a block requested under the watch, found among the latest requests; 0 if none.
std::size_t requestedBytes(const void* block) {
  const std::size_t recorded = std::min(heapLog.eventCount, heapLog.events.size());
  for (std::size_t i = recorded; i-- > 0 && recorded - i <= 8;) {
    const HeapEvent& event = heapLog.events[i];
    if (event.kind == HeapEvent::Kind::Request && event.block == block) {
      return event.bytes;
    }
  }
  return 0;
}

void release(void* block, bool arrayForm) noexcept {
  if (block == nullptr) {
    return;
  }
  if (heapLog.watching) {
    const std::size_t elements = requestedBytes(block) / sizeof(std::int64_t);
    record({HeapEvent::Kind::Release, arrayForm, 0, block,
            digestOf(static_cast<std::int64_t*>(block), elements)});
    --heapLog.live;
  }
  std::free(block);
}

// Records the heap traffic of its scope and, if asked, refuses one request in it.
class HeapWatch {
 public:
  explicit HeapWatch(std::size_t refuseRequest = 0) {
    heapLog = HeapLog{};
    heapLog.refuseRequest = refuseRequest;
    heapLog.watching = true;
  }
  ~HeapWatch() { heapLog.watching = false; }
  HeapWatch(const HeapWatch&) = delete;
  HeapWatch& operator=(const HeapWatch&) = delete;

  // Stops recording and returns what was recorded.
  std::vector<HeapEvent> finish() {
    heapLog.watching = false;
    EXPECT_LE(heapLog.eventCount, heapLog.events.size()) << "more heap traffic than the log holds";
    return {heapLog.events.begin(), heapLog.events.begin() + static_cast<std::ptrdiff_t>(heapLog.eventCount)};
  }
};

}  // namespace

void* operator new(std::size_t bytes) { return request(bytes, false); }
void* operator new[](std::size_t bytes) { return request(bytes, true); }
void operator delete(void* block) noexcept { release(block, false); }
void operator delete[](void* block) noexcept { release(block, true); }
void operator delete(void* block, std::size_t) noexcept { release(block, false); }
void operator delete[](void* block, std::size_t) noexcept { release(block, true); }

namespace {

std::vector<std::int64_t> randomValues(std::size_t n) { return makeInput(Shape::Random, n, n); }

// Checks that each merge requests the left block, then the right one, of its runs' lengths, and
// releases both, the left first, before the next merge begins. Each block then holds the copy of
// its run, which is that part of the input sorted.
void expectEachMergeTakesTwoBlocksOfItsRuns(Shape shape, std::size_t n) {
  SCOPED_TRACE(std::string(shapeName(shape)) + ", n = " + std::to_string(n));
  const std::vector<std::int64_t> input = makeInput(shape, n, n);
  std::vector<std::int64_t> values = input;
  std::vector<HeapEvent> events;
  std::size_t mostLive = 0;
  {
    StdoutCapture capture;
    HeapWatch watch;
    triFusion(values.data(), n);
    events = watch.finish();
    mostLive = heapLog.mostLive;
  }
  const std::vector<MergeRuns> merges = expectedMerges(n);
  ASSERT_EQ(events.size(), 4 * merges.size());
  for (std::size_t m = 0; m < merges.size(); ++m) {
    SCOPED_TRACE("merge " + std::to_string(m));
    const HeapEvent* step = &events[4 * m];
    const auto begin = input.begin() + static_cast<std::ptrdiff_t>(merges[m].first);
    const auto middle = begin + static_cast<std::ptrdiff_t>(merges[m].left);
    const std::vector<std::int64_t> runs[] = {
        sortedCopy({begin, middle}),
        sortedCopy({middle, middle + static_cast<std::ptrdiff_t>(merges[m].right)})};
    for (std::size_t side = 0; side < 2; ++side) {
      EXPECT_EQ(step[side].kind, HeapEvent::Kind::Request);
      EXPECT_TRUE(step[side].arrayForm);
      EXPECT_EQ(step[side].bytes, runs[side].size() * sizeof(std::int64_t));
      EXPECT_EQ(step[2 + side].kind, HeapEvent::Kind::Release);
      EXPECT_TRUE(step[2 + side].arrayForm);
      EXPECT_EQ(step[2 + side].block, step[side].block);
      EXPECT_EQ(step[2 + side].contents, digestOf(runs[side].data(), runs[side].size()));
    }
  }
  EXPECT_LE(mostLive, 2U);
  EXPECT_EQ(heapLog.live, 0U);
  EXPECT_EQ(values, sortedCopy(input));
}

// The lengths cover the short ranges and beyond, up to merges long enough for the vector
// kernel's parts. Input in order and in reverse order, whose merges copy their blocks back
// rather than merge them, keeps to the same.
TEST(MergeSortHeap, EachMergeTakesTwoBlocksOfItsRunsAndGivesThemBackWithTheRunsInThem) {
  std::vector<std::size_t> lengths(41);
  std::iota(lengths.begin(), lengths.end(), 0);
  lengths.insert(lengths.end(), {333, 1000, 3000});
  for (const Shape shape : {Shape::Random, Shape::Ascending, Shape::Descending}) {
    for (const std::size_t n : lengths) {
      expectEachMergeTakesTwoBlocksOfItsRuns(shape, n);
    }
  }
}

TEST(MergeSortHeap, TheMergeStepAsksForEmptyRunsToo) {
  std::vector<std::int64_t> values = {3, 1, 2};
  StdoutCapture capture;
  HeapWatch watch;
  fusion(values.data(), 0, 0, 3);
  const std::vector<HeapEvent> events = watch.finish();
  ASSERT_EQ(events.size(), 4U);
  EXPECT_EQ(events[0].bytes, 0U);
  EXPECT_EQ(events[1].bytes, 3 * sizeof(std::int64_t));
}

TEST(InsertionSortHeap, TakesNothingFromTheHeap) {
  std::vector<std::int64_t> values = randomValues(300);
  HeapWatch watch;
  triInsertion(values.data(), values.size());
  EXPECT_EQ(heapLog.requests, 0U);
}

// Returns the requests recorded, as element counts, in order.
std::vector<std::size_t> requestedElements(const std::vector<HeapEvent>& events) {
  std::vector<std::size_t> counts;
  for (const HeapEvent& event : events) {
    if (event.kind == HeapEvent::Kind::Request) {
      counts.push_back(event.bytes / sizeof(std::int64_t));
    }
  }
  return counts;
}

// Refusing each request of a sort in turn, for every length up to well past the short ranges
// that are sorted from compile-time trace text: the sort reports it, loses no element, leaks no
// block, has made the requests before the refused one and written the trace up to the failed
// merge and nothing of it, and works again after.
TEST(MergeSortHeap, ARefusedRequestThrowsAndLosesNothing) {
  for (std::size_t n = 2; n <= 40; ++n) {
    const std::vector<std::int64_t> input = randomValues(n);
    const std::vector<std::size_t> requests = expectedRequests(n);
    for (std::size_t refused = 1; refused <= requests.size(); ++refused) {
      SCOPED_TRACE("n = " + std::to_string(n) + ", request " + std::to_string(refused));
      std::vector<std::int64_t> values = input;
      StdoutCapture capture;
      std::vector<HeapEvent> events;
      {
        HeapWatch watch(refused);
        EXPECT_THROW(triFusion(values.data(), values.size()), std::bad_alloc);
        EXPECT_EQ(heapLog.live, 0U);
        events = watch.finish();
      }
      EXPECT_EQ(capture.finish(), traceBeforeMerge(expectedSortTrace(n), (refused + 1) / 2));
      EXPECT_EQ(requestedElements(events),
                std::vector<std::size_t>(requests.begin(),
                                         requests.begin() + static_cast<std::ptrdiff_t>(refused - 1)));
      EXPECT_EQ(sortedCopy(values), sortedCopy(input));

      StdoutCapture again;
      triFusion(values.data(), values.size());
      EXPECT_EQ(again.finish(), expectedSortTrace(n));
      ASSERT_EQ(values, sortedCopy(input));
    }
  }
}

// The same guarantee for a sub-range sorted directly: nothing outside it moves either.
TEST(MergeSortHeap, ARefusedRequestInASubRangeSortLosesNothing) {
  constexpr std::size_t kFirst = 3;
  constexpr std::size_t kSize = 24;
  const std::vector<std::int64_t> input = randomValues(kSize + 3);
  const std::string fullTrace = expectedRangeTrace(kFirst, kSize);
  for (std::size_t refused = 1; refused <= 2 * (kSize - kFirst - 1); ++refused) {
    SCOPED_TRACE("request " + std::to_string(refused));
    std::vector<std::int64_t> values = input;
    StdoutCapture capture;
    {
      HeapWatch watch(refused);
      EXPECT_THROW(sousTriFusion(values.data(), kFirst, kSize), std::bad_alloc);
      EXPECT_EQ(heapLog.live, 0U);
    }
    EXPECT_EQ(capture.finish(), traceBeforeMerge(fullTrace, (refused + 1) / 2));
    const auto first = values.begin() + kFirst;
    const auto size = values.begin() + kSize;
    EXPECT_TRUE(std::equal(values.begin(), first, input.begin()));
    EXPECT_TRUE(std::equal(size, values.end(), input.begin() + kSize));
    EXPECT_EQ(sortedCopy({first, size}), sortedCopy({input.begin() + kFirst, input.begin() + kSize}));
  }
}

// The merge step called directly: a refusal of either block offers nothing to the stream and
// moves nothing.
TEST(MergeSortHeap, ARefusedRequestInTheMergeStepLeavesTheArrayAsItWas) {
  const std::vector<std::int64_t> input = {9, 1, 4, 7, 2, 3, 8, 5};
  for (const std::size_t refused : {1UL, 2UL}) {
    SCOPED_TRACE("request " + std::to_string(refused));
    std::vector<std::int64_t> values = input;
    LimitedBuffer buffer(1 << 20, LimitedBuffer::WhenFull::Refuse);
    std::ostream trace(&buffer);
    StdoutCapture capture;
    {
      HeapWatch watch(refused);
      EXPECT_THROW(fusion(values.data(), 1, 4, 7), std::bad_alloc);
      EXPECT_EQ(heapLog.live, 0U);
    }
    EXPECT_EQ(capture.finish(), "");
    EXPECT_EQ(values, input);
    {
      HeapWatch watch(refused);
      EXPECT_THROW(fusion(values.data(), 1, 4, 7, trace), std::bad_alloc);
      EXPECT_EQ(heapLog.live, 0U);
    }
    EXPECT_EQ(buffer.offers(), 0U);
    EXPECT_TRUE(trace.good());
    EXPECT_EQ(values, input);
  }
}

// Bounds out of order are refused before any block is requested (the refusal's own message
// takes memory of the heap, through the single-object form).
TEST(MergeSortHeap, TheMergeStepRefusesBoundsOutOfOrderWithNothingRequested) {
  std::vector<std::int64_t> values = {9, 1, 4, 7, 2, 3};
  HeapWatch watch;
  EXPECT_THROW(fusion(values.data(), 0, 6, 4), std::invalid_argument);
  EXPECT_THROW(fusion(values.data(), 5, 3, 6), std::invalid_argument);
  const std::vector<HeapEvent> events = watch.finish();
  EXPECT_TRUE(
      std::none_of(events.begin(), events.end(), [](const HeapEvent& event) { return event.arrayForm; }));
}

// A stream that throws at its first hand-over, in the middle of a sort long enough to need
// several blocks of trace, stops the sort there: the array is not yet sorted and holds all of its
// elements, and the merge under way gives its blocks back as the exception passes.
TEST(MergeSortHeap, AThrowingStreamStopsTheSortWhereItStandsAndLeavesNoBlockBehind) {
  const std::vector<std::int64_t> input = randomValues(3000);
  std::vector<std::int64_t> values = input;
  LimitedBuffer buffer(0, LimitedBuffer::WhenFull::Refuse);
  std::ostream trace(&buffer);
  trace.exceptions(std::ios::badbit);
  {
    const HeapWatch watch;
    EXPECT_THROW(triFusion(values.data(), values.size(), trace), std::ios_base::failure);
    EXPECT_EQ(heapLog.live, 0U);
    EXPECT_GT(heapLog.requests, 0U);
  }
  EXPECT_EQ(trace.rdstate(), std::ios::badbit);
  EXPECT_FALSE(std::is_sorted(values.begin(), values.end()));
  EXPECT_EQ(sortedCopy(values), sortedCopy(input));
}

// The first failure is the one that reaches the caller: when the stream throws as it takes the
// trace written before a refused request, std::bad_alloc still propagates, and the stream's
// state records its own failure. Of 40 elements, requests 1 and 7 fall in short ranges, 38 in
// the merge of two ranges of 10, which hands over its trace by another path. Of 3000, requests
// 2471 and 2472 fall in a short range whose trace up to the refused merge fills the first block:
// the stream's throw then comes as that trace is handed over, after the refusal.
TEST(MergeSortHeap, ARefusedRequestReachesTheCallerEvenWhenTheStreamThrowsToo) {
  const std::pair<std::size_t, std::size_t> cases[] = {
      {40, 1}, {40, 7}, {40, 38}, {3000, 2471}, {3000, 2472}};
  for (const auto& [n, refused] : cases) {
    SCOPED_TRACE("n = " + std::to_string(n) + ", request " + std::to_string(refused));
    const std::vector<std::int64_t> input = randomValues(n);
    std::vector<std::int64_t> values = input;
    LimitedBuffer buffer(0, LimitedBuffer::WhenFull::Refuse);
    std::ostream trace(&buffer);
    trace.exceptions(std::ios::badbit);
    {
      const HeapWatch watch(refused);
      EXPECT_THROW(triFusion(values.data(), values.size(), trace), std::bad_alloc);
      EXPECT_EQ(heapLog.live, 0U);
    }
    EXPECT_EQ(trace.rdstate(), std::ios::badbit);
    EXPECT_EQ(buffer.offers(), 1U);
    EXPECT_EQ(sortedCopy(values), sortedCopy(input));
  }
}

}  // namespace
