#pragma once
// The Data sheet links tab of the tube display: one row per link of the tube and of its
// closest substitutes, opened by a double-click or from the list's context menu.

#include <QWidget>

#include <cstdint>
#include <vector>

class QAction;
class QMenu;
class QTreeWidget;

namespace datapack {
struct TDataPack;
struct TSheetRow;
} // namespace datapack

class TSheetsTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSheetsTab)
public:
    explicit TSheetsTab(const datapack::TDataPack& pack, QWidget* parent = nullptr);

    // Lists the rows; `leftOut` rows past the gathering bound are reported in the status text.
    // True when there is at least one row, which lights the tab's lamp.
    bool Show(const std::vector<datapack::TSheetRow>& sheets, int64_t leftOut);
    // Opens the selected row's link.
    void lvwSheetsDblClick();
    // Opens the web site that holds the selected row's link.
    void VisitWebSite();

signals:
    void statusMessage(const QString& text);

private:
    void popSheetsPopup(const QPoint& pos);

    const datapack::TDataPack& Pack;
    QTreeWidget* lvwSheets = nullptr;
    QMenu* popSheets = nullptr;
    QAction *Opendatasheet1 = nullptr, *Visitwebsite1 = nullptr, *Copyaddress1 = nullptr;
};
