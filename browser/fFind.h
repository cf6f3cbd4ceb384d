#pragma once
// The Find dialog: asks for a designator, or the first characters of one. While the user
// types it offers the designators the search would list and says how many there are.

#include "TubeQueries.h"

#include <QDialog>

#include <string>

class QCompleter;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;

class TfrmZezaVoFind final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmZezaVoFind)
public:
    explicit TfrmZezaVoFind(QWidget* parent = nullptr);

    // The text typed, kept from one showing to the next.
    QString Text() const;
    QLineEdit* Edit() const { return edtFind; }
    // The designators to offer while typing; until this is called the dialog offers none.
    void CompleteFrom(const datapack::TDataPack& pack);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Offers the previous search again: all of it selected, so typing replaces it.
    void FormActivate();
    // The count beside the box and the drop-down's designators for `text`, by the search key
    // the search itself will use. The drop-down opens only when `typed`.
    void UpdateMatches(const QString& text, bool typed);

    const datapack::TDataPack* Pack = nullptr;
    // The last search key's matches.
    bool Matched = false;
    std::string MatchedKey;
    datapack::TDesignatorMatches Matches;
    QLabel* Label1;
    QLineEdit* edtFind;
    QLabel* labMatches;
    QLabel* Label2;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QCompleter* Completer;
    QStringListModel* Completions;
};
