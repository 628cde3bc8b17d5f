#pragma once

#include "monitor/MainView.h"
#include "ui/MainCommand.h"

#include <QCursor>
#include <QStringList>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The main window: connection list, status, the figures, the commands, the check boxes
// and the maker's banners, laid out at fixed positions. It only shows and reports clicks; the
// program connects the signals to the commands.
class Main : public QWidget, public MainView {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);

    void setReport(ReportSlot slot, const QString& text) override;
    QString report(ReportSlot slot) const override;
    void setStatePicture(bool online) override;
    void setWindowStateIcon(bool online) override;
    void setFiguresHighlighted(bool online) override;

    void clearConnections() override;
    void addConnection(const QString& name) override;
    void setConnections(const QStringList& names) override;
    int connectionCount() const override;
    QString connectionText(int index) const override;
    int selectedConnectionIndex() const override;
    void selectConnectionIndex(int index) override;
    void removeConnection(int index) override;
    void setConnectionListEnabled(bool enabled) override;
    bool connectionListEnabled() const override;

    int soundCheckState() const override;
    void setSoundCheckState(int state) override;
    bool autoPingChecked() const override;
    void setAutoPingChecked(bool checked) override;
    bool autoStartChecked() const override;
    void setAutoStartChecked(bool checked) override;

    void showWindow() override;
    void hideWindow() override;
    void minimizeWindow() override;
    bool windowShown() const override;
    bool windowMinimized() const override;

    int bannerWidthTwips() const override;
    void setBannerLeft(int twips) override;
    void setBannerPointerFrame(int frame) override;

    QCheckBox* soundCheckBox() const { return SoundChk; }
    QCheckBox* autoStartCheckBox() const { return AutoStartChk; }

signals:
    void commandClicked(MainCommand command);
    void conListClicked();
    void autoPingClicked();
    void soundClicked();
    void autoStartClicked();
    void bannerClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onConListActivated(int index);
    // The window's pictures are drawn, and its frame's caption laid out, when it is first
    // shown: a program that waits hidden in the tray never renders them, keeps no pixels and
    // loads no fonts.
    void completeForShowing();
    void drawStatePicture();
    // Shown and not minimized away: its figures and pictures are kept up to date.
    bool inView() const;
    // In view: figures and pictures as they are now, and painting on; else painting off.
    void followView();

    QWidget* Pic = nullptr;
    QLabel* Wic = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* ConList = nullptr;
    QLabel* DlgIcon = nullptr;
    // Indexed by ReportSlot.
    std::array<QLabel*, ReportSlotCount> Report{};
    std::array<QString, ReportSlotCount> m_reports; // what the figures say, shown or not
    std::array<QLabel*, ReportSlotCount> Label1{};  // the status word has no caption
    // Indexed by MainCommand.
    std::array<QPushButton*, MainCommandCount> Command1{};
    QCheckBox* SoundChk = nullptr;
    QCheckBox* AutoPingChk = nullptr;
    QGroupBox* Frame6 = nullptr;
    QLabel* Image1 = nullptr;
    QCheckBox* AutoStartChk = nullptr;

    bool m_completedForShowing = false;
    bool m_watchingExposure = false;
    QCursor m_pointerA;
    QCursor m_pointerB;
    int m_pointerFrame = 0;
    // What the state picture and the window icon show: -1 not set yet, 0 offline, 1 online.
    int m_statePicture = -1; // what the picture is to show, drawn while the window is shown
    int m_statePictureShown = -1;
    qreal m_statePictureRatio = 0;
    int m_windowIconShown = -1;
    // The list entry the user saw last, so that choosing it again is not a change.
    int m_conListIndex = -1;
    // The entries of the connection list, in order.
    QStringList m_connections;
};
