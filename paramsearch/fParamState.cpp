// What the search form keeps between runs of the program: its place on the screen, the
// criteria, the tolerance and Blank OK, in the desktop's usual settings place.

#include "fParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>

using namespace paramsearch;

namespace {

constexpr char Group[] = "ParametricSearch";
// Longer than any number anyone types; a longer stored text is not the form's.
constexpr int LongestValue = 64;

QString Key(int slot, const char* what) {
    return QString("criteria/%1/%2").arg(CriterionDefs[static_cast<std::size_t>(slot)].Heading, what);
}

// A stored text, or nothing for a value of another kind (a list, a number written by hand).
std::optional<QString> TextOf(const QVariant& v) {
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

} // namespace

void TfrmVemoParam::SaveState() const {
    QSettings settings;
    settings.beginGroup(Group);
    settings.setValue("geometry", saveGeometry());
    for (int i = 0; i < QueryCount; ++i) {
        const TQueryParm& parm = QueryParms[static_cast<std::size_t>(i)];
        settings.setValue(Key(i, "match"), parm.StyleBox->currentText());
        settings.setValue(Key(i, "value"), parm.ValueBox->text());
    }
    settings.setValue("tolerance", comTolerance->currentText());
    settings.setValue("blankOK", cbBlanksOK->isChecked());
}

void TfrmVemoParam::RestoreState() {
    QSettings settings;
    // A file that does not read as settings leaves the form as it starts.
    if (settings.status() == QSettings::FormatError) return;
    settings.beginGroup(Group);
    if (restoreGeometry(settings.value("geometry").toByteArray())) Placed = true;
    for (int i = 0; i < QueryCount; ++i) {
        const TQueryParm& parm = QueryParms[static_cast<std::size_t>(i)];
        const auto match = TextOf(settings.value(Key(i, "match")));
        const auto value = TextOf(settings.value(Key(i, "value")));
        const int index = match ? parm.StyleBox->findText(*match) : -1;
        if (index < 0 || !value || value->size() > LongestValue) continue;
        parm.StyleBox->setCurrentIndex(index);
        parm.ValueBox->setText(*value);
    }
    if (const auto tolerance = TextOf(settings.value("tolerance"))) {
        const int index = comTolerance->findText(*tolerance);
        if (index >= 0) comTolerance->setCurrentIndex(index);
    }
    // A flag reads back as written in this run, as text after a restart.
    const QVariant blankOK = settings.value("blankOK");
    if (blankOK.typeId() == QMetaType::Bool)
        cbBlanksOK->setChecked(blankOK.toBool());
    else if (const auto text = TextOf(blankOK); text == "true" || text == "false")
        cbBlanksOK->setChecked(*text == "true");
}
