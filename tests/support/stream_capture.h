#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <utility>

// What a function wrote to std::cout itself while it ran: the stream's buffer is a string buffer
// for the length of the call, so output that goes around the stream does not show here.
template <typename Function>
std::string streamOutputOf(Function&& function) {
  std::ostringstream captured;
  std::streambuf* const original = std::cout.rdbuf(captured.rdbuf());
  try {
    std::forward<Function>(function)();
  } catch (...) {
    std::cout.rdbuf(original);
    throw;
  }
  std::cout.rdbuf(original);
  return std::move(captured).str();
}
