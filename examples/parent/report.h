#pragma once

#include <string>

// What the sorts and the display of tris wrote, each to a string stream of its own, on small
// arrays; and whether every text and every result is the one that tris promises.
struct Report {
  bool ok = true;
  std::string text;
};

Report makeReport();
