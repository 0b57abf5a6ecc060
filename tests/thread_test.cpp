// Sorts and displays running at once on different arrays with different streams share nothing:
// each gets exactly the text that it gets alone. Run under ThreadSanitizer by the tsan preset.

#include <gtest/gtest.h>
#include <tris/tris.h>
#include <tris/utils.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "bounded_capture.h"
#include "display_text.h"
#include "inputs.h"
#include "merge_model.h"

namespace {

// What one thread does and what it sees.
struct ThreadWork {
  std::vector<std::int64_t> values;
  std::string trace;
  std::string display;
};

TEST(Threads, SortsOfDifferentArraysWithDifferentStreamsEachGetTheSingleThreadText) {
  constexpr std::size_t kThreads = 8;
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<ThreadWork> work(kThreads);
    for (std::size_t t = 0; t < kThreads; ++t) {
      // Lengths from a few elements to past one 64 KiB block of trace.
      work[t].values = makeInput(Shape::Random, 5 + 450 * t, 100 + t);
    }
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (ThreadWork& mine : work) {
      threads.emplace_back([&mine] {
        CaptureStream trace;
        CaptureStream display;
        triFusion(mine.values.data(), mine.values.size(), trace);
        affichertab(mine.values.data(), static_cast<std::int32_t>(mine.values.size()), display);
        mine.trace = trace.str();
        mine.display = display.str();
      });
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
    for (std::size_t t = 0; t < kThreads; ++t) {
      const std::vector<std::int64_t> expected = sortedCopy(makeInput(Shape::Random, 5 + 450 * t, 100 + t));
      EXPECT_EQ(work[t].values, expected) << "thread " << t;
      EXPECT_EQ(work[t].trace, expectedSortTrace(expected.size())) << "thread " << t;
      EXPECT_EQ(work[t].display, expectedDisplay(expected)) << "thread " << t;
    }
  }
}

}  // namespace
