/*
 * Builds the pack the window tests share and reads back what list, tree and lamp widgets show.
 * BrowserContent adds to the sample content, BrowserPackBytes writes it and LoadBrowserPack loads
 * those bytes, so all three describe the same data. The readers only query widgets, except
 * ContextMenuAt, which sends an event, and Lit, which throws when a lamp is missing or shows
 * neither picture.
 */
#include "GuiFixtures.h"

#include "Pictures.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QVariant>

#include <stdexcept>

namespace guitest {

using datapack::TPackContent;

TPackContent BrowserContent() {
    TPackContent c = fixtures::SampleContent();
    c.Basings.push_back(
        {"5BO", "Miniature7", "Voltage regulator", {"cap", "", "a", "k", "", "", "a", "", "k", "", "", "", "", "j12"}});
    // The new basing is the last one pushed, so its index is the old count: with n sample basings
    // it is n, here size() - 1, and both tubes refer to it by that position.
    const int basing = static_cast<int>(c.Basings.size()) - 1;
    c.Tubes.push_back({"0A2", basing});
    c.Tubes.push_back({"0B2", basing});
    c.Substitutes.push_back({"0A2", "0A2", 0});
    c.Substitutes.push_back({"0B2", "0A2", 1});
    c.Substitutes.push_back({"0A2", "0B2", 3});
    c.Sheets.push_back({"0A2", 1, "PDF", "http://www.r-type.org/pdfs/0a2.pdf"});
    // A second ratings row that sorts before the first one.
    c.Ratings.push_back(
        {"12AU7", {"12.6", "0.15", "330", "", "200", "2.75", "", "22", "1.6", "0.5", "1.5", "design max"}});
    return c;
}

datapack::TBytes BrowserPackBytes() { return datapack::WritePack(BrowserContent()); }
std::unique_ptr<datapack::TDataPack> LoadBrowserPack() { return fixtures::Load(BrowserPackBytes()); }

void AddNumberedTubes(TPackContent& content, const std::string& prefix, int count) {
    for (int i = 1; i <= count; ++i)
        content.Tubes.push_back({prefix + std::to_string(i), -1});
}

QStringList Items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList Rows(const QTreeWidget* view) {
    QStringList out;
    for (int r = 0; r < view->topLevelItemCount(); ++r) {
        QStringList cells;
        // Every column the view has is read, so a row with five columns always yields four '|'
        // separators, even when cells are empty.
        for (int c = 0; c < view->columnCount(); ++c)
            cells << view->topLevelItem(r)->text(c);
        out << cells.join('|');
    }
    return out;
}

QList<int> ColumnWidths(const QTreeWidget* view) {
    QList<int> out;
    for (int c = 0; c < view->columnCount(); ++c)
        out << view->columnWidth(c);
    return out;
}

void ContextMenuAt(QAbstractScrollArea* view, QPoint pos) {
    QWidget* viewport = view->viewport();
    // The position is given in viewport coordinates and mapped to global ones for the event, and
    // sendEvent delivers it at once, so the view's handler has run before this returns.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
}

bool Lit(const QWidget* frame, const char* lamp) {
    const auto* label = frame->findChild<const QLabel*>(lamp);
    if (!label) throw std::runtime_error(std::string("no lamp ") + lamp);
    // QImage equality compares pixels, so the label must show exactly one of the two lamp
    // pictures; any other image throws instead of counting as unlit.
    const QImage shown = label->pixmap().toImage();
    if (shown == pictures::Lamp(true).toImage()) return true;
    if (shown == pictures::Lamp(false).toImage()) return false;
    throw std::runtime_error(std::string("lamp ") + lamp + " shows neither lamp picture");
}

} // namespace guitest
