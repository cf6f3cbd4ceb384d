#pragma once
// The data pack linked into the program: one read-only block of bytes.

#include <cstdint>
#include <span>

std::span<const uint8_t> EmbeddedPack();
