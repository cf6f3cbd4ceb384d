#include "fTubedata.h"

#include "Addresses.h"
#include "MonoImage.h"
#include "Pictures.h"
#include "Texts.h"
#include "TextFuncs.h"
#include "TubeDisplay.h"
#include "UiSeam.h"
#include "ViewRules.h"
#include "fFind.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toLatin1().toStdString(); }

// The grey caption bars "Filter" and "Data".
void StyleCaptionBar(QLabel* bar, const char* name) {
    bar->setObjectName(name);
    bar->setFixedHeight(17);
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(p);
    bar->setAlignment(Qt::AlignCenter);
}

QWidget* Spacer(const char* name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setFixedHeight(2);
    return w;
}

// Fills a list view with rows of cell texts and applies the column rule to it.
void FillListView(QTreeWidget* view, const std::vector<std::vector<std::string>>& rows, bool hideEmpty,
                  int minimum = 0, bool cellTips = true) {
    std::vector<std::string> captions;
    for (int c = 0; c < view->columnCount(); ++c)
        captions.push_back(S(view->headerItem()->text(c)));
    view->setUpdatesEnabled(false);
    view->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t c = 0; c < row.size() && static_cast<int>(c) < view->columnCount(); ++c) {
            item->setText(static_cast<int>(c), Q(row[c]));
            // Long notes run past the window's edge; hovering shows them whole.
            if (cellTips && !row[c].empty()) item->setToolTip(static_cast<int>(c), item->text(static_cast<int>(c)));
        }
        items << item;
    }
    view->addTopLevelItems(items);
    const QFontMetrics fm(view->font());
    const auto widths = browser::ColumnWidths(
        captions, rows, [&](const std::string& t) { return fm.horizontalAdvance(Q(t)); }, hideEmpty, minimum);
    for (std::size_t c = 0; c < widths.size(); ++c)
        view->setColumnWidth(static_cast<int>(c), widths[c]);
    view->setUpdatesEnabled(true);
}

} // namespace

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void OpenUrlInBrowser(QWidget* parent, const QString& url) {
    // The address comes from the data pack: one that is not a web address never reaches the desktop.
    if (!url.isEmpty() && !query::MayOpenAddress(S(url))) {
        ui::ShowWarning(parent, Q(query::RefusedAddressText(S(url))));
        return;
    }
    bool started = false;
    {
        ui::TBusyCursor busy;
        started = !url.isEmpty() && ui::OpenUrl(url);
    }
    if (!started)
        ui::ShowWarning(parent, query::BrowserWarning);
}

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
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({100, 500});
}

void TframeTubedata::BuildLeft(QSplitter* splitter) {
    auto* pnlLeft = new QWidget(splitter);
    pnlLeft->setObjectName("pnlLeft");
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
        if (row >= 0 && lbFilter->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton)
            ui::RunHandler(this, [this] { lbFilterClick(); });
    });
}

QTreeWidget* TframeTubedata::MakeListView(const char* name, QWidget* page) {
    auto* view = new QTreeWidget(page);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(false);
    view->header()->setMinimumSectionSize(0); // width 0 hides a column, caption included
    view->header()->setSectionsMovable(false);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(view);
    return view;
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
    const std::array<int, 5> designLeft{16, 66, 123, 177, 252};
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        auto* lamp = new QLabel(pnlLed);
        lamp->setObjectName(lamps[i].second);
        lamp->setGeometry(designLeft[i], 2, 16, 16);
        lamp->setAttribute(Qt::WA_TranslucentBackground);
        *lamps[i].first = lamp;
        SetLamp(lamp, false);
    }
    labType = new QLabel(".", pnlLed);
    labType->setObjectName("labType");
    labType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
    pgeData->addTab(BuildPinoutTab(), "Pinout");

    auto* tabSubs = new QWidget;
    tabSubs->setObjectName("tabSubs");
    lvwSubs = MakeListView("lvwSubs", tabSubs);
    lvwSubs->setHeaderLabels({query::SubstituteCaptions[0], query::SubstituteCaptions[1]});
    lvwSubs->setColumnWidth(0, 120);
    lvwSubs->setColumnWidth(1, 120);
    pgeData->addTab(tabSubs, "Substitutes");

    auto* tabRatings = new QWidget;
    tabRatings->setObjectName("tabRatings");
    lvwRatings = MakeListView("lvwRatings", tabRatings);
    ui::SetHelpKeyword(lvwRatings, "vemopehelp/ratings_column_headings.html");
    pgeData->addTab(tabRatings, "Ratings");

    auto* TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    lvwShort = MakeListView("lvwShort", TabSheet2);
    ui::SetHelpKeyword(lvwShort, "vemopehelp/short_data_column_headings.html");
    pgeData->addTab(TabSheet2, "Short data");

    auto* TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");
    lvwSheets = MakeListView("lvwSheets", TabSheet3);
    QStringList sheetCaptions;
    for (const char* c : query::SheetCaptions)
        sheetCaptions << c;
    lvwSheets->setHeaderLabels(sheetCaptions);
    lvwSheets->setToolTip("Right click for menu");
    lvwSheets->setContextMenuPolicy(Qt::CustomContextMenu);
    pgeData->addTab(TabSheet3, "Data sheet links");

    popSheets = new QMenu(this);
    popSheets->setObjectName("popSheets");
    Opendatasheet1 = popSheets->addAction("&Open data sheet");
    Opendatasheet1->setObjectName("Opendatasheet1");
    Visitwebsite1 = popSheets->addAction("Visit &web site");
    Visitwebsite1->setObjectName("Visitwebsite1");
    v->addWidget(pgeData, 1);
    splitter->addWidget(pnlRight);

    connect(lvwSubs, &QTreeWidget::itemClicked, this, [this] {
        // Showing the substitute rebuilds this very list; let the click finish first.
        QTimer::singleShot(0, this, [this] { ui::RunHandler(this, [this] { lvwSubsClick(); }); });
    });
    connect(lvwSheets, &QTreeWidget::itemDoubleClicked, this, [this] { lvwSheetsDblClick(); });
    connect(lvwSheets, &QWidget::customContextMenuRequested, this, &TframeTubedata::popSheetsPopup);
    connect(Opendatasheet1, &QAction::triggered, this, &TframeTubedata::lvwSheetsDblClick);
    connect(Visitwebsite1, &QAction::triggered, this, &TframeTubedata::VisitWebSite);
    connect(pgeData->tabBar(), &QTabBar::currentChanged, this, [this] { PlaceLamps(); });
}

QWidget* TframeTubedata::BuildPinoutTab() {
    auto* tabPinout = new QWidget;
    tabPinout->setObjectName("tabPinout");
    auto* h = new QHBoxLayout(tabPinout);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    auto* pnlPinoutLeft = new QWidget(tabPinout);
    pnlPinoutLeft->setObjectName("pnlPinoutLeft");
    pnlPinoutLeft->setFixedWidth(129);
    imgPinout = new QLabel(pnlPinoutLeft);
    imgPinout->setObjectName("imgPinout");
    imgPinout->setGeometry(0, 0, 120, 120);
    imgPinout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* Bevel1 = new QFrame(pnlPinoutLeft);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(0, 0, 120, 120);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    labPinout = new QLabel(".", pnlPinoutLeft);
    labPinout->setObjectName("labPinout");
    labPinout->setGeometry(0, 128, 125, 13);
    labDesc = new QLabel(".", pnlPinoutLeft);
    labDesc->setObjectName("labDesc");
    labDesc->setGeometry(0, 144, 125, 13);
    for (QLabel* l : {labPinout, labDesc}) {
        QFont f = l->font();
        f.setPixelSize(11);
        l->setFont(f);
    }
    labMoreBasing = new TClickLabel("Click here to see a list of tubes with this pinout type", pnlPinoutLeft);
    labMoreBasing->setObjectName("labMoreBasing");
    labMoreBasing->setGeometry(0, 160, 125, 33);
    labMoreBasing->setWordWrap(true);
    labMoreBasing->setCursor(Qt::PointingHandCursor);
    QFont linkFont = labMoreBasing->font();
    linkFont.setUnderline(true);
    linkFont.setPixelSize(11);
    labMoreBasing->setFont(linkFont);
    labMoreBasing->setStyleSheet("color: blue;");
    // Two lines of the link fit the design height only in narrow fonts; grow it with the font
    // and move the pin list down, rather than cut the link's last line off.
    const int linkHeight = std::max(33, labMoreBasing->heightForWidth(125));
    labMoreBasing->setFixedHeight(linkHeight);
    memPinout = new QPlainTextEdit("Pinout details", pnlPinoutLeft);
    memPinout->setObjectName("memPinout");
    memPinout->setGeometry(0, 160 + linkHeight - 1, 125, 97);
    pnlPinoutLeft->setMinimumHeight(memPinout->geometry().bottom() + 1);
    memPinout->setReadOnly(true);
    memPinout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memPinout->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui::SetHelpKeyword(memPinout, "vemopehelp/pin_descriptions.html");
    h->addWidget(pnlPinoutLeft, 0, Qt::AlignTop);

    pnlPinoutRight = new QFrame(tabPinout);
    pnlPinoutRight->setObjectName("pnlPinoutRight");
    pnlPinoutRight->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pnlPinoutRight->setAutoFillBackground(true);
    QPalette p = pnlPinoutRight->palette();
    p.setColor(QPalette::Window, Qt::white);
    pnlPinoutRight->setPalette(p);
    imgSchematic = new QLabel(pnlPinoutRight);
    imgSchematic->setObjectName("imgSchematic");
    imgSchematic->setGeometry(0, 0, 300, 280);
    imgSchematic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    h->addWidget(pnlPinoutRight, 1);

    connect(labMoreBasing, &TClickLabel::clicked, this,
            [this] { ui::RunHandler(this, [this] { labMoreBasingClick(); }); });
    return tabPinout;
}

void TframeTubedata::SetupColumns() {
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
    shortData << query::MuCaption;
    setup(lvwRatings, ratings);
    setup(lvwShort, shortData);
}

TfrmZezaVoFind* TframeTubedata::Find() {
    if (!FindDialog) FindDialog = new TfrmZezaVoFind(this);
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
        ~TDone() { Frame->ShowStatus(QString("Done: found %1 tubes").arg(Count)); }
    } done{this, count};
    const auto found = names();
    QStringList items;
    items.reserve(static_cast<qsizetype>(found.size()));
    for (const auto& n : found)
        items << Q(n);
    ReportFill(static_cast<int>(items.size()));
    SetFilterItems(items);
    count = static_cast<int>(items.size());
}

void TframeTubedata::FillFilter(const QString& key) {
    FillList([&] { return datapack::FilterDesignators(Pack, S(key)); });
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
    const QSignalBlocker block(lbFilter);
    lbFilter->clear();
    lbFilter->addItems(designators);
    lbFilter->setCurrentRow(-1);
    lbFilter->clearSelection();
    lbFilter->setUpdatesEnabled(true);
}

void TframeTubedata::FindByDesignator() {
    TfrmZezaVoFind* dialog = Find();
    if (dialog->exec() != QDialog::Accepted) return;
    const QString text = dialog->Text();
    if (text.isEmpty()) {
        ui::ShowInformation(this, query::EmptyFindText);
        return;
    }
    FillFilter(Q(datapack::SearchKey(S(text))));
}

void TframeTubedata::lbFilterClick() {
    const int row = lbFilter->currentRow();
    if (row >= 0 && lbFilter->item(row)->isSelected()) ShowTube(lbFilter->item(row)->text());
}

void TframeTubedata::lvwSubsClick() {
    const QList<QTreeWidgetItem*> selected = lvwSubs->selectedItems();
    if (!selected.isEmpty()) ShowTube(selected.first()->text(0));
}

void TframeTubedata::labMoreBasingClick() {
    FillList([&] { return datapack::TubesWithBasing(Pack, S(labPinout->text())); });
}

void TframeTubedata::SetLamp(QLabel* lamp, bool lit) {
    lamp->setPixmap(ilsLeds[lit ? 1 : 0]);
}

void TframeTubedata::PlaceLamps() {
    // Each lamp sits above its tab, wherever the style puts the tabs.
    const std::array<QLabel*, 5> lamps{imgLedPinout, imgLedSubs, imgLedRatings, imgLedShort, imgLedSheets};
    QTabBar* bar = pgeData->tabBar();
    for (int i = 0; i < 5 && i < bar->count(); ++i) {
        const QRect r = bar->tabRect(i);
        if (r.isEmpty()) return;
        const QPoint centre = bar->mapTo(pnlRight, r.center());
        lamps[static_cast<std::size_t>(i)]->move(pnlLed->mapFrom(pnlRight, QPoint(centre.x() - 8, 0)).x(), 2);
    }
}

void TframeTubedata::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceLamps();
}

void TframeTubedata::ShowTube(const QString& designator) {
    ui::TBusyCursor busy;
    labType->setText(designator);
    const query::TTubeDisplay d = query::TubeDisplay(Pack, S(designator));
    // A part that could not be gathered stops the display there, as its error would have while
    // filling that tab: the tabs after it go on showing the previous tube.
    auto reach = [&](query::TDisplayPart part) {
        if (d.FailedPart == part) d.RethrowFailure();
    };
    reach(query::TDisplayPart::Pinout);
    FillPinout(d.Pinout);
    reach(query::TDisplayPart::Substitutes);
    FillSubs(d.Substitutes);
    reach(query::TDisplayPart::Ratings);
    FillRatings(d.Ratings);
    // The previous tube's rows go first: a pack without "Ra" or "S" fails on the tube's first row.
    lvwShort->clear();
    HasShort = false;
    reach(query::TDisplayPart::ShortData);
    FillShort(d.ShortData);
    reach(query::TDisplayPart::Sheets);
    FillSheets(d.Sheets, d.SheetsLeftOut);
    for (QLabel* lamp : {imgLedPinout, imgLedSubs, imgLedRatings, imgLedShort, imgLedSheets})
        lamp->repaint();
}

void TframeTubedata::FillPinout(const query::TPinoutPart& pinout) {
    if (!pinout.HasBasing) {
        labPinout->setText(Q(pinout.BasingCaption()));
        labPinout->setToolTip({});
        labDesc->setToolTip({});
        imgPinout->hide();
        labDesc->clear();
        memPinout->clear();
        labMoreBasing->hide();
        imgSchematic->hide();
        SetLamp(imgLedPinout, false);
        return;
    }
    SchematicPicture = {};
    // The base picture is drawn over the previous one: a base the store lacks leaves it standing.
    Pack.DecodeBitmap(pinout.BaseName, PinoutPicture);
    Pack.DecodeBitmap(pinout.BasingName, SchematicPicture);
    imgPinout->setPixmap(QPixmap::fromImage(browser::MonoToImage(PinoutPicture)));
    if (SchematicPicture.Width > 0)
        imgSchematic->setPixmap(QPixmap::fromImage(browser::MonoToImage(SchematicPicture)));
    else
        imgSchematic->clear();
    const int left = browser::CentredOffset(pnlPinoutRight->width(), SchematicPicture.Width);
    const int top = browser::CentredOffset(pnlPinoutRight->height(), SchematicPicture.Height);
    imgSchematic->setGeometry(left, top, std::max(300, SchematicPicture.Width), std::max(280, SchematicPicture.Height));
    imgSchematic->show();
    imgSchematic->repaint();
    imgPinout->show();
    imgPinout->repaint();
    labPinout->setText(Q(pinout.BasingCaption()));
    labDesc->setText(Q(pinout.Description));
    // The labels are narrow; the whole text is one hover away.
    labPinout->setToolTip(labPinout->text());
    labDesc->setToolTip(labDesc->text());
    QStringList lines;
    for (const auto& line : pinout.PinLines())
        lines << Q(line);
    memPinout->setPlainText(lines.join('\n'));
    labMoreBasing->show();
    SetLamp(imgLedPinout, true);
}

void TframeTubedata::FillSubs(const std::vector<query::TSubstituteLine>& substitutes) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& s : substitutes)
        rows.push_back({s.Designator, s.CategoryText});
    HasSubs = !rows.empty();
    FillListView(lvwSubs, rows, false, 120);
    SetLamp(imgLedSubs, HasSubs);
}

void TframeTubedata::FillRatings(const query::TTable& ratings) {
    HasRatings = !ratings.Rows.empty();
    FillListView(lvwRatings, ratings.Rows, true);
    SetLamp(imgLedRatings, HasRatings);
}

void TframeTubedata::FillShort(const query::TTable& shortData) {
    HasShort = !shortData.Rows.empty();
    FillListView(lvwShort, shortData.Rows, true);
    SetLamp(imgLedShort, HasShort);
}

void TframeTubedata::FillSheets(const std::vector<datapack::TSheetRow>& sheets, int64_t leftOut) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& s : sheets)
        rows.push_back(browser::SheetCells(s));
    HasSheets = !rows.empty();
    FillListView(lvwSheets, rows, false, 0, false); // its own hint, "Right click for menu", stays
    for (int i = 0; i < lvwSheets->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvwSheets->topLevelItem(i);
        item->setData(0, Qt::UserRole, sheets[static_cast<std::size_t>(i)].SiteIndex);
        item->setToolTip(4, item->text(4)); // long addresses run past the window's edge
    }
    if (leftOut > 0) ShowStatus(Q(query::SheetsLeftOutText(leftOut)));
    SetLamp(imgLedSheets, HasSheets);
}

void TframeTubedata::lvwSheetsDblClick() {
    const QList<QTreeWidgetItem*> selected = lvwSheets->selectedItems();
    if (selected.isEmpty()) return;
    OpenUrlInBrowser(this, selected.first()->text(4));
}

void TframeTubedata::VisitWebSite() {
    const QList<QTreeWidgetItem*> selected = lvwSheets->selectedItems();
    if (selected.isEmpty()) return;
    const int site = selected.first()->data(0, Qt::UserRole).toInt();
    // A site number the table lacks gives its error box alone, not also the browser warning.
    ui::RunHandler(this, [&] { OpenUrlInBrowser(this, Q(Pack.Sites.SiteUrl(site))); });
}

void TframeTubedata::popSheetsPopup(const QPoint& pos) {
    const bool any = !lvwSheets->selectedItems().isEmpty();
    Opendatasheet1->setEnabled(any);
    Visitwebsite1->setEnabled(any);
    popSheets->popup(lvwSheets->viewport()->mapToGlobal(pos));
}
