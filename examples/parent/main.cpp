// Prints the report of the shared library and fails when any text or result was not as
// promised.

#include <iostream>

#include "report.h"

int main() {
  const Report report = makeReport();
  std::cout << report.text;
  return report.ok ? 0 : 1;
}
