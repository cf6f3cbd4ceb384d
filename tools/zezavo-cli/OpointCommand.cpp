// opoint TUBE: the operating point of a resistance-loaded stage, as the Anode characteristics
// window works it out beside its plot.

#include "ModelOutput.h"
#include "OperatingPoint.h"

#include <cmath>

namespace zezavocli {

using datapack::TJsonWriter;
using namespace tubemodel;

namespace {

// Reads a stage from the options, takes the tube's model and its screen voltage and PaMax via
// GatherCurves, solves the operating point and prints it as JSON or as an aligned table.
class TOpointCommand final : public TCommand {
public:
    std::string_view Name() const override { return "opoint"; }
    std::string_view Synopsis() const override { return "opoint TUBE STAGE"; }
    std::string_view Summary() const override { return "the operating point of a stage with a tube"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "STAGE: --supply V --load OHM, and --vg V or --rk OHM; --vg2 V for a pentode.\n"
               "\nPrints where the load line of a resistance-loaded stage crosses the anode characteristics\n"
               "of TUBE, as the Anode characteristics window shows it: the anode voltage and current, the\n"
               "grid voltage, mu, gm and ra from the model there, the stage gain with the cathode resistor\n"
               "not bypassed and bypassed, and the anode dissipation with its share of PaMax. The model\n"
               "is that of the tube or, when it has none, of an identical tube (substitute category 0);\n"
               "the models are those carried with the program, also with --pack.\n"
               "\nOptions:\n"
               "  --supply V    supply voltage at the top of the load\n"
               "  --load OHM    anode load resistor\n"
               "  --vg V        a fixed grid voltage (0 or below), or\n"
               "  --rk OHM      a cathode resistor that sets the grid voltage\n"
               "  --vg2 V       screen voltage of a pentode (default 250, or the lower Vg2Max rating)\n"
               "Values may end in k (times 1000) or M (times 1000000): --load 100k --rk 1.5k.\n"
               "A stage whose load line does not cross the curves has no operating point (exit 1).\n" +
               CommonOptionsHelp;
    }
    // Each of the five options takes a value (the V or OHM of the help), unlike a plain flag.
    std::vector<TOptionKind> Options() const override {
        return {{"supply", true}, {"load", true}, {"vg", true}, {"rk", true}, {"vg2", true}};
    }

    // Order matters: the options are checked before the model is looked up, and the model must
    // exist before the stage can be solved.
    int Execute(const TArgs& args, TContext& context) const override {
        RequirePositionals(args, 1, 1, "TUBE");
        TStageCircuit stage;
        // Supply and load are required; the grid is set either by a fixed voltage or by a cathode
        // resistor.
        stage.Supply = RequiredNumber(args, "supply");
        stage.Load = RequiredNumber(args, "load");
        stage.Vg = NumberOption(args, "vg");
        stage.Rk = NumberOption(args, "rk");
        // Giving both or neither fails: has_value() is equal in both cases.
        if (stage.Vg.has_value() == stage.Rk.has_value()) throw EUsage("give either --vg or --rk");
        const auto vg2 = NumberOption(args, "vg2");

        // The screen voltage and PaMax as the window takes them.
        const TCurvesView view =
            GatherCurves(context.Pack, ModelsOf(context), args.Positionals[0], {std::nullopt, std::nullopt, vg2});
        // No model for the tube or an identical substitute: the problem text is printed and the
        // exit code is ExitNothing.
        if (!view.Choice.Model) {
            context.Err << ProgramName << ": " << Printable(view.Choice.Problem) << '\n';
            return ExitNothing;
        }
        const TTubeModel& m = *view.Choice.Model;
        const bool pentode = m.Kind == EModelKind::Pentode;
        // The solver gets the screen voltage from the view, so a defaulted value (250 or the lower
        // Vg2Max, as the help states) is the one it uses.
        stage.Vg2 = view.Range.Vg2;
        // A tube without a PaMax rating passes 0 to the solver.
        stage.PaMax = view.PaMax.Value.value_or(0);
        const TOperatingResult result = SolveOperatingPoint(m, stage);
        // A load line that misses the curves gives no Point; this is the "exit 1" case of the
        // help.
        if (!result.Point) {
            context.Err << ProgramName << ": " << result.Problem << '\n';
            return ExitNothing;
        }
        const TOperatingPoint& p = *result.Point;

        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("tube").String(view.Tube);
            JsonModel(json, view);
            if (pentode) json.Key("vg2").Number(stage.Vg2);
            json.Key("va").Number(p.Va);
            // Currents are held in amperes and gm in A/V; both are scaled by 1000 to print mA and
            // mA/V.
            json.Key("ia_mA").Number(1000 * p.Ia);
            // Adding 0.0 turns a negative zero into a positive zero, so a grid at 0 V prints as 0
            // rather than -0.
            json.Key("vg").Number(p.Vg + 0.0);
            if (pentode) json.Key("ig2_mA").Number(1000 * p.Ig2);
            json.Key("mu").Number(p.Mu);
            json.Key("gm_mA_per_V").Number(1000 * p.Gm);
            json.Key("ra_ohm").Number(p.Ra); // null where ra is infinite
            json.Key("gain").Number(p.Gain);
            json.Key("gain_bypassed").Number(p.GainBypassed);
            json.Key("pa_W").Number(p.Pa);
            // The key is always present: null when there is no PaMax to compare with.
            if (p.PaMaxPercent)
                json.Key("paMaxPercent").Number(*p.PaMaxPercent);
            else
                json.Key("paMaxPercent").Null();
            json.EndObject();
            WriteJson(context.Out, json);
            return ExitOk;
        }

        std::ostream& out = context.Out;
        WriteModelLines(out, view);
        out << "Stage:        supply " << Figure(stage.Supply) << " V, load " << Figure(stage.Load) << " ohm, ";
        // The stage line echoes whichever of --rk or --vg was given; the check above ensures
        // exactly one is set.
        if (stage.Rk)
            out << "cathode resistor " << Figure(*stage.Rk) << " ohm";
        else
            out << "grid at " << Figure(*stage.Vg) << " V";
        if (pentode) out << ", screen at " << Figure(stage.Vg2) << " V";
        out << "\n\nOperating point\n";
        // Each row holds a label, a value and a unit, which may be empty and then gets no
        // separating space.
        std::vector<std::vector<std::string>> rows = {
            {"Va", Figure(p.Va), "V"}, {"Ia", Figure(1000 * p.Ia), "mA"}, {"Vg", Figure(p.Vg + 0.0), "V"}};
        if (pentode) rows.push_back({"Ig2", Figure(1000 * p.Ig2), "mA"});
        rows.push_back({"mu", Figure(p.Mu), ""});
        rows.push_back({"gm", Figure(1000 * p.Gm), "mA/V"});
        // An infinite ra is printed as the word "infinite" with no unit.
        rows.push_back({"ra", std::isinf(p.Ra) ? "infinite" : Figure(p.Ra), std::isinf(p.Ra) ? "" : "ohm"});
        // With a cathode resistor both gains are shown; with a fixed grid only GainBypassed is
        // printed, though JSON carries both.
        if (stage.Rk) {
            rows.push_back({"Gain", Figure(p.Gain, 3), "(Rk not bypassed)"});
            rows.push_back({"Gain", Figure(p.GainBypassed, 3), "(Rk bypassed)"});
        } else {
            rows.push_back({"Gain", Figure(p.GainBypassed, 3), ""});
        }
        // The share of PaMax is added to the unit cell only when the solver gave one.
        rows.push_back({"Pa", Figure(p.Pa, 3),
                        p.PaMaxPercent ? "W (" + Figure(*p.PaMaxPercent, 3) + " % of PaMax)" : std::string("W")});
        // Labels are padded to six characters so the values line up: "Va" gets four spaces. A
        // label longer than six would make the padding count wrap around as an unsigned size.
        for (const auto& r : rows)
            out << "  " << r[0] << std::string(6 - r[0].size(), ' ') << r[1] << (r[2].empty() ? "" : " " + r[2])
                << '\n';
        return ExitOk;
    }
};

} // namespace

// Factory for the command registry; the class itself stays in an unnamed namespace.
std::unique_ptr<TCommand> MakeOpointCommand() { return std::make_unique<TOpointCommand>(); }

} // namespace zezavocli
