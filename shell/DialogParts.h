#pragma once
// Pieces the program's small dialogs share.

class QDialog;
class QHBoxLayout;
class QPushButton;

// The right-aligned "Close" row of a dialog. The button is the cancel button: it rejects
// the dialog, as Esc does.
QHBoxLayout* AddCloseRow(QDialog* dialog, QPushButton*& button);
