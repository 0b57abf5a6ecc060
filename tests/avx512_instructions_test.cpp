// The instructions that the AVX-512 lanes take under one name in both of their builds: the
// stand-ins of the build on SIMDe against masks and lanes written out by hand and a lane-by-lane
// model of the shuffle on every machine, and against the processor's own instructions where it runs them; and
// the stand-ins' masked loads and stores against pages that cannot be touched, which they must not touch
// outside their mask.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "cpu_features.h"
#include "emulated_avx512.h"
#include "guard_pages.h"
#include "guarded_array.h"

namespace {

using Fence = FencedRun::Fence;

constexpr std::size_t kLanes = 8;
constexpr std::int64_t kOld = -42;     // what a store's output holds before it
constexpr unsigned kEveryMask = 256;   // a bit per lane
constexpr unsigned kEveryOrder = 256;  // four 2-bit picks

bool inMask(unsigned mask, std::size_t lane) { return ((mask >> lane) & 1U) != 0; }

// The sixteen 32-bit elements of the lanes, each lane's low half first.
std::array<std::uint32_t, 2 * kLanes> elementsOf(const Lanes8& lanes) {
  std::array<std::uint32_t, 2 * kLanes> elements{};
  for (std::size_t index = 0; index < elements.size(); ++index) {
    const auto lane = static_cast<std::uint64_t>(lanes[index / 2]);
    elements[index] = static_cast<std::uint32_t>(index % 2 == 0 ? lane : lane >> 32);
  }
  return elements;
}

// The model of the shuffle, from its definition: element j of each block of four 32-bit elements
// takes the block's element picked by bits 2j and 2j + 1 of the order.
Lanes8 modelShuffle(const Lanes8& values, unsigned order) {
  const auto source = elementsOf(values);
  std::array<std::uint32_t, 2 * kLanes> result{};
  for (std::size_t index = 0; index < result.size(); ++index) {
    const std::size_t block = index / 4;
    const std::size_t pick = (order >> (2 * (index % 4))) & 3U;
    result[index] = source[4 * block + pick];
  }
  Lanes8 lanes{};
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    lanes[lane] = static_cast<std::int64_t>(std::uint64_t{result[2 * lane]} |
                                            std::uint64_t{result[2 * lane + 1]} << 32);
  }
  return lanes;
}

Lanes8 randomLanes(std::mt19937_64& random) {
  Lanes8 lanes{};
  for (std::int64_t& lane : lanes) {
    lane = static_cast<std::int64_t>(random());
  }
  return lanes;
}

// What a masked store writes over eight elements of kOld, with guards on both sides.
std::vector<std::int64_t> storedBy(const Avx512Instructions& instructions, unsigned mask,
                                   const Lanes8& values, bool& guardsIntact) {
  GuardedArray out(std::vector<std::int64_t>(kLanes, kOld));
  instructions.maskStoreu(out.data(), static_cast<std::uint8_t>(mask), values);
  guardsIntact = out.guardsIntact();
  return out.values();
}

// A mask and what the masked load and store give with it, written out by hand: the load of
// kValues over kFallback, and the store of kValues over eight elements of kOld.
struct MaskCase {
  unsigned mask;
  Lanes8 loaded;
  std::vector<std::int64_t> stored;
};

const Lanes8 kFallback = {-1, -2, -3, -4, -5, -6, -7, -8};
const Lanes8 kValues = {10, 20, 30, 40, 50, 60, 70, 80};

const MaskCase kMaskCases[] = {
    {0x00, {-1, -2, -3, -4, -5, -6, -7, -8}, {kOld, kOld, kOld, kOld, kOld, kOld, kOld, kOld}},
    {0xff, {10, 20, 30, 40, 50, 60, 70, 80}, {10, 20, 30, 40, 50, 60, 70, 80}},
    {0x01, {10, -2, -3, -4, -5, -6, -7, -8}, {10, kOld, kOld, kOld, kOld, kOld, kOld, kOld}},
    {0x80, {-1, -2, -3, -4, -5, -6, -7, 80}, {kOld, kOld, kOld, kOld, kOld, kOld, kOld, 80}},
    {0xa5, {10, -2, 30, -4, -5, 60, -7, 80}, {10, kOld, 30, kOld, kOld, 60, kOld, 80}},
    {0x5a, {-1, 20, -3, 40, 50, -6, 70, -8}, {kOld, 20, kOld, 40, 50, kOld, 70, kOld}},
    {0x0f, {10, 20, 30, 40, -5, -6, -7, -8}, {10, 20, 30, 40, kOld, kOld, kOld, kOld}},
};

TEST(Avx512StandIns, MatchALaneByLaneModelOfEachInstruction) {
  const Avx512Instructions emulated = emulatedAvx512Instructions();
  for (const MaskCase& maskCase : kMaskCases) {
    EXPECT_EQ(emulated.maskLoadu(kFallback, static_cast<std::uint8_t>(maskCase.mask), kValues.data()),
              maskCase.loaded)
        << "masked load, mask " << maskCase.mask;
    bool guardsIntact = false;
    EXPECT_EQ(storedBy(emulated, maskCase.mask, kValues, guardsIntact), maskCase.stored)
        << "masked store, mask " << maskCase.mask;
    EXPECT_TRUE(guardsIntact) << "masked store, mask " << maskCase.mask;
  }
  std::mt19937_64 random(17);
  const Lanes8 values = randomLanes(random);
  for (unsigned order = 0; order < kEveryOrder; ++order) {
    EXPECT_EQ(emulated.shuffleEpi32(values, static_cast<std::uint8_t>(order)), modelShuffle(values, order))
        << "shuffle, order " << order;
  }
}

TEST(Avx512StandIns, MatchTheProcessorsOwnInstructions) {
  const Avx512Instructions* const native = nativeAvx512Instructions();
  if (native == nullptr) {
    GTEST_SKIP() << "this build holds no AVX-512 code of the processor's: x86-64, by GCC or Clang, only";
  }
  if (!readVectorReport().avx512fUsable) {
    GTEST_SKIP() << "this processor or its system does not run AVX-512F";
  }
  const Avx512Instructions emulated = emulatedAvx512Instructions();
  std::mt19937_64 random(19);
  const Lanes8 fallback = randomLanes(random);
  const Lanes8 values = randomLanes(random);
  for (unsigned mask = 0; mask < kEveryMask; ++mask) {
    const auto bits = static_cast<std::uint8_t>(mask);
    EXPECT_EQ(emulated.maskLoadu(fallback, bits, values.data()),
              native->maskLoadu(fallback, bits, values.data()))
        << "masked load, mask " << mask;
    bool emulatedGuards = false;
    bool nativeGuards = false;
    EXPECT_EQ(storedBy(emulated, mask, values, emulatedGuards), storedBy(*native, mask, values, nativeGuards))
        << "masked store, mask " << mask;
    EXPECT_TRUE(emulatedGuards && nativeGuards) << "masked store, mask " << mask;
  }
  for (unsigned order = 0; order < kEveryOrder; ++order) {
    const auto bits = static_cast<std::uint8_t>(order);
    EXPECT_EQ(emulated.shuffleEpi32(values, bits), native->shuffleEpi32(values, bits))
        << "shuffle, order " << order;
  }
}

// A run of `count` elements against a page that cannot be touched, loaded and stored through
// the lanes that it fills, the others masked out: the first lanes against the page after it, as
// the lanes' last, partial load and store of a run; the last lanes against the page before it.
TEST(Avx512StandIns, TouchNoElementOutsideTheirMaskAtAGuardPage) {
  const Avx512Instructions emulated = emulatedAvx512Instructions();
  FencedRun room(kLanes);
  std::mt19937_64 random(23);
  const Lanes8 fallback = randomLanes(random);
  const Lanes8 values = randomLanes(random);
  for (std::size_t count = 0; count <= kLanes; ++count) {
    const std::vector<std::int64_t> run(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
    const unsigned firstLanes = (1U << count) - 1;
    const unsigned lastLanes = (firstLanes << (kLanes - count)) & 0xffU;
    for (const Fence fence : {Fence::AfterLast, Fence::BeforeFirst}) {
      std::int64_t* const placed = room.place(run, fence);
      // The run holds the lanes of the mask alone: from lane 0 on after, up to lane 7 before.
      std::int64_t* const lane0 = fence == Fence::AfterLast ? placed : placed - (kLanes - count);
      const unsigned mask = fence == Fence::AfterLast ? firstLanes : lastLanes;
      Lanes8 expected = fallback;
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        if (inMask(mask, lane)) {
          expected[lane] = lane0[lane];
        }
      }
      EXPECT_EQ(emulated.maskLoadu(fallback, static_cast<std::uint8_t>(mask), lane0), expected)
          << count << " lanes, " << (fence == Fence::AfterLast ? "first" : "last");
      emulated.maskStoreu(lane0, static_cast<std::uint8_t>(mask), fallback);
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        if (inMask(mask, lane)) {
          EXPECT_EQ(lane0[lane], fallback[lane]) << count << " lanes, lane " << lane << " stored";
        }
      }
    }
  }
}

}  // namespace
