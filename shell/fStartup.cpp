/*
 * Shows the start-up window and loads the data pack behind it. The constructor builds a
 * fixed-size, always-on-top window with no close box, holding the picture, the titles and a status
 * bar, centred on the primary screen. The load runs in FormActivate, on the first activation only.
 * Each loader stage goes to ShowProgress, which puts it in the status bar, emits progress and
 * processes events so the window repaints during the blocking load. A failed load shows an error
 * box and sets Failed for the caller to read.
 */
#include "fStartup.h"

#include "Loader.h"
#include "Pictures.h"
#include "UiSeam.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
constexpr int PictureWidth = 400, PictureHeight = 200;
}

TfrmZezaVoStartup::TfrmZezaVoStartup(datapack::TDataPack& pack, std::span<const uint8_t> bytes, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Pack(pack), Bytes(bytes) {
    setObjectName("frmZezaVoStartup");
    setWindowTitle("Loading...");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(4, 8, 20));
    pal.setColor(QPalette::WindowText, QColor(225, 232, 245));
    setPalette(pal);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* picture = new QLabel(this);
    picture->setObjectName("imgStartup");
    picture->setPixmap(pictures::StartupPicture());
    picture->setFixedSize(PictureWidth, PictureHeight);
    v->addWidget(picture);

    labApplication = new QLabel(this);
    labApplication->setObjectName("labApplication");
    QFont bold = labApplication->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    labApplication->setFont(bold);
    labApplication->setStyleSheet("color: white;");
    auto* labSubtitle = new QLabel("Vacuum tube data with parametric search", this);
    labSubtitle->setObjectName("labSubtitle");
    auto* labCopyright = new QLabel("Copyright \u00a9 the VEMO Zerivavi Rozezor authors", this);
    labCopyright->setObjectName("labCopyright");
    for (QLabel* l : {labApplication, labSubtitle, labCopyright}) {
        l->setContentsMargins(12, 0, 12, 0);
        v->addWidget(l);
    }
    v->addSpacing(6);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setAutoFillBackground(true);
    QPalette sp = StatusBar1->palette();
    // The status bar takes the application's own colours back instead of the dark window palette
    // set above.
    sp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    sp.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    StatusBar1->setPalette(sp);
    v->addWidget(StatusBar1);

    // FormCreate
    labApplication->setText("VEMO Zerivavi Rozezor 1.1");
    // Sized after the title text is set, so the fixed size fits the title.
    setFixedSize(sizeHint());
    // Centres the client rectangle, not the frame, on the primary screen's free area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmZezaVoStartup::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TfrmZezaVoStartup::ShowProgress(const QString& text) {
    StatusBar1->showMessage(text);
    emit progress(text);
    // Without this, the message would not be painted until the load returned.
    QApplication::processEvents();
}

void TfrmZezaVoStartup::FormActivate() {
    // Every activation would otherwise load the pack again over the tables in use.
    if (Started) return;
    Started = true;
    // Lets the window finish painting before the load blocks the event loop.
    QApplication::processEvents();
    ShowProgress("Initialising");
    datapack::TLoadResult result;
    {
        ui::TBusyCursor busy;
        result = datapack::LoadDataPack(Pack, Bytes, [this](const std::string& stage) {
            ShowProgress(QString::fromLatin1(stage.data(), static_cast<qsizetype>(stage.size())));
        });
    }
    if (!result.Ok) {
        ui::ShowError(this,
                      QString::fromLocal8Bit(result.Message.data(), static_cast<qsizetype>(result.Message.size())));
        Failed = true;
    }
    // Shown after a failure as well.
    ShowProgress("Loading main application");
}
