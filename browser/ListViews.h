#pragma once
// What the tube display's report lists share: the data pack's 8-bit texts as Qt strings, the
// list view set-up, and filling a list with rows under the column rule.

#include <QString>

#include <functional>

#include <string>
#include <vector>

class QAbstractItemView;
class QTreeWidget;
class QWidget;

namespace browser {

// The data pack's texts are 8-bit.
inline QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toLatin1().toStdString(); }

// A read-only report list named `name` that fills `page`: whole rows selected, one at a time,
// columns that width 0 hides, caption included.
QTreeWidget* MakeListView(const char* name, QWidget* page);

// Replaces the rows of `view` with `rows` and applies the column rule (ColumnWidths) to it.
// With `cellTips`, every non-empty cell shows its whole text on hover.
void FillListView(QTreeWidget* view, const std::vector<std::vector<std::string>>& rows, bool hideEmpty, int minimum = 0,
                  bool cellTips = true);

// Each column caption that the units table knows gets its meaning and unit as a tooltip.
void SetColumnTips(QTreeWidget* view);

// Ctrl+C (the desktop's copy key) on `view` puts its selected rows on the clipboard as
// tab-separated text, the shown columns in order.
void EnableRowCopy(QAbstractItemView* view);

// Enter or Return on `view` with a current row runs `activate`, as a click or double-click does there.
void OnEnter(QAbstractItemView* view, const std::function<void()>& activate);

} // namespace browser
