/*
 * Reads the numeric options of the model commands, turning an unreadable value into EUsage, and
 * formats model figures and parameters for text output and JSON output. ModelsOf supplies the
 * context's model set, or a static empty one. WriteModelLines and JsonModel both dereference
 * view.Choice.Model, so callers must first check that a model was found, as the curves command
 * does.
 */
#include "ModelOutput.h"

#include "OperatingPoint.h"

#include <cmath>
#include <cstdio>

namespace zezavocli {

using namespace tubemodel;

const TModelSet& ModelsOf(const TContext& context) {
    // A function-local static empty set lets a reference be returned when the context has no model
    // source.
    static const TModelSet none;
    return context.Models ? context.Models() : none;
}

std::optional<double> NumberOption(const TArgs& args, std::string_view name) {
    const auto text = args.Value(name);
    if (!text) return std::nullopt;
    // ParseValue reads suffixed values such as "100k". A text it cannot read becomes an EUsage
    // that quotes the text.
    const auto value = ParseValue(*text);
    if (!value)
        throw EUsage("--" + std::string(name) + " needs a number (such as 250, -1.5 or 100k), not '" + *text + "'");
    return value;
}

double RequiredNumber(const TArgs& args, std::string_view name) {
    const auto value = NumberOption(args, name);
    if (!value) throw EUsage("missing --" + std::string(name));
    return *value;
}

std::string Figure(double value, int digits) {
    char buf[48];
    // Whole ohms and volts as digits, never as 1e+05.
    if (std::fabs(value) >= std::pow(10.0, digits) && std::fabs(value) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", value);
    else
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    // A negative zero prints as "-0" and is shown as "0" instead.
    return std::string(buf) == "-0" ? "0" : buf;
}

std::string ModelLine(const TTubeModel& m) {
    std::string t = std::string(KindName(m.Kind)) + ", MU " + Figure(m.P.Mu, 6) + ", EX " + Figure(m.P.Ex, 6) +
                    ", KG1 " + Figure(m.P.Kg1, 6);
    // KG2 is written only for a pentode, matching JsonModel.
    if (m.Kind == EModelKind::Pentode) t += ", KG2 " + Figure(m.P.Kg2, 6);
    return t + ", KP " + Figure(m.P.Kp, 6) + ", KVB " + Figure(m.P.Kvb, 6);
}

void WriteModelLines(std::ostream& out, const TCurvesView& view) {
    const TTubeModel& m = *view.Choice.Model;
    out << "Tube:         " << Printable(view.Tube) << '\n';
    out << "Model of:     " << Printable(view.Choice.Owner)
        << (view.Choice.Borrowed(view.Tube) ? ", an identical tube (substitute category 0)" : "") << '\n';
    out << "Model:        " << ModelLine(m) << '\n';
    out << "Source:       " << Printable(m.Source) << '\n';
    if (!m.Note.empty()) out << "Note:         " << Printable(m.Note) << '\n';
    out << "PaMax:        " << Printable(view.PaMax.Text("W")) << '\n';
}

void JsonModel(datapack::TJsonWriter& json, const TCurvesView& view) {
    const TTubeModel& m = *view.Choice.Model;
    json.Key("modelOf").String(view.Choice.Owner);
    json.Key("model").BeginObject();
    json.Key("kind").String(KindName(m.Kind));
    json.Key("source").String(m.Source);
    json.Key("note").String(m.Note);
    json.Key("params").BeginObject();
    json.Key("MU").Number(m.P.Mu);
    json.Key("EX").Number(m.P.Ex);
    json.Key("KG1").Number(m.P.Kg1);
    if (m.Kind == EModelKind::Pentode) json.Key("KG2").Number(m.P.Kg2);
    json.Key("KP").Number(m.P.Kp);
    json.Key("KVB").Number(m.P.Kvb);
    json.EndObject();
    json.EndObject();
}

} // namespace zezavocli
