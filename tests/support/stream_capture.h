#pragma once

#include <iostream>
#include <streambuf>
#include <string>
#include <utility>

#include "bounded_capture.h"

// What a function wrote to std::cout itself while it ran: the stream's buffer is a bounded string
// buffer for the length of the call, so output that goes around the stream does not show here.
// Throws CaptureOverflow when the function wrote more than the capture bound.
template <typename Function>
std::string streamOutputOf(Function&& function) {
  BoundedStringBuffer captured;
  std::streambuf* const original = std::cout.rdbuf(&captured);
  try {
    std::forward<Function>(function)();
  } catch (...) {
    std::cout.rdbuf(original);
    throw;
  }
  std::cout.rdbuf(original);
  return captured.text();
}
