#pragma once
// The one entry point every fuzz target defines. Built with clang it is driven by
// libFuzzer; built with another compiler, replay_main.cpp feeds it saved inputs.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A broken invariant stops the run on the spot, where libFuzzer (or the replay) reports
// it with the input that broke it.
inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}
