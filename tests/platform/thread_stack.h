#pragma once

#include <cstddef>
#include <functional>

// Runs `work` on a new thread whose stack holds exactly `bytes`, or the system's smallest thread
// stack where that is larger, and waits for it; what `work` throws is thrown again here. Throws
// std::runtime_error when the system will not make such a thread.
void runOnThreadWithStack(std::size_t bytes, const std::function<void()>& work);
