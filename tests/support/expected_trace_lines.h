#pragma once

#include <string_view>

// The merge sort's trace lines, as the checks expect them.
inline constexpr std::string_view kRangeDoneLine = "Sous Tri fusion\n";
inline constexpr std::string_view kBlocksObtainedLine = "Malloc\n";
inline constexpr std::string_view kRunsCopiedLine = "CopySousTable\n";
inline constexpr std::string_view kSortDoneLine = "Tri fusion\n";
