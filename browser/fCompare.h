#pragma once
// The compare window: two to four tubes side by side, one column per tube and one row per
// field, cells that differ from the first tube highlighted, the basing diagrams below and
// the substitute check of each later tube against the first. Modeless: the main window
// stays usable while it is open. It renders the query layer's CompareTable and nothing else.

#include "Compare.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

namespace datapack {
struct TDataPack;
}

class QCompleter;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;
class QTableWidget;

class TfrmCompare final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCompare)
public:
    // A top-level window of its own; `parent` only keeps it above and alive with the main window.
    explicit TfrmCompare(const datapack::TDataPack& pack, QWidget* parent = nullptr);

    // Puts up to four designators into the fields (the rest cleared) and compares them when there
    // are two or more; with fewer the first empty field takes the focus.
    void SetTubes(const QStringList& designators);
    // The designators of the non-empty fields, in field order, as typed.
    QStringList TypedTubes() const;
    // Compares the typed tubes; names the fault above the table when fewer than two are typed or
    // one is not in the pack, and leaves the table empty then.
    void CompareTyped();
    // Puts the table on the clipboard as tab-separated text; nothing while the table is empty.
    void CopyTable();

    // The table on show, if any.
    const std::optional<datapack::TCompareTable>& Shown() const { return Table; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildFields(QWidget* top);
    void Complete(int field, const QString& text);
    // The pack's designator for a typed text: exact, else the one whose search key is equal.
    std::optional<std::string> Resolve(const QString& typed) const;
    void ShowMessage(const QString& text);
    void FillTable();
    void FillDiagrams();
    void FillNotes();

    const datapack::TDataPack& Pack;
    std::optional<datapack::TCompareTable> Table;
    std::array<QLineEdit*, datapack::MaxCompareTubes> edtTube{};
    std::array<QStringListModel*, datapack::MaxCompareTubes> Completions{};
    QPushButton *btnCompare = nullptr, *btnCopy = nullptr, *btnClose = nullptr;
    QLabel* labMessage = nullptr;
    QTableWidget* tblCompare = nullptr;
    std::array<QLabel*, datapack::MaxCompareTubes> labDiagram{}, imgDiagram{};
    QPlainTextEdit* memNotes = nullptr;
};
