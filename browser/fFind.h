#pragma once
// The Find dialog: asks for a designator, or the first characters of one.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmZezaVoFind final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmZezaVoFind)
public:
    explicit TfrmZezaVoFind(QWidget* parent = nullptr);

    // The text typed, kept from one showing to the next.
    QString Text() const;
    QLineEdit* Edit() const { return edtFind; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Offers the previous search again: all of it selected, so typing replaces it.
    void FormActivate();

    QLabel* Label1;
    QLineEdit* edtFind;
    QLabel* Label2;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
