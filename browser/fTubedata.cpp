/*
 * Builds the tube browser frame and drives it. The left list is filled through FillList from a
 * search callback (Find, the basing link), and clicks, arrow keys and Enter on it lead to
 * ShowTube. ShowTube gathers one TTubeDisplay from the pack and hands its parts, in a fixed order,
 * to the five tabs and their lamps, stopping at a part that failed. The frame keeps the shown
 * designator in labType and the visited tubes in History, and moves the lamps above their tabs
 * whenever the frame resizes or the current tab changes.
 */
#include "fTubedata.h"

#include "Addresses.h"
#include "ListViews.h"
#include "Pictures.h"
#include "PinoutTab.h"
#include "SheetsTab.h"
#include "SubstitutesTab.h"
#include "TextFuncs.h"
#include "Texts.h"
#include "TubeCurves.h"
#include "TubeDisplay.h"
#include "UiSeam.h"
#include "fFind.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using browser::Q;
using browser::S;

namespace {

// The grey caption bars "Filter" and "Data".
void StyleCaptionBar(QLabel* bar, const char* name) {
    bar->setObjectName(name);
    // With a font 13 pixels high the bar stays 17; with one 20 pixels high it grows to 22.
    bar->setFixedHeight(std::max(17, bar->fontMetrics().height() + 2)); // the design's 17 until the font needs more
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(p);
    bar->setAlignment(Qt::AlignCenter);
}

// A fixed 2-pixel gap between a caption bar and what lies below it.
QWidget* Spacer(const char* name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setFixedHeight(2);
    return w;
}

// A link label that Enter or Space follows as soon as Tab has given it the focus; a plain
// label wants a second Tab into its text first.
class TKeyLink final : public QLabel {
public:
    // Href is kept apart from the label's markup so that a key press emits the same link a click
    // on the anchor would.
    TKeyLink(const QString& caption, const QString& href, QWidget* parent)
        : QLabel("<a href=\"" + href + "\">" + caption + "</a>", parent), Href(href) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // Only unmodified Return, Enter and Space follow the link; Tab, Shift+Tab and the rest go
        // on to QLabel, so focus still moves on.
        if (event->modifiers() == Qt::NoModifier &&
            (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            emit linkActivated(Href);
            return;
        }
        QLabel::keyPressEvent(event);
    }

private:
    QString Href;
};

} // namespace

// An empty url skips the address check and falls through to the browser warning, because `started`
// stays false.
void OpenUrlInBrowser(QWidget* parent, const QString& url) {
    // The address comes from the data pack: one that is not a web address never reaches the desktop.
    if (!url.isEmpty() && !query::MayOpenAddress(S(url))) {
        ui::ShowWarning(parent, Q(query::RefusedAddressText(S(url))));
        return;
    }
    // The busy cursor lives in its own block, so it is gone before either warning box appears.
    bool started = false;
    {
        ui::TBusyCursor busy;
        started = !url.isEmpty() && ui::OpenUrl(url);
    }
    if (!started) ui::ShowWarning(parent, query::BrowserWarning);
}

// The lamp pixmaps are loaded before BuildRight, because BuildRight's SetLamp calls already use
// ilsLeds.
TframeTubedata::TframeTubedata(const datapack::TDataPack& pack, QWidget* parent) : QWidget(parent), Pack(pack) {
    setObjectName("TubeFrame");
    ilsLeds[0] = pictures::Lamp(false);
    ilsLeds[1] = pictures::Lamp(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("Splitter1");
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);
    BuildLeft(splitter);
    BuildRight(splitter);
    // On a window resize only the data side grows; the filter list keeps its width, starting at
    // 100 against 500.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({100, 500});
}

void TframeTubedata::BuildLeft(QSplitter* splitter) {
    auto* pnlLeft = new QWidget(splitter);
    pnlLeft->setObjectName("pnlLeft");
    // The design's width at least: a window grown for a large font keeps room for the designators.
    pnlLeft->setMinimumWidth(100);
    auto* v = new QVBoxLayout(pnlLeft);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    pnlLeftTop = new TClickLabel("Filter", pnlLeft);
    StyleCaptionBar(pnlLeftTop, "pnlLeftTop");
    pnlLeftTop->setCursor(Qt::PointingHandCursor);
    v->addWidget(pnlLeftTop);
    v->addWidget(Spacer("pnlLeftSpacer", pnlLeft));
    lbFilter = new QListWidget(pnlLeft);
    lbFilter->setObjectName("lbFilter");
    lbFilter->setUniformItemSizes(true); // 24,000 designators fill and scroll without measuring each
    ui::SetHelpKeyword(lbFilter, "vemopehelp/filter_window.html");
    v->addWidget(lbFilter);
    splitter->addWidget(pnlLeft);

    connect(pnlLeftTop, &TClickLabel::clicked, this, [this] { ui::RunHandler(this, [this] { FindByDesignator(); }); });
    connect(lbFilter, &QListWidget::itemClicked, this, [this] { ui::RunHandler(this, [this] { lbFilterClick(); }); });
    // Moving through the list with the keyboard shows each tube, as a click does.
    // (A mouse click is left to itemClicked, so that it shows the tube once.)
    connect(lbFilter, &QListWidget::currentRowChanged, this, [this](int row) {
        // A keyboard move shows the tube only while the list has the focus and no mouse button is
        // down. Row -1 from a clear and programmatic row changes made while the focus is elsewhere
        // show nothing.
        if (row >= 0 && lbFilter->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton)
            ui::RunHandler(this, [this] { lbFilterClick(); });
    });
    browser::EnableRowCopy(lbFilter);
    browser::OnEnter(lbFilter, [this] { ui::RunHandler(this, [this] { lbFilterClick(); }); });
}

void TframeTubedata::BuildRight(QSplitter* splitter) {
    pnlRight = new QWidget(splitter);
    pnlRight->setObjectName("pnlRight");
    ui::SetHelpKeyword(pnlRight, "vemopehelp/data_window.html");
    auto* v = new QVBoxLayout(pnlRight);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* pnlRightTop = new QLabel("Data", pnlRight);
    StyleCaptionBar(pnlRightTop, "pnlRightTop");
    v->addWidget(pnlRightTop);
    v->addWidget(Spacer("pnlRightSpacer", pnlRight));

    pnlLed = new QFrame(pnlRight);
    pnlLed->setObjectName("pnlLed");
    pnlLed->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlLed->setFixedHeight(20);
    const std::array<std::pair<QLabel**, const char*>, 5> lamps{{{&imgLedPinout, "imgLedPinout"},
                                                                 {&imgLedSubs, "imgLedSubs"},
                                                                 {&imgLedRatings, "imgLedRatings"},
                                                                 {&imgLedShort, "imgLedShort"},
                                                                 {&imgLedSheets, "imgLedSheets"}}};
    // The lamps' first x positions inside the LED panel; PlaceLamps moves them once the tab bar
    // has been laid out.
    const std::array<int, 5> designLeft{16, 66, 123, 177, 252};
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        auto* lamp = new QLabel(pnlLed);
        lamp->setObjectName(lamps[i].second);
        lamp->setGeometry(designLeft[i], 2, 16, 16);
        lamp->setAttribute(Qt::WA_TranslucentBackground);
        *lamps[i].first = lamp;
        // Each lamp starts unlit until a tube is shown.
        SetLamp(lamp, false);
    }
    // "." is what ShownDesignator returns until the first tube is shown.
    labType = new QLabel(".", pnlLed);
    labType->setObjectName("labType");
    labType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A pixel size rather than a point size keeps the name inside the panel's fixed 20-pixel
    // height at any desktop font.
    QFont typeFont("Arial");
    typeFont.setPixelSize(15);
    typeFont.setBold(true);
    labType->setFont(typeFont);
    auto* ledLayout = new QHBoxLayout(pnlLed);
    ledLayout->setContentsMargins(0, 0, 6, 0);
    ledLayout->addStretch(1);
    ledLayout->addWidget(labType, 0, Qt::AlignRight | Qt::AlignTop);
    v->addWidget(pnlLed);

    pgeData = new QTabWidget(pnlRight);
    pgeData->setObjectName("pgeData");
    // Every tab stays in view, each under its lamp: at a large font the window grows instead.
    pgeData->setUsesScrollButtons(false);
    // The tabs are made without a parent; addTab gives them the tab widget as parent.
    tabPinout = new TPinoutTab(Pack);
    pgeData->addTab(tabPinout, "Pinout");

    tabSubs = new TSubstitutesTab;
    pgeData->addTab(tabSubs, "Substitutes");

    auto* tabRatings = new QWidget;
    tabRatings->setObjectName("tabRatings");
    lvwRatings = browser::MakeListView("lvwRatings", tabRatings);
    ui::SetHelpKeyword(lvwRatings, "vemopehelp/ratings_column_headings.html");
    pgeData->addTab(tabRatings, "Ratings");

    auto* TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    lvwShort = browser::MakeListView("lvwShort", TabSheet2);
    ui::SetHelpKeyword(lvwShort, "vemopehelp/short_data_column_headings.html");
    // A link, not a button: it reads as a way on to more about the data above it. Tab reaches
    // it and Enter follows it, as a click does.
    labCurves = new TKeyLink("Anode characteristics...", "curves", TabSheet2);
    labCurves->setObjectName("labCurves");
    labCurves->setTextFormat(Qt::RichText);
    labCurves->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    labCurves->setFocusPolicy(Qt::StrongFocus);
    labCurves->setStyleSheet("QLabel:focus { border: 1px dotted palette(text); }"); // shows where Tab went
    labCurves->setToolTip("Anode characteristics, load line and operating point of the shown tube");
    labCurves->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TabSheet2->layout()->addWidget(labCurves);
    // Hidden until ShowTube finds a model for the shown tube.
    labCurves->hide();
    connect(labCurves, &QLabel::linkActivated, this, [this] { emit curvesRequested(); });
    pgeData->addTab(TabSheet2, "Short data");

    TabSheet3 = new TSheetsTab(Pack);
    pgeData->addTab(TabSheet3, "Data sheet links");
    v->addWidget(pgeData, 1);
    splitter->addWidget(pnlRight);

    connect(tabPinout, &TPinoutTab::moreBasingClicked, this,
            [this] { ui::RunHandler(this, [this] { labMoreBasingClick(); }); });
    connect(tabSubs, &TSubstitutesTab::substituteClicked, this, [this](const QString& designator) {
        // Showing the substitute rebuilds this very list; let the click finish first.
        QTimer::singleShot(0, this, [this, designator] { ui::RunHandler(this, [&] { ShowTube(designator); }); });
    });
    connect(tabSubs, &TSubstitutesTab::compareRequested, this, [this](const QString& shown, const QString& substitute) {
        // The shown tube comes first in the list, so the compare window measures the substitute
        // against it.
        emit compareRequested({shown, substitute});
    });
    connect(TabSheet3, &TSheetsTab::statusMessage, this, &TframeTubedata::ShowStatus);
    // Besides resizes, a change of current tab also places the lamps again.
    connect(pgeData->tabBar(), &QTabBar::currentChanged, this, [this] { PlaceLamps(); });
}

void TframeTubedata::SetupColumns() {
    // Every column starts 1 pixel wide.
    auto setup = [](QTreeWidget* view, QStringList captions) {
        view->setColumnCount(static_cast<int>(captions.size()));
        view->setHeaderLabels(captions);
        for (int c = 0; c < view->columnCount(); ++c)
            view->setColumnWidth(c, 1);
    };
    QStringList ratings, shortData;
    for (const auto& n : Pack.Ratings.ColumnNames)
        ratings << Q(n);
    for (const auto& n : Pack.ShortData.ColumnNames)
        shortData << Q(n);
    // Mu is appended after the pack's short data names, so it is always the last column.
    shortData << query::MuCaption;
    setup(lvwRatings, ratings);
    setup(lvwShort, shortData);
    browser::SetColumnTips(lvwRatings);
    browser::SetColumnTips(lvwShort);
}

void TframeTubedata::SetFindDialog(TfrmZezaVoFind* dialog) {
    FindDialog = dialog;
    // A null dialog leaves none set; Find then makes a new one on its next call.
    if (FindDialog) FindDialog->CompleteFrom(Pack);
}

TfrmZezaVoFind* TframeTubedata::Find() {
    // The dialog made here has the frame as its Qt parent and is reused afterwards, so the typed
    // text survives from one search to the next.
    if (!FindDialog) SetFindDialog(new TfrmZezaVoFind(this));
    return FindDialog;
}

void TframeTubedata::ShowStatus(const QString& text) { emit statusMessage(text); }

void TframeTubedata::ReportFill(int count) {
    // The fill reports every 50th match as it goes, then the total.
    for (int n = 50; n <= count; n += 50)
        ShowStatus(QString("Searching: found %1 tubes").arg(n));
}

void TframeTubedata::FillList(const std::function<std::vector<std::string>()>& names) {
    ui::TBusyCursor busy;
    ShowStatus("Searching...");
    int count = 0;
    // The final count is reported even when the search throws.
    struct TDone {
        TframeTubedata* Frame;
        const int& Count;
        bool Listed = false;
        ~TDone() {
            Frame->ShowStatus(QString("Done: found %1 tubes").arg(Count));
            if (Listed) emit Frame->filled(Count);
        }
    } done{this, count};
    // The search runs under the busy cursor, after the "Searching..." text.
    const auto found = names();
    QStringList items;
    items.reserve(static_cast<qsizetype>(found.size()));
    for (const auto& n : found)
        items << Q(n);
    ReportFill(static_cast<int>(items.size()));
    SetFilterItems(items);
    // count is set only after the items are listed, so the final status never counts items that
    // were not shown.
    count = static_cast<int>(items.size());
    done.Listed = true;
}

void TframeTubedata::FillFilter(const QString& key) {
    // The key is read inside FillList, within its busy cursor and status reporting.
    FillList([&] { return datapack::FilterDesignators(Pack, S(key)); });
    // An empty result shows no tube, so the previous tube stays on the data side.
    if (lbFilter->count() > 0) {
        {
            const QSignalBlocker block(lbFilter); // the tube is shown once, just below
            lbFilter->setCurrentRow(0);
        }
        ShowTube(lbFilter->item(0)->text());
    }
}

void TframeTubedata::SetFilterItems(const QStringList& designators) {
    lbFilter->setUpdatesEnabled(false);
    // With updates off and signals blocked, clearing and refilling thousands of items neither
    // repaints per item nor fires currentRowChanged, which would show a tube.
    const QSignalBlocker block(lbFilter);
    lbFilter->clear();
    lbFilter->addItems(designators);
    lbFilter->setCurrentRow(-1);
    lbFilter->clearSelection();
    lbFilter->setUpdatesEnabled(true);
}

void TframeTubedata::FindByDesignator() {
    TfrmZezaVoFind* dialog = Find();
    // Cancel, Esc and the close box change nothing: the list and the shown tube stay.
    if (dialog->exec() != QDialog::Accepted) return;
    const QString text = dialog->Text();
    if (text.isEmpty()) {
        ui::ShowInformation(this, query::EmptyFindText);
        return;
    }
    // The typed text becomes a search key before the fill, the same key form that
    // FilterDesignators compares with.
    FillFilter(Q(datapack::SearchKey(S(text))));
}

void TframeTubedata::lbFilterClick() {
    const int row = lbFilter->currentRow();
    // A current row whose item has been deselected, for example by a Ctrl+click, shows nothing.
    if (row >= 0 && lbFilter->item(row)->isSelected()) ShowTube(lbFilter->item(row)->text());
}

void TframeTubedata::labMoreBasingClick() {
    // No tube is shown afterwards: the list holds the basing's tubes with none selected, and the
    // shown tube stays.
    FillList([&] { return datapack::TubesWithBasing(Pack, S(tabPinout->BasingShown())); });
}

// Index 1 of ilsLeds is the lit lamp, index 0 the unlit one.
void TframeTubedata::SetLamp(QLabel* lamp, bool lit) { lamp->setPixmap(ilsLeds[lit ? 1 : 0]); }

void TframeTubedata::PlaceLamps() {
    // Each lamp sits above its tab, wherever the style puts the tabs.
    const std::array<QLabel*, 5> lamps{imgLedPinout, imgLedSubs, imgLedRatings, imgLedShort, imgLedSheets};
    QTabBar* bar = pgeData->tabBar();
    for (int i = 0; i < 5 && i < bar->count(); ++i) {
        const QRect r = bar->tabRect(i);
        // An empty tab rect means the bar has not been laid out yet; the lamps then keep their
        // current positions.
        if (r.isEmpty()) return;
        const QPoint centre = bar->mapTo(pnlRight, r.center());
        // The lamp's left edge goes 8 pixels left of the tab's centre, half the lamp's 16-pixel
        // width. For a tab centred at x 140 in pnlRight, with pnlLed starting at x 0, the lamp
        // moves to x 132.
        lamps[static_cast<std::size_t>(i)]->move(pnlLed->mapFrom(pnlRight, QPoint(centre.x() - 8, 0)).x(), 2);
    }
}

void TframeTubedata::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceLamps();
}

void TframeTubedata::ShowTube(const QString& designator) {
    ui::TBusyCursor busy;
    // The designator is set first, so ShownDesignator names this tube even when a later step
    // throws.
    labType->setText(designator);
    labCurves->hide(); // until the tube is known to have a model
    const query::TTubeDisplay d = query::TubeDisplay(Pack, S(designator));
    // A part that could not be gathered stops the display there, as its error would have while
    // filling that tab: the tabs after it go on showing the previous tube.
    auto reach = [&](query::TDisplayPart part) {
        if (d.FailedPart == part) d.RethrowFailure();
    };
    reach(query::TDisplayPart::Pinout);
    SetLamp(imgLedPinout, tabPinout->Show(d.Pinout));
    reach(query::TDisplayPart::Substitutes);
    HasSubs = tabSubs->Show(d.Substitutes);
    SetLamp(imgLedSubs, HasSubs);
    reach(query::TDisplayPart::Ratings);
    FillRatings(d.Ratings);
    // The previous tube's rows go first: a pack without "Ra" or "S" fails on the tube's first row.
    lvwShort->clear();
    HasShort = false;
    reach(query::TDisplayPart::ShortData);
    FillShort(d.ShortData);
    reach(query::TDisplayPart::Sheets);
    HasSheets = TabSheet3->Show(d.Sheets, d.SheetsLeftOut);
    SetLamp(imgLedSheets, HasSheets);
    for (QLabel* lamp : {imgLedPinout, imgLedSubs, imgLedRatings, imgLedShort, imgLedSheets})
        lamp->repaint();
    // The link shows only when models have been set and ModelFor gives a model for this
    // designator.
    labCurves->setVisible(Models && tubemodel::ModelFor(Pack, *Models, S(designator)).Model);
    // The tube enters the history only after every part has been shown; a throw above skips both
    // this and historyChanged.
    History.Shown(S(designator));
    emit historyChanged();
}

bool TframeTubedata::GoBack() {
    // historyChanged is emitted even when there is nowhere to go and nothing is shown.
    const auto designator = History.Back();
    if (designator) ShowTube(Q(*designator));
    emit historyChanged();
    return designator.has_value();
}

bool TframeTubedata::GoForward() {
    const auto designator = History.Forward();
    if (designator) ShowTube(Q(*designator));
    emit historyChanged();
    return designator.has_value();
}

void TframeTubedata::FillRatings(const query::TTable& ratings) {
    // The lamp is lit when the tube has at least one ratings row.
    HasRatings = !ratings.Rows.empty();
    browser::FillListView(lvwRatings, ratings.Rows, true);
    SetLamp(imgLedRatings, HasRatings);
}

void TframeTubedata::FillShort(const query::TTable& shortData) {
    HasShort = !shortData.Rows.empty();
    browser::FillListView(lvwShort, shortData.Rows, true);
    SetLamp(imgLedShort, HasShort);
}

// Both sheet actions act on the data sheet links tab's own selected row.
void TframeTubedata::lvwSheetsDblClick() { TabSheet3->lvwSheetsDblClick(); }

void TframeTubedata::VisitWebSite() { TabSheet3->VisitWebSite(); }
