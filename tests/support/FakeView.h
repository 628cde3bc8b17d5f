/*
 * Implements MainView's overrides by storing into or returning plain public fields, so a test can
 * set inputs and inspect what the monitor wrote without any widget. Reports sit in an array
 * indexed by the slot's integer value. The connection list and the selection index are kept in
 * step by clearConnections, setConnections and removeConnection, which reset or shift the index
 * whenever the rows change.
 */
#pragma once

#include "monitor/MainView.h"

#include <QStringList>

// The main window as plain data, for tests of the monitor and the accounting.
class FakeView : public MainView {
public:
    QString reports[ReportSlotCount];
    bool statePictureOnline = false;
    bool windowIconOnline = false;
    // Counts calls to setStatePicture, so a test can tell a repeated set of the same picture from
    // no set at all.
    int statePictureSets = 0;
    bool highlighted = false;
    QStringList connections;
    // -1 means no row is selected; clearing or replacing the list resets it to -1.
    int selected = -1;
    bool listEnabled = true;
    bool autoPing = false;
    int soundState = 0;
    bool autoStart = false;
    bool shown = false;
    bool minimized = false;
    int bannerWidth = 14400;
    int bannerLeft = 0;
    // Stays -1 until setBannerPointerFrame is first called.
    int pointerFrame = -1;

    void setReport(ReportSlot slot, const QString& text) override
    {
        // The slot's enum value is the array index, so it must be below ReportSlotCount.
        reports[static_cast<int>(slot)] = text;
    }
    QString report(ReportSlot slot) const override { return reports[static_cast<int>(slot)]; }
    void setStatePicture(bool online) override
    {
        statePictureOnline = online;
        ++statePictureSets;
    }
    void setWindowStateIcon(bool online) override { windowIconOnline = online; }
    void setFiguresHighlighted(bool online) override { highlighted = online; }
    void clearConnections() override
    {
        connections.clear();
        selected = -1;
    }
    void addConnection(const QString& name) override { connections << name; }
    void setConnections(const QStringList& names) override
    {
        connections = names;
        selected = -1;
    }
    int connectionCount() const override { return int(connections.size()); }
    // QStringList::value yields an empty string for an index out of range rather than failing.
    QString connectionText(int index) const override { return connections.value(index); }
    int selectedConnectionIndex() const override { return selected; }
    void selectConnectionIndex(int index) override { selected = index; }
    // Keeps the selection on the same name: removing the selected row clears it, and removing a
    // row above it shifts it down. For example, with row 3 selected, removing row 1 leaves row 2
    // selected.
    void removeConnection(int index) override
    {
        connections.removeAt(index);
        if (selected == index)
            selected = -1;
        else if (selected > index)
            --selected;
    }
    void setConnectionListEnabled(bool enabled) override { listEnabled = enabled; }
    bool connectionListEnabled() const override { return listEnabled; }
    int soundCheckState() const override { return soundState; }
    void setSoundCheckState(int state) override { soundState = state; }
    bool autoPingChecked() const override { return autoPing; }
    void setAutoPingChecked(bool checked) override { autoPing = checked; }
    bool autoStartChecked() const override { return autoStart; }
    void setAutoStartChecked(bool checked) override { autoStart = checked; }
    void showWindow() override
    {
        shown = true;
        minimized = false;
    }
    // Hiding clears both flags, while minimizing sets both: a minimized window still counts as
    // shown, unlike a hidden one.
    void hideWindow() override { shown = minimized = false; }
    void minimizeWindow() override { shown = minimized = true; }
    bool windowShown() const override { return shown; }
    bool windowMinimized() const override { return minimized; }
    int bannerWidthTwips() const override { return bannerWidth; }
    void setBannerLeft(int twips) override { bannerLeft = twips; }
    void setBannerPointerFrame(int frame) override { pointerFrame = frame; }
};
