/*
 * Calls the tris routines on small arrays, giving each call a string stream of its own, and
 * compares both the text written and the resulting array with literal expectations. Each check
 * appends to one shared Report, whose ok flag stays false after the first mismatch.
 */
#include "report.h"

#include <tris/tris.h>
#include <tris/utils.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <vector>

// The test is for equality, so a later standard fails it as well as an earlier one.
static_assert(__cplusplus == 201703L, "this caller is C++17, whatever tris itself is built as");

namespace {

// Adds what a call wrote to the report, and notes whether it is the expected text and whether
// the array came out as expected.
void check(Report& report, const char* what, const std::ostringstream& out, const std::string& expectedText,
           const std::vector<std::int64_t>& values, const std::vector<std::int64_t>& expectedValues) {
  const bool textRight = out.str() == expectedText;
  const bool valuesRight = values == expectedValues;
  report.ok = report.ok && textRight && valuesRight && out.good();
  report.text += std::string("== ") + what + (textRight && valuesRight ? "" : " (NOT AS PROMISED)") + "\n";
  // The actual text is added even on a mismatch, so the report shows what was really written.
  report.text += out.str();
}

}  // namespace

Report makeReport() {
  Report report;
  {
    std::vector<std::int64_t> values = {5, -3, 9223372036854775807, 0};
    std::ostringstream trace;
    // Four elements take three merges, hence three Malloc and CopySousTable pairs; the seven "Sous
    // Tri fusion" lines are one for each of the four single elements and three merged ranges, each
    // written after its parts.
    triFusion(values.data(), values.size(), trace);
    check(report, "triFusion", trace,
          "Sous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\n"
          "Sous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\n"
          "Malloc\nCopySousTable\nSous Tri fusion\nTri fusion\n",
          values, {-3, 0, 5, 9223372036854775807});
  }
  {
    std::vector<std::int64_t> values = {7, 3, 2, 1, 7};
    std::ostringstream trace;
    // The end index is exclusive: only indexes 1 to 3 are sorted, and the 7 at either end must
    // stay in place.
    sousTriFusion(values.data(), 1, 4, trace);
    check(report, "sousTriFusion", trace,
          "Sous Tri fusion\nSous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\n"
          "Malloc\nCopySousTable\nSous Tri fusion\n",
          values, {7, 1, 2, 3, 7});
  }
  {
    std::vector<std::int64_t> values = {1, 4, 2, 3};
    std::ostringstream trace;
    // Merges the sorted runs {1, 4} at [0, 2) and {2, 3} at [2, 4).
    fusion(values.data(), 0, 2, 4, trace);
    check(report, "fusion", trace, "Malloc\nCopySousTable\n", values, {1, 2, 3, 4});
  }
  {
    // The smallest 64-bit value is written as a subtraction because 9223372036854775808 does not
    // fit the signed type before the minus applies.
    std::vector<std::int64_t> values = {2, -9223372036854775807 - 1, 0};
    triInsertion(values.data(), values.size());
    std::ostringstream display;
    affichertab(values.data(), static_cast<std::int32_t>(values.size()), display);
    check(report, "triInsertion, then affichertab", display, "-9223372036854775808 \n0 \n2 \n", values,
          {-9223372036854775807 - 1, 0, 2});
  }
  return report;
}
