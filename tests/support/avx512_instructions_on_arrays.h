#pragma once

// The AVX-512 lanes' own instructions, those of the namespace that the including source names
// (TRIS_KERNEL_NAMESPACE), applied to arrays of lanes, for the build of the lanes that it has
// read before: SIMDe's or the processor's. The including source gathers them into an
// Avx512Instructions, outside any target region.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "emulated_avx512.h"

namespace {

namespace kernel = tris::detail::TRIS_KERNEL_NAMESPACE;

Lanes8 lanesOf(__m512i values) {
  Lanes8 lanes{};
  _mm512_storeu_si512(lanes.data(), values);
  return lanes;
}

Lanes8 maskLoaduOnArrays(const Lanes8& fallback, std::uint8_t mask, const std::int64_t* from) {
  return lanesOf(kernel::maskLoadu(_mm512_loadu_si512(fallback.data()), mask, from));
}

void maskStoreuOnArrays(std::int64_t* to, std::uint8_t mask, const Lanes8& values) {
  kernel::maskStoreu(to, mask, _mm512_loadu_si512(values.data()));
}

template <int Order>
Lanes8 shuffleOnArrays(const Lanes8& values) {
  return lanesOf(kernel::shuffleEpi32<Order>(_mm512_loadu_si512(values.data())));
}

// The shuffle for every immediate, indexed by it.
template <std::size_t... Orders>
constexpr std::array<Lanes8 (*)(const Lanes8&), sizeof...(Orders)> shufflesFor(
    std::index_sequence<Orders...>) {
  return {&shuffleOnArrays<static_cast<int>(Orders)>...};
}

Lanes8 shuffleEpi32OnArrays(const Lanes8& values, std::uint8_t order) {
  static constexpr auto kShuffles = shufflesFor(std::make_index_sequence<256>());
  return kShuffles[order](values);
}

}  // namespace
