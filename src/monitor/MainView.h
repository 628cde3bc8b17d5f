#pragma once

#include "accounting/ReportSlot.h"

#include <QString>
#include <QStringList>

// What the monitor and the accounting need of the main window. The window implements it
// with real widgets. Setters change the display only; they never raise the controls'
// click handlers, which the callers run themselves where the program expects them.
class MainView {
public:
    virtual ~MainView() = default;

    virtual void setReport(ReportSlot slot, const QString& text) = 0;
    virtual QString report(ReportSlot slot) const = 0;
    virtual void setStatePicture(bool online) = 0; // DlgIcon
    virtual void setWindowStateIcon(bool online) = 0;
    virtual void setFiguresHighlighted(bool online) = 0;

    // The connection list ConList.
    virtual void clearConnections() = 0;
    virtual void addConnection(const QString& name) = 0;
    // The whole list at once, nothing selected: one refill for thousands of connections.
    virtual void setConnections(const QStringList& names) = 0;
    virtual int connectionCount() const = 0;
    virtual QString connectionText(int index) const = 0;
    virtual int selectedConnectionIndex() const = 0; // -1 when nothing is selected
    virtual void selectConnectionIndex(int index) = 0;
    virtual void removeConnection(int index) = 0;
    virtual void setConnectionListEnabled(bool enabled) = 0;
    virtual bool connectionListEnabled() const = 0;

    // The "&Sound" box: 0 unticked, 1 ticked, 2 greyed.
    virtual int soundCheckState() const = 0;
    virtual void setSoundCheckState(int state) = 0;

    virtual bool autoPingChecked() const = 0;
    virtual void setAutoPingChecked(bool checked) = 0;
    virtual bool autoStartChecked() const = 0;
    virtual void setAutoStartChecked(bool checked) = 0;

    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // Minimized into the task bar: put away where no tray icon leads back to a hidden window.
    virtual void minimizeWindow() = 0;
    virtual bool windowShown() const = 0; // also while minimized
    virtual bool windowMinimized() const = 0;

    // The world-map banner: width of the picture, its left edge, the pointer frame (0: A, 1: B).
    virtual int bannerWidthTwips() const = 0;
    virtual void setBannerLeft(int twips) = 0;
    virtual void setBannerPointerFrame(int frame) = 0;
};
