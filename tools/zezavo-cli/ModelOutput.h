#pragma once
// What the commands about the anode characteristics (curves, opoint) share: their numeric
// options, the models they read, and how they print a model and whose it is.

#include "CliOutput.h"
#include "TubeCurves.h"

#include <optional>
#include <string>
#include <string_view>

namespace zezavocli {

// The models of `context`; an empty set when the command line runs without any.
const tubemodel::TModelSet& ModelsOf(const TContext& context);

// The value of option --`name` as tubemodel::ParseValue reads it ("100k", "-1.5"), nothing
// when the option is not given. Throws EUsage for a value that is not a number.
std::optional<double> NumberOption(const TArgs& args, std::string_view name);
// The same for an option that must be given.
double RequiredNumber(const TArgs& args, std::string_view name);

// A figure for text output: `digits` significant digits, no trailing zeros; larger whole
// numbers in full.
std::string Figure(double value, int digits = 4);

// "triode of 12AX7, MU 100, EX 1.4, KG1 1060, KP 600, KVB 300"
std::string ModelLine(const tubemodel::TTubeModel& model);
// The header lines of text output: the tube, whose model, the parameters, the source.
void WriteModelLines(std::ostream& out, const tubemodel::TCurvesView& view);
// "modelOf": ..., "model": {"kind", "source", "note", "params": {...}} of a JSON object.
void JsonModel(datapack::TJsonWriter& json, const tubemodel::TCurvesView& view);

} // namespace zezavocli
