// The search form's helps beside the search itself: the hints on its criteria and lists,
// the notes on value boxes that will be read as another number, and the CSV export.

#include "CsvExport.h"
#include "UiSeam.h"
#include "Units.h"
#include "ValueReading.h"
#include "fParam.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QTreeWidget>

using namespace paramsearch;

namespace {

QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toLatin1().toStdString(); }

// Where an item's description is kept beside its code, which stays the item's text (the
// search reads the code).
constexpr int DescriptionRole = Qt::UserRole + 1;

// Draws "code   description" in the drop-down list, while the closed box shows the code.
class TDescribedItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString description = index.data(DescriptionRole).toString();
        if (!description.isEmpty()) option->text += "   " + description;
    }
};

QString CriterionHint(const TCriterionDef& def) {
    const std::string unit = query::ColumnTip(def.Heading);
    return QString("%1: tested against the %2 column of each tube's %3%4.\n"
                   "Match: \"=\" equal, \"~\" within the tolerance, \"<\" below, \">\" above; "
                   "blank: not tested.")
        .arg(def.Label, def.Heading, def.IsDynamic ? "short data" : "ratings",
             unit.empty() ? QString() : " (" + Q(unit) + ")");
}

} // namespace

void TfrmVemoParam::AddHints() {
    for (int i = 0; i < QueryCount; ++i) {
        const TQueryParm& parm = QueryParms[static_cast<std::size_t>(i)];
        const QString hint = CriterionHint(CriterionDefs[static_cast<std::size_t>(i)]);
        parm.StyleBox->setToolTip(hint);
        parm.ValueBox->setToolTip(hint);
        parm.ValueBox->setProperty("criterionHint", hint);
    }
    const QString basingHint = "Basing: the socket a tube fits (Noval, Octal, ...), whatever its pin connections";
    const QString pinoutHint = "Pinout: the basing code, which names the pin connections on the socket (9A, 8BD, ...)";
    rbPinoutBasing->setToolTip(basingHint);
    comBasing->setToolTip(basingHint);
    rbPinoutPinout->setToolTip(pinoutHint);
    comPinout->setToolTip(pinoutHint);
    comTolerance->setToolTip("Tolerance in per cent of the \"~\" criteria");
    cbBlanksOK->setToolTip("Blank OK: a tube without a value for a criterion passes it");

    comPinout->setItemDelegate(new TDescribedItemDelegate(comPinout));
    const QFontMetrics fm(comPinout->view()->font());
    int widest = 0;
    for (int k = 0; k < comPinout->count() && k < Pack.Basings.Count; ++k) {
        const QString description = Q(Pack.Basings.Description(k));
        comPinout->setItemData(k, description, DescriptionRole);
        if (!description.isEmpty()) comPinout->setItemData(k, description, Qt::ToolTipRole);
        widest = std::max(widest, fm.horizontalAdvance(comPinout->itemText(k) + "   " + description));
    }
    // The list opens wide enough for the descriptions; the box keeps its size.
    comPinout->view()->setMinimumWidth(widest + 32);
}

void TfrmVemoParam::UpdateReadAsNotes() {
    QStringList notes;
    for (int i = 0; i < QueryCount; ++i) {
        const TQueryParm& parm = QueryParms[static_cast<std::size_t>(i)];
        const auto note = query::ReadAsNote(S(parm.ValueBox->text()));
        const QString hint = parm.ValueBox->property("criterionHint").toString();
        parm.ValueBox->setToolTip(note ? Q(*note) + "\n\n" + hint : hint);
        if (note && parm.StyleBox->currentIndex() > 0)
            notes << QString("%1: \"%2\" %3")
                         .arg(CriterionDefs[static_cast<std::size_t>(i)].Label, parm.ValueBox->text(), Q(*note));
    }
    labReadAs->setText(notes.join('\n'));
}

void TfrmVemoParam::btnExportClick() {
    if (Running || lvwResults->topLevelItemCount() == 0) return;
    const QString path = ui::Seam().SaveFileName(this, "Export", "results.csv", "CSV files (*.csv);;All files (*)");
    if (path.isEmpty()) return;

    // The columns the list shows: a width of 0 hides a column without a value in any row.
    std::vector<int> shown;
    std::vector<std::string> header;
    for (int c = 0; c < lvwResults->columnCount(); ++c)
        if (!lvwResults->isColumnHidden(c) && lvwResults->columnWidth(c) > 0) {
            shown.push_back(c);
            header.push_back(S(lvwResults->headerItem()->text(c)));
        }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(lvwResults->topLevelItemCount()));
    for (int r = 0; r < lvwResults->topLevelItemCount(); ++r) {
        std::vector<std::string>& row = rows.emplace_back();
        for (const int c : shown)
            row.push_back(S(lvwResults->topLevelItem(r)->text(c)));
    }
    const std::string csv = query::CsvText(header, rows);

    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) written = file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size());
    if (written)
        written = file.commit();
    else if (file.isOpen())
        file.cancelWriting();
    if (!written)
        ui::ShowError(
            this,
            QString("Could not export the results to %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}
