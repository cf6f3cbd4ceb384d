#pragma once
// The start-up window: shown first, it loads the whole data pack stage by stage and
// names each stage in its status bar. A failure is shown once and remembered in LoadFailed.

#include <QWidget>

#include <cstdint>
#include <span>

namespace datapack {
struct TDataPack;
}

class QLabel;
class QStatusBar;

class TfrmZezaVoStartup final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmZezaVoStartup)
public:
    // `pack` is filled from `bytes` when the window is first activated (or FormActivate is called).
    TfrmZezaVoStartup(datapack::TDataPack& pack, std::span<const uint8_t> bytes, QWidget* parent = nullptr);

    // Runs the loading sequence; only the first call does anything, however often the window is activated.
    void FormActivate();
    bool LoadFailed() const { return Failed; }
    bool LoadStarted() const { return Started; }

signals:
    // Each stage text as it is shown.
    void progress(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowProgress(const QString& text);

    datapack::TDataPack& Pack;
    std::span<const uint8_t> Bytes;
    bool Started = false;
    bool Failed = false;
    QLabel* labApplication;
    QStatusBar* StatusBar1;
};
