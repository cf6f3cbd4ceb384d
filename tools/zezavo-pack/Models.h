#pragma once
// `zezavo-pack models`: data/models.csv, the published model parameter sets of the anode
// characteristics, checked against the database and written as the models file that the
// program carries beside the data pack (the pack format does not hold them).

#include "Sources.h"
#include "TubeModel.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace packtool {

const std::vector<std::string>& ModelsHeader();

// Every row of DATA/models.csv, checked: a designator defined in the sources and listed
// once, `triode` or `pentode`, every parameter of the kind a positive plain number (KG2
// only for a pentode), a source. Problems go to `errors` as "FILE:LINE: FIELD: MESSAGE";
// the result is in natural designator order.
tubemodel::TModelSet ReadModels(const std::filesystem::path& dataDir, TDiagnostics& errors);

// The command `models DATA_DIR -o FILE`: writes the models file, or reports every problem and writes none.
int BuildModels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace packtool
