#include "fFind.h"

#include "UiSeam.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

TfrmZezaVoFind::TfrmZezaVoFind(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmZezaVoFind");
    setWindowTitle("Find...");
    setFixedSize(218, 143);
    ui::SetHelpKeyword(this, "vemopehelp/search_by_designator.html");

    Label1 = new QLabel("Filter criteria", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 12, 80, 16);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName("edtFind");
    edtFind->setGeometry(92, 8, 118, 24);
    Label2 = new QLabel("Note that you can type in the first few characters of the tube instead of the whole "
                        "designator, e.g. EL",
                        this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Label2->setGeometry(8, 40, 202, 56);
    btnOK = new QPushButton("Find", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnOK->setGeometry(32, 106, 75, 27);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(114, 106, 75, 27);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject); // Esc and the close box reject too
}

QString TfrmZezaVoFind::Text() const { return edtFind->text(); }

void TfrmZezaVoFind::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmZezaVoFind::FormActivate() {
    if (!edtFind->text().isEmpty()) edtFind->selectAll();
    edtFind->setFocus(Qt::ActiveWindowFocusReason);
}
