#pragma once
// The models file linked into the program: data/models.csv as zezavo-pack models wrote it.

#include "TubeModel.h"

#include <cstdint>
#include <span>

std::span<const uint8_t> EmbeddedModels();

// The embedded models, read once; every front end takes its models from here.
const tubemodel::TModelSet& CarriedModels();
