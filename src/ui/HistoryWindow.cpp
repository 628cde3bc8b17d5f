/*
 * Shows the monthly sums of one connection from the history database as a table and a chart.
 * reload opens the database read-only if it is not open yet and records its data version. It then
 * rebuilds the connection list from the data file's connections plus those stored in the database.
 * showConnection queries the sums for every stored spelling of the chosen name and fills the note,
 * the table and the chart. A timer calls refreshIfChanged, which reloads only while the database
 * is still closed or after its data version has changed.
 */
#include "ui/HistoryWindow.h"

#include "accounting/ConnectionStore.h"
#include "history/HistoryReport.h"
#include "history/ReportCommand.h"
#include "history/ReportText.h"
#include "ui/HistoryChartView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

HistoryWindow::HistoryWindow(QString folder, const QString& connection, QWidget* parent)
    : QWidget(parent), m_folder(std::move(folder)), m_connections(new QComboBox(this)),
      m_note(new QLabel(this)), m_table(new QTableWidget(this)),
      m_chart(new HistoryChartView(this)), m_timer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Tarifwacht – Verlauf"));
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Verbindung:"), this);
    label->setBuddy(m_connections);
    top->addWidget(label);
    top->addWidget(m_connections, 1);

    m_table->setColumnCount(6);
    m_table->setHorizontalHeaderLabels(
        {"Monat", "Sitzungen", "Zeit", "Kosten", "Empfangen", "Gesendet"});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_note);
    layout->addWidget(m_table, 2);
    layout->addWidget(m_chart, 3);
    // The window is sized once, at construction, to the screen it starts on.
    resize(sizeFor(screen()->availableGeometry().size()));

    // Any change of the chosen connection, whether by the user or by code, redraws the table and
    // chart. reload blocks this signal while it refills the list.
    connect(m_connections, &QComboBox::currentIndexChanged, this, [this] { showConnection(); });
    connect(m_timer, &QTimer::timeout, this, &HistoryWindow::refreshIfChanged);
    m_timer->start(RefreshMs);

    // reload fills the list first, so the wanted connection can be looked up among the names
    // shown. An empty or unknown name leaves the first entry chosen; changing the index emits
    // currentIndexChanged, which shows the new connection.
    reload();
    QStringList shown;
    for (int i = 0; i < m_connections->count(); ++i)
        shown << m_connections->itemText(i);
    const qsizetype wanted = IndexOfConnection(shown, connection);
    if (!connection.isEmpty() && wanted >= 0)
        m_connections->setCurrentIndex(int(wanted));
}

// Returns the preferred size, shrunk in each direction to what the screen has left after the
// frame: the width loses one allowance and the height two.
QSize HistoryWindow::sizeFor(QSize available)
{
    // The frame: borders on both sides, the title bar and a border above and below.
    return PreferredSize.boundedTo(available - QSize(FrameAllowance, FrameAllowance * 2));
}

void HistoryWindow::refreshIfChanged()
{
    // A database that could not be opened yet, such as before the first booked session, is tried
    // again on every tick.
    if (!m_store.isOpen()) {
        reload();
        return;
    }
    if (m_store.dataVersion() != m_seenVersion)
        reload();
}

void HistoryWindow::reload()
{
    if (!m_store.isOpen())
        m_store.open(m_folder + QStringLiteral("Verlauf.sqlite"), HistoryStore::Mode::ReadOnly);
    // -1 is recorded while the store is closed; refreshIfChanged compares versions only once the
    // store is open.
    m_seenVersion = m_store.isOpen() ? m_store.dataVersion() : -1;

    // The selection is read before the list is cleared, so it survives a reload as long as its
    // name is still present; otherwise the first entry is chosen.
    const QString selected = m_connections->currentText();
    QStringList names = DataFileConnections(m_folder + QStringLiteral("Tarifwacht.dll"));
    // A failed query gives no stored names, which leaves only the data file's names.
    m_stored = m_store.isOpen() ? m_store.connections().value_or(QStringList()) : QStringList();
    // A stored name is appended only when IndexOfConnection finds no match for it among the names
    // already listed, so a connection stored under another spelling appears once.
    for (const QString& name : m_stored)
        if (IndexOfConnection(names, name) < 0)
            names << name;
    {
        // The signals are blocked so that clearing and refilling the list does not call
        // showConnection for each step; it is called once below instead.
        const QSignalBlocker block(m_connections);
        m_connections->clear();
        m_connections->addItems(names);
        const int index = m_connections->findText(selected);
        m_connections->setCurrentIndex(index >= 0 ? index : 0);
    }
    showConnection();
}

void HistoryWindow::showConnection()
{
    const QString name = m_connections->currentText();
    QList<HistoryStore::Sum> sums;
    if (m_store.isOpen() && !name.isEmpty()) {
        // Every spelling the accounting takes for this record.
        HistoryStore::Filter filter;
        for (const QString& stored : m_stored)
            if (SameConnection(stored, name))
                filter.connections << stored;
        // With no stored spelling the store is not queried and the sums stay empty; a failed query
        // also leaves them empty.
        if (!filter.connections.isEmpty())
            sums = m_store.sums(filter, HistoryStore::Grouping::Month).value_or(sums);
    }
    if (!m_store.isOpen())
        m_note->setText(QStringLiteral("Noch kein Verlauf: er beginnt mit der ersten "
                                       "gebuchten Sitzung."));
    else if (sums.isEmpty())
        m_note->setText(QStringLiteral("Keine Sitzungen dieser Verbindung im Verlauf."));
    else
        m_note->clear();
    // The label is hidden while it is empty, so the table can take its space.
    m_note->setVisible(!m_note->text().isEmpty());

    const QLocale locale;
    m_table->setRowCount(int(sums.size()));
    for (int row = 0; row < sums.size(); ++row) {
        const HistoryStore::Sum& sum = sums.at(row);
        const bool measured = sum.measuredSessions > 0;
        // A month with no costed session shows a dash. A month where only some sessions are
        // costed, for example 3 of 5, shows its cost with "*" appended.
        QString cost = sum.costedSessions > 0 ? MoneyText(sum.cost, locale) : QStringLiteral("–");
        if (sum.costedSessions < sum.sessions)
            cost += u'*';
        const QStringList cells{
            BucketLabel(sum.bucket),
            locale.toString(sum.sessions),
            ClockText(sum.seconds),
            cost,
            VolumeText(measured ? std::optional<quint64>(sum.received) : std::nullopt, locale),
            VolumeText(measured ? std::optional<quint64>(sum.sent) : std::nullopt, locale)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            // Every column except the month label is right-aligned.
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
    }
    if (!sums.isEmpty())
        m_table->scrollToBottom();
    // The chart is set even when there are no sums, so it never keeps the bars of the connection
    // chosen before.
    m_chart->setChart(ChartBars(sums, false), ChartTitle(name, false));
}
