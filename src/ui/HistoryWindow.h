#pragma once

#include "history/HistoryStore.h"

#include <QSize>
#include <QWidget>

class QComboBox;
class QLabel;
class QTableWidget;
class QTimer;
class HistoryChartView;

// The history of one connection, month by month, as a table and a chart. It only reads, and
// follows the history as the running program adds sessions.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit HistoryWindow(QString folder, const QString& connection = {},
                           QWidget* parent = nullptr);

    // Reads the history again when it has changed (or appeared) since the last look.
    void refreshIfChanged();

    QComboBox* connectionBox() const { return m_connections; }
    QTableWidget* monthTable() const { return m_table; }
    HistoryChartView* chart() const { return m_chart; }

    static constexpr int RefreshMs = 2000;
    static constexpr QSize PreferredSize{720, 640};
    // Room left on the screen for the window frame and title bar.
    static constexpr int FrameAllowance = 30;
    // The window's size on a screen with that much room: whole on it, frame included.
    static QSize sizeFor(QSize available);

private:
    void reload();
    void showConnection();

    QString m_folder;
    HistoryStore m_store;
    qint64 m_seenVersion = -1;
    QStringList m_stored; // the connections as the history spells them
    QComboBox* m_connections;
    QLabel* m_note;
    QTableWidget* m_table;
    HistoryChartView* m_chart;
    QTimer* m_timer;
};
