// curves TUBE: the family of anode characteristics that the Anode characteristics window draws.

#include "ModelOutput.h"

#include <cstdio>

namespace zezavocli {

using datapack::TJsonWriter;
using namespace tubemodel;

namespace {

// A range or step of zero or below leaves no curve to print.
std::optional<double> PositiveOption(const TArgs& args, std::string_view name) {
    // The negated test also refuses NaN, because NaN > 0 is false. "--vg-step=0" and "--va-max=-5"
    // both throw EUsage. An option that is not given passes through as an empty optional.
    const auto value = NumberOption(args, name);
    if (value && !(*value > 0)) throw EUsage("--" + std::string(name) + " must be greater than 0");
    return value;
}

// Currents to a tenth of a microampere: what a curve far below cut-off carries reads as 0.
std::string Milliamps(double value) {
    // "%.4f" in mA gives a step of 0.1 µA, so 1.23456 prints as "1.2346" and 0.00004 prints as
    // "0.0000".
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    return buf;
}

class TCurvesCommand final : public TCommand {
public:
    std::string_view Name() const override { return "curves"; }
    std::string_view Synopsis() const override { return "curves TUBE [OPTIONS]"; }
    std::string_view Summary() const override { return "the anode characteristics of a tube"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nPrints the family of anode characteristics of TUBE that the Anode characteristics window\n"
               "draws: the anode current in mA against the anode voltage, one curve per grid voltage from\n"
               "0 V down to cut-off, 200 points each, from the model of the tube or, when it has none, of\n"
               "an identical tube (substitute category 0), with the model's parameters and source and\n"
               "the maximum anode dissipation from the ratings. The model is a fit to published curves,\n"
               "not a measurement. The models are those carried with the program, also with --pack.\n"
               "\nOptions:\n"
               "  --va-max V    the curves run from 0 V to V (default the tube's VaMax rating, else 400)\n"
               "  --vg-step V   grid voltage between neighbouring curves (default about eight curves)\n"
               "  --vg2 V       screen voltage of a pentode (default 250, or the lower Vg2Max rating)\n"
               "Values may end in k (times 1000) or M (times 1000000).\n"
               "JSON output is one line: pipe it through a formatter to read it.\n" +
               CommonOptionsHelp;
    }
    std::vector<TOptionKind> Options() const override { return {{"va-max", true}, {"vg-step", true}, {"vg2", true}}; }

    int Execute(const TArgs& args, TContext& context) const override {
        RequirePositionals(args, 1, 1, "TUBE");
        // Options that are not given stay empty, so GatherCurves picks the defaults that Help
        // describes.
        TCurvesRequest request;
        request.VaMax = PositiveOption(args, "va-max");
        request.VgStep = PositiveOption(args, "vg-step");
        request.Vg2 = PositiveOption(args, "vg2");
        // GatherCurves picks the tube's own model or a borrowed one and computes the curves. When
        // there is no model, Choice.Model is null and Choice.Problem says why.
        const TCurvesView view = GatherCurves(context.Pack, ModelsOf(context), args.Positionals[0], request);
        if (!view.Choice.Model) {
            context.Err << ProgramName << ": " << Printable(view.Choice.Problem) << '\n';
            // Nothing is written to Out in this case. The reason goes to Err, and the exit code is
            // ExitNothing rather than a usage error.
            return ExitNothing;
        }
        // Whether the model is a pentode decides if the screen voltage appears, in both the JSON
        // output and the text output.
        const bool pentode = view.Choice.Model->Kind == EModelKind::Pentode;
        if (context.Json) {
            // Thousands of numbers: one line keeps the document small.
            TJsonWriter json(false);
            json.BeginObject();
            json.Key("tube").String(view.Tube);
            JsonModel(json, view);
            json.Key("vaMax").Number(view.Range.VaMax);
            json.Key("vgStep").Number(view.Range.VgStep);
            // "vg2" appears only for a pentode. A triode's JSON has no such key.
            if (pentode) json.Key("vg2").Number(view.Range.Vg2);
            json.Key("curves").BeginArray();
            for (const TCurve& c : view.Curves) {
                json.BeginObject();
                json.Key("vg").Number(c.Vg + 0.0); // the first curve's -0 as 0
                json.Key("points").BeginArray();
                for (const TPoint& p : c.Points)
                    json.BeginArray().Number(p.Va).Number(p.IaMilliamps).EndArray();
                json.EndArray();
                json.EndObject();
            }
            json.EndArray();
            // The "paMax" key is always present. It is null when the ratings give no maximum anode
            // dissipation.
            if (view.PaMax.Value)
                json.Key("paMax").Number(*view.PaMax.Value);
            else
                json.Key("paMax").Null();
            json.EndObject();
            WriteJson(context.Out, json);
            return ExitOk;
        }

        std::ostream& out = context.Out;
        WriteModelLines(out, view);
        out << "Curves:       " << view.Curves.size() << ", Vg 0 V down in steps of " << Figure(view.Range.VgStep)
            << " V, Va 0 to " << Figure(view.Range.VaMax) << " V";
        if (pentode) out << ", screen at " << Figure(view.Range.Vg2) << " V";
        out << "\n\nAnode current in mA at each grid voltage:\n";
        // Every curve has its points at the same anode voltages: one row per voltage.
        // Captions without blanks, so that awk can cut the columns.
        std::vector<std::string> captions = {"Va(V)"};
        for (const TCurve& c : view.Curves)
            captions.push_back("Vg=" + Figure(c.Vg) + "V");
        std::vector<std::vector<std::string>> rows;
        // The row count comes from the first curve. With no curves there are no rows and only the
        // "Va(V)" caption is printed. Every curve is indexed by the first curve's point count, so
        // all curves must have at least that many points.
        const std::size_t points = view.Curves.empty() ? 0 : view.Curves.front().Points.size();
        for (std::size_t i = 0; i < points; ++i) {
            auto& row = rows.emplace_back();
            // The Va column takes its voltages from the first curve only.
            row.push_back(Figure(view.Curves.front().Points[i].Va));
            for (const TCurve& c : view.Curves)
                row.push_back(Milliamps(c.Points[i].IaMilliamps));
        }
        WriteTable(out, captions, rows);
        return ExitOk;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeCurvesCommand() { return std::make_unique<TCurvesCommand>(); }

} // namespace zezavocli
