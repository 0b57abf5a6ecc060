// Heap requests of the sorts, seen through replaced global allocation functions. This file
// builds an executable of its own, since the replacement holds for the whole program.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "merge_model.h"
#include "sort_cases.h"
#include "stdout_capture.h"
#include "tris.h"

namespace {

struct HeapEvent {
  enum class Kind { Request, Release } kind;
  bool arrayForm;
  std::size_t bytes;  // for a request
  const void* block;
};

// What the allocation functions saw while a HeapWatch was alive. Fixed storage: recording must
// not itself allocate.
struct HeapLog {
  bool watching = false;
  std::size_t refuseRequest = 0;  // 1-based number of the request to refuse; 0 refuses none
  std::size_t requests = 0;
  std::size_t live = 0;
  std::size_t mostLive = 0;
  std::size_t eventCount = 0;
  std::array<HeapEvent, 512> events{};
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
    record({HeapEvent::Kind::Request, arrayForm, bytes, block});
    heapLog.mostLive = std::max(heapLog.mostLive, ++heapLog.live);
  }
  return block;
}

void release(void* block, bool arrayForm) noexcept {
  if (block == nullptr) {
    return;
  }
  if (heapLog.watching) {
    record({HeapEvent::Kind::Release, arrayForm, 0, block});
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

std::vector<std::int64_t> shuffledValues(std::size_t n) {
  std::vector<std::int64_t> values(n);
  for (std::size_t i = 0; i < n; ++i) {
    values[i] = static_cast<std::int64_t>((i * 7 + 3) % n) - 2;
  }
  return values;
}

// Each merge: the left block, then the right one, of the runs' lengths; both released,
// left first, before the next merge begins.
TEST(MergeSortHeap, EachMergeTakesTwoBlocksOfItsRunsAndReturnsThem) {
  for (const std::size_t n : {0UL, 1UL, 2UL, 5UL, 16UL, 37UL}) {
    std::vector<std::int64_t> values = shuffledValues(n);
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
    ASSERT_EQ(events.size(), 4 * merges.size()) << "n = " << n;
    for (std::size_t m = 0; m < merges.size(); ++m) {
      const HeapEvent* step = &events[4 * m];
      const std::size_t expectedBytes[] = {merges[m].left * sizeof(std::int64_t),
                                           merges[m].right * sizeof(std::int64_t)};
      for (std::size_t side = 0; side < 2; ++side) {
        EXPECT_EQ(step[side].kind, HeapEvent::Kind::Request) << "merge " << m;
        EXPECT_TRUE(step[side].arrayForm);
        EXPECT_EQ(step[side].bytes, expectedBytes[side]) << "n = " << n << ", merge " << m;
        EXPECT_EQ(step[2 + side].kind, HeapEvent::Kind::Release) << "merge " << m;
        EXPECT_TRUE(step[2 + side].arrayForm);
        EXPECT_EQ(step[2 + side].block, step[side].block) << "merge " << m;
      }
    }
    EXPECT_LE(mostLive, 2U);
    EXPECT_EQ(heapLog.live, 0U);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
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
  std::vector<std::int64_t> values = shuffledValues(300);
  HeapWatch watch;
  triInsertion(values.data(), values.size());
  EXPECT_EQ(heapLog.requests, 0U);
}

// The trace up to, not including, the given merge's "Malloc" line (merges count from 1).
std::string traceBeforeMerge(std::size_t n, std::size_t merge) {
  const std::string full = expectedSortTrace(n);
  std::size_t at = 0;
  for (std::size_t seen = 0; seen < merge; ++seen) {
    at = full.find("Malloc\n", seen == 0 ? 0 : at + 1);
  }
  return full.substr(0, at);
}

// Refusing each request of a sort in turn: the sort reports it, loses no element, leaks no
// block, has written the trace up to the failed merge and nothing of it, and works again after.
TEST(MergeSortHeap, ARefusedRequestThrowsAndLosesNothing) {
  constexpr std::size_t kElements = 9;
  const std::vector<std::int64_t> input = shuffledValues(kElements);
  const std::size_t requestsPerSort = 2 * (kElements - 1);
  for (std::size_t refused = 1; refused <= requestsPerSort; ++refused) {
    std::vector<std::int64_t> values = input;
    StdoutCapture capture;
    {
      HeapWatch watch(refused);
      EXPECT_THROW(triFusion(values.data(), values.size()), std::bad_alloc) << "request " << refused;
      EXPECT_EQ(heapLog.live, 0U) << "request " << refused;
    }
    EXPECT_EQ(capture.finish(), traceBeforeMerge(kElements, (refused + 1) / 2)) << "request " << refused;
    EXPECT_EQ(sortedCopy(values), sortedCopy(input)) << "request " << refused;

    StdoutCapture again;
    triFusion(values.data(), values.size());
    EXPECT_EQ(again.finish(), expectedSortTrace(kElements));
    EXPECT_EQ(values, sortedCopy(input));
  }
}

}  // namespace
