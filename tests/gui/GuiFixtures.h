#pragma once
// Packs and small readers shared by the window tests.

#include "Fixtures.h"

#include <QPoint>
#include <QStringList>

#include <memory>

class QAbstractScrollArea;
class QListWidget;
class QTreeWidget;
class QWidget;

namespace guitest {

// The sample database plus two regulator tubes that start with the digit 0 (the main
// window's first list) on a basing whose pictures the store lacks and whose pins use
// both ends of the slot range; 0A2 is listed as its own substitute, and 0B2 twice;
// 12AU7 gets a second ratings row that sorts before its first.
datapack::TPackContent BrowserContent();
std::unique_ptr<datapack::TDataPack> LoadBrowserPack();
datapack::TBytes BrowserPackBytes();

// `count` designators "<prefix>1" ... "<prefix><count>", without any other data.
void AddNumberedTubes(datapack::TPackContent& content, const std::string& prefix, int count);

QStringList Items(const QListWidget* list);
// Every cell of a list view, row by row, cells joined by '|'.
QStringList Rows(const QTreeWidget* view);
QList<int> ColumnWidths(const QTreeWidget* view);
// What a right-click at `pos` (viewport coordinates) hands the view: the context menu event.
void ContextMenuAt(QAbstractScrollArea* view, QPoint pos);
// Whether a lamp image shows the lit picture.
bool Lit(const QWidget* frame, const char* lamp);

} // namespace guitest
