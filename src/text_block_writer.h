#pragma once

// The block on the stack in which the trace and the display gather their text for the stream.

#include <algorithm>
#include <array>
#include <cstddef>
#include <ios>
#include <ostream>
#include <string_view>

namespace tris::detail {

// The size of the stack block in which text is gathered. The block goes to the stream when it
// fills, so that the stream is called once per block rather than once per line. It is most of
// the stack that a call of the merge sort needs, which the header promises.
inline constexpr std::size_t kBlockSize = std::size_t{64} << 10;

// Gathers text in a block on the stack and hands it to a stream a block at a time. The merge
// sort's trace fills each block to its last byte and may cut a line where the block ends. The
// display writes whole lines: it hands a block over before a line that might not fit.
class BlockWriter {
 public:
  explicit BlockWriter(std::ostream& out) : out_(out) {}
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Appends text, which may be longer than the block, and hands the block over each time it
  // fills. The common case comes first and alone: a trace line's length is known where it is
  // written, so its copy compiles to a few moves rather than a call.
  void write(std::string_view text) {
    if (text.size() <= room()) {
      end_ = std::copy(text.begin(), text.end(), end_);
      return;
    }
    writeAcrossBlocks(text);
  }

  // Returns where the caller may write the next `bytes` bytes (at most kBlockSize) in place. The
  // block is handed over first when it has less room than that. commit() then says where the
  // writing ended.
  [[nodiscard]] char* roomFor(std::size_t bytes) {
    if (room() < bytes) {
      flush();
    }
    return end_;
  }

  // The text written at roomFor() ends at `end`.
  void commit(char* end) { end_ = end; }

  // Hands over what the block holds. What the stream throws goes on to the caller.
  void flush() {
    if (end_ != block_.data()) {
      const auto count = static_cast<std::streamsize>(end_ - block_.data());
      end_ = block_.data();
      out_.write(block_.data(), count);
    }
  }

  // Appends text and hands everything over while another failure is on its way to the caller.
  // The caller hears of that failure, so an exception that the stream throws now is dropped; the
  // stream's state still records it.
  void flushAfterFailure(std::string_view text = {}) noexcept {
    try {
      write(text);
      flush();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the stream's state records the failure
    }
  }

 private:
  [[nodiscard]] std::size_t room() const {
    return static_cast<std::size_t>(block_.data() + block_.size() - end_);
  }

  // Fills the block, hands it over, and goes on with the rest of the text.
  void writeAcrossBlocks(std::string_view text) {
    while (text.size() > room()) {
      const std::size_t fits = room();
      end_ = std::copy_n(text.begin(), fits, end_);
      text.remove_prefix(fits);
      flush();
    }
    end_ = std::copy(text.begin(), text.end(), end_);
  }

  std::ostream& out_;
  std::array<char, kBlockSize> block_;  // only the characters before end_ are ever read
  char* end_ = block_.data();
};

}  // namespace tris::detail
