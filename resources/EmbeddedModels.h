#pragma once
// The models file linked into the program: data/models.csv as zezavo-pack models wrote it
// (tubemodel::ParseModels reads it).

#include <cstdint>
#include <span>

std::span<const uint8_t> EmbeddedModels();
