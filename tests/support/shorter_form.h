#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>

// Returns whether a slow test takes its shorter form, as it does in a build whose tests run under an
// emulator (TRIS_TESTS_UNDER_EMULATION); when it does, the test's output and its record say
// what it left out.
inline bool runsShorterForm(const std::string& shorterForm) {
#if defined(TRIS_TESTS_UNDER_EMULATION)
  std::cout << "[ SHORTER  ] under emulation, " << shorterForm << '\n' << std::flush;
  ::testing::Test::RecordProperty("shorter_form", shorterForm);
  return true;
#else
  static_cast<void>(shorterForm);
  return false;
#endif
}
