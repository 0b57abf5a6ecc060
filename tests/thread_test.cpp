// Sorts and displays running at once on different arrays with different streams share nothing:
// each gets exactly the text that it gets alone. Sorts that share std::cout write their traces in
// whole blocks. Run under ThreadSanitizer by the tsan preset.

#include <gtest/gtest.h>
#include <tris/tris.h>
#include <tris/utils.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bounded_capture.h"
#include "display_text.h"
#include "inputs.h"
#include "merge_model.h"
#include "stdout_capture.h"
#include "text_buffer.h"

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

// The size of the blocks in which a sort's trace reaches its stream, as the header promises it.
constexpr std::size_t kPromisedBlock = std::size_t{64} << 10;

// Passes what it is offered on to another stream buffer, and records each piece and the thread
// that offered it, up to the capture bound.
class RecordingBuffer : public TextBuffer {
 public:
  struct Piece {
    std::thread::id thread;
    std::string text;
  };

  explicit RecordingBuffer(std::streambuf* next) : next_(next) {}

  [[nodiscard]] std::vector<Piece> pieces() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return pieces_;
  }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (recorded_ + static_cast<std::size_t>(count) <= kCaptureBound) {
        pieces_.push_back({std::this_thread::get_id(), std::string(text, static_cast<std::size_t>(count))});
        recorded_ += static_cast<std::size_t>(count);
      }
    }
    return next_->sputn(text, count);
  }

  int sync() override { return next_->pubsync(); }

 private:
  std::streambuf* next_;
  mutable std::mutex mutex_;
  std::vector<Piece> pieces_;
  std::size_t recorded_ = 0;
};

// Puts a buffer in place of std::cout's own for its lifetime.
class CoutBufferSwap {
 public:
  explicit CoutBufferSwap(std::streambuf* buffer) : saved_(std::cout.rdbuf(buffer)) {}
  ~CoutBufferSwap() { std::cout.rdbuf(saved_); }
  CoutBufferSwap(const CoutBufferSwap&) = delete;
  CoutBufferSwap& operator=(const CoutBufferSwap&) = delete;

 private:
  std::streambuf* saved_;
};

// Returns whether `out` is the two traces cut into blocks of kPromisedBlock bytes, each trace's last
// block shorter, and the blocks of the two interleaved in some order.
bool splitsIntoWholeBlocks(std::string_view out, std::array<std::string_view, 2> rests) {
  if (out.empty()) {
    return rests[0].empty() && rests[1].empty();
  }
  for (std::size_t t = 0; t < rests.size(); ++t) {
    const std::size_t block = std::min(kPromisedBlock, rests[t].size());
    if (block != 0 && out.substr(0, block) == rests[t].substr(0, block)) {
      std::array<std::string_view, 2> next = rests;
      next[t].remove_prefix(block);
      if (splitsIntoWholeBlocks(out.substr(block), next)) {
        return true;
      }
    }
  }
  return false;
}

// Two sorts whose traces go to std::cout at once: each hands its trace over in whole blocks,
// and what reaches standard output is those blocks, interleaved whole.
TEST(Threads, SortsThatShareStdCoutWriteTheirTracesInWholeBlocks) {
  constexpr std::size_t kThreads = 2;
  constexpr std::size_t kElements = 3000;  // a trace of more than two blocks
  constexpr int kRounds = 3;
  const std::string expected = expectedSortTrace(kElements);
  for (int round = 0; round < kRounds; ++round) {
    std::array<std::vector<std::int64_t>, kThreads> values;
    for (std::size_t t = 0; t < kThreads; ++t) {
      values[t] = makeInput(Shape::Random, kElements, 200 + t);
    }
    std::array<std::thread::id, kThreads> ids;
    std::vector<RecordingBuffer::Piece> pieces;
    StdoutCapture capture;
    {
      RecordingBuffer recorder(std::cout.rdbuf());
      const CoutBufferSwap swap(&recorder);
      // The threads start their sorts together, once both exist.
      std::mutex gate;
      std::condition_variable opened;
      std::size_t waiting = 0;
      std::vector<std::thread> threads;
      for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
          ids[t] = std::this_thread::get_id();
          {
            std::unique_lock<std::mutex> lock(gate);
            ++waiting;
            opened.notify_all();
            opened.wait(lock, [&] { return waiting == kThreads; });
          }
          triFusion(values[t].data(), kElements);
        });
      }
      for (std::thread& thread : threads) {
        thread.join();
      }
      pieces = recorder.pieces();
    }
    const std::string out = capture.finish();
    for (std::size_t t = 0; t < kThreads; ++t) {
      EXPECT_EQ(values[t], sortedCopy(makeInput(Shape::Random, kElements, 200 + t))) << "thread " << t;
      std::string trace;
      for (const RecordingBuffer::Piece& piece : pieces) {
        if (piece.thread == ids[t]) {
          EXPECT_EQ(piece.text.size(), std::min(kPromisedBlock, expected.size() - trace.size()))
              << "thread " << t << ", the piece at byte " << trace.size();
          trace += piece.text;
        }
      }
      EXPECT_EQ(trace, expected) << "thread " << t;
    }
    EXPECT_EQ(out.size(), kThreads * expected.size());
    EXPECT_TRUE(splitsIntoWholeBlocks(out, {expected, expected})) << "round " << round;
  }
}

}  // namespace
