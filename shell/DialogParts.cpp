/*
 * Builds the Close row that the dialogs share: a stretch, then a button wired to the dialog's
 * reject slot.
 */
#include "DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* AddCloseRow(QDialog* dialog, QPushButton*& button) {
    button = new QPushButton(QStringLiteral("Close"), dialog);
    button->setObjectName(QStringLiteral("btnClose"));
    // Not auto-default, so Enter pressed in the dialog does not fall through to Close.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    return row;
}
