/*
 * A dialog that edits the further elements of one connection's tariff plan: the volume price, the
 * bundle, the day pass, a table of time windows and the cycle on which a new period starts. The
 * constructor builds the widgets and then shows the plan it was given through showPlan, which also
 * lists any stored values that could not be read. "&OK" runs readFields. It checks the fields down
 * the form and stops at the first bad entry with a message. On success it builds a new plan, and
 * Btn_Click keeps that plan in m_plan before accepting. Faults from the stored record are carried
 * into the new plan only for keys whose values the user left unchanged.
 */
#include "ui/TarifelementeForm.h"

#include "accounting/NumberText.h"
#include "accounting/TariffPlanRecord.h"
#include "accounting/TimeWindowsText.h"
#include "platform/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/TariffPlanEntry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The captions of the seven day columns, Monday first; index d is both table column d and
// TimeWindow::days[d].
const char* const DayNames[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

// Every number of days a period may run, and more: a century.
constexpr int MostCycleDays = 36525;
// As many passes as a year has days.
constexpr int MostPasses = 366;

// A fixed width keeps every number field the same size, so the fields line up whatever text they
// hold.
QLineEdit* makeField(QWidget* parent, const QString& name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFixedWidth(70);
    return field;
}

// A row of the form: caption, field, unit.
void addRow(QGridLayout* grid, const QString& caption, QLineEdit* field, const QString& unit)
{
    // The new row goes below the rows already in the grid, so the calls stack the rows in the
    // order they are made.
    const int row = grid->rowCount();
    auto* label = new QLabel(caption);
    // The buddy lets the mnemonic in the caption, such as Alt+P for "&Preis:", move the focus into
    // the field.
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(new QLabel(unit), row, 2);
}

// The record's keys as the plan would write them, faults left out.
std::vector<std::pair<QString, std::optional<QString>>> keysOf(TariffPlan plan)
{
    // The plan arrives as a copy, so clearing its faults leaves the caller's plan as it was, and
    // the compare in readFields sees only written values.
    plan.faults.clear();
    return TariffPlanValues(plan);
}

} // namespace

// The plan is moved into m_plan and stays the dialog's result. The dialogs reference is used for
// every refusal message, so it must outlive the form.
TarifelementeForm::TarifelementeForm(Dialogs& dialogs, const QString& connection, TariffPlan plan,
                                     QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_plan(std::move(plan))
{
    setObjectName(QStringLiteral("TarifelementeForm"));
    setFont(FormFont(8.25));
    setWindowTitle(QStringLiteral("Tarifwacht: Weitere Tarifelemente von ") + connection);

    auto* intro = new QLabel(
        QStringLiteral("Jedes Element ist frei: 0 oder leer heißt, der Tarif hat es nicht. Beträge "
                       "in Euro (1,5 Cent = 0,015).\nDer Preis pro MB gilt über das "
                       "Inklusivvolumen hinaus. 1 KB = 1.024 Byte, 1 MB = 1.024 KB."),
        this);

    // This label stays hidden unless showPlan finds faults in the plan.
    FehlerLbl = new QLabel(this);
    FehlerLbl->setObjectName(QStringLiteral("FehlerLbl"));
    FehlerLbl->setStyleSheet(QStringLiteral("color: #a00000"));

    // Lines are broken by hand: a label that wraps by itself inside a box is given too little
    // height, and what follows is drawn over it.
    // Volume and passes side by side, so that the dialog fits a small screen.
    auto* volume = new QGroupBox(QStringLiteral("Volumen"), this);
    auto* volumeGrid = new QGridLayout(volume);
    volumeGrid->setVerticalSpacing(2);
    PreisProMBTxb = makeField(volume, QStringLiteral("PreisProMBTxb"));
    KBTaktungTxb = makeField(volume, QStringLiteral("KBTaktungTxb"));
    InklusivMBTxb = makeField(volume, QStringLiteral("InklusivMBTxb"));
    addRow(volumeGrid, QStringLiteral("&Preis:"), PreisProMBTxb, QStringLiteral("pro MB"));
    addRow(volumeGrid, QStringLiteral("&Taktung:"), KBTaktungTxb,
           QStringLiteral("KB (1 KB = 1.024 Byte)"));
    addRow(volumeGrid, QStringLiteral("&Inklusive:"), InklusivMBTxb,
           QStringLiteral("MB pro Periode"));

    auto* pass = new QGroupBox(QStringLiteral("Tagespass"), this);
    auto* passGrid = new QGridLayout(pass);
    passGrid->setVerticalSpacing(2);
    TagespassTxb = makeField(pass, QStringLiteral("TagespassTxb"));
    TagespassMaxTxb = makeField(pass, QStringLiteral("TagespassMaxTxb"));
    addRow(passGrid, QStringLiteral("Pr&eis:"), TagespassTxb,
           QStringLiteral("pro Tag mit Verbindung"));
    addRow(passGrid, QStringLiteral("Hö&chstens:"), TagespassMaxTxb,
           QStringLiteral("pro Periode (0 = beliebig)"));

    auto* windows = new QGroupBox(QStringLiteral("Zeitfenster"), this);
    auto* windowsBox = new QVBoxLayout(windows);
    // The table's columns are the seven day check boxes, then FromColumn, ToColumn,
    // PerMinuteColumn and PerMBColumn.
    ZeitfensterTbl = new QTableWidget(0, ColumnCount, windows);
    ZeitfensterTbl->setObjectName(QStringLiteral("ZeitfensterTbl"));
    QStringList headers;
    for (const char* day : DayNames)
        headers << QString::fromLatin1(day);
    headers << QStringLiteral("von") << QStringLiteral("bis") << QStringLiteral("pro Minute")
            << QStringLiteral("pro MB");
    ZeitfensterTbl->setHorizontalHeaderLabels(headers);
    // Each row is 22 pixels high. The minimum height below uses this: a 24-pixel header plus five
    // rows of 22, plus the frame on both sides.
    ZeitfensterTbl->verticalHeader()->setDefaultSectionSize(22);
    for (int day = 0; day < 7; ++day)
        ZeitfensterTbl->setColumnWidth(day, 28);
    ZeitfensterTbl->setColumnWidth(FromColumn, 52);
    ZeitfensterTbl->setColumnWidth(ToColumn, 52);
    ZeitfensterTbl->setColumnWidth(PerMinuteColumn, 80);
    // The last column, pro MB, takes whatever width is left over.
    ZeitfensterTbl->horizontalHeader()->setStretchLastSection(true);
    ZeitfensterTbl->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab goes on through the form; the arrow keys go from cell to cell.
    ZeitfensterTbl->setTabKeyNavigation(false);
    // Room for five windows: more than carriers combine.
    ZeitfensterTbl->setMinimumHeight(24 + 5 * 22 + 2 * ZeitfensterTbl->frameWidth());
    windowsBox->addWidget(ZeitfensterTbl);
    auto* windowButtons = new QHBoxLayout;
    HinzufuegenBtn = new QPushButton(QStringLiteral("&Hinzufügen"), windows);
    HinzufuegenBtn->setObjectName(QStringLiteral("HinzufuegenBtn"));
    EntfernenBtn = new QPushButton(QStringLiteral("E&ntfernen"), windows);
    EntfernenBtn->setObjectName(QStringLiteral("EntfernenBtn"));
    auto* windowNote = new QLabel(
        QStringLiteral("Zeiten als 22:00; bis 24:00 heißt bis Mitternacht. Ein Fenster darf\n"
                       "über Mitternacht reichen (22:00 bis 06:00) und zählt zu dem Tag,\n"
                       "an dem es beginnt. Es gilt das erste passende Fenster."),
        windows);
    windowButtons->addWidget(windowNote, 1);
    windowButtons->addWidget(HinzufuegenBtn, 0, Qt::AlignTop);
    windowButtons->addWidget(EntfernenBtn, 0, Qt::AlignTop);
    windowsBox->addLayout(windowButtons);
    // A new window applies on every day. The hours that addWindow filled in from a default
    // TimeWindow are blanked, and the cursor waits in the row's von cell.
    connect(HinzufuegenBtn, &QPushButton::clicked, this, [this] {
        TimeWindow window;
        window.days.fill(true);
        addWindow(window);
        // addWindow always appends, so the new row is the last one.
        const int row = ZeitfensterTbl->rowCount() - 1;
        // The hours are the user's to say.
        ZeitfensterTbl->item(row, FromColumn)->setText(QString());
        ZeitfensterTbl->item(row, ToColumn)->setText(QString());
        ZeitfensterTbl->setCurrentCell(row, FromColumn);
        ZeitfensterTbl->setFocus();
    });
    // Removes the current row or, when no row is current, the last row. On an empty table the row
    // is -1 and nothing is removed.
    connect(EntfernenBtn, &QPushButton::clicked, this, [this] {
        const int row = ZeitfensterTbl->currentRow() >= 0 ? ZeitfensterTbl->currentRow()
                                                          : ZeitfensterTbl->rowCount() - 1;
        if (row >= 0)
            ZeitfensterTbl->removeRow(row);
    });

    auto* cycle = new QGroupBox(QStringLiteral("Neue Periode von selbst (um 00:00 Uhr)"), this);
    auto* cycleGrid = new QGridLayout(cycle);
    cycleGrid->setVerticalSpacing(2);
    OhneZyklusOpt = new QRadioButton(QStringLiteral("&keine: nur mit „Neue Periode“"), cycle);
    OhneZyklusOpt->setObjectName(QStringLiteral("OhneZyklusOpt"));
    MonatstagOpt = new QRadioButton(QStringLiteral("jeden &Monat am Tag"), cycle);
    MonatstagOpt->setObjectName(QStringLiteral("MonatstagOpt"));
    AlleTageOpt = new QRadioButton(QStringLiteral("a&lle"), cycle);
    AlleTageOpt->setObjectName(QStringLiteral("AlleTageOpt"));
    MonatstagTxb = makeField(cycle, QStringLiteral("MonatstagTxb"));
    AlleTageTxb = makeField(cycle, QStringLiteral("AlleTageTxb"));
    cycleGrid->addWidget(OhneZyklusOpt, 0, 0, 1, 3);
    cycleGrid->addWidget(MonatstagOpt, 1, 0);
    cycleGrid->addWidget(MonatstagTxb, 1, 1);
    cycleGrid->addWidget(
        new QLabel(QStringLiteral("(1 bis 31; ein kürzerer Monat nimmt seinen letzten Tag)")), 1,
        2);
    cycleGrid->addWidget(AlleTageOpt, 2, 0);
    cycleGrid->addWidget(AlleTageTxb, 2, 1);
    cycleGrid->addWidget(new QLabel(QStringLiteral("Tage ab dem Beginn der Periode")), 2, 2);
    cycleGrid->setColumnStretch(2, 1);
    // Any change of the three options enables only the number field of the chosen cycle kind.
    for (QRadioButton* option : {OhneZyklusOpt, MonatstagOpt, AlleTageOpt})
        connect(option, &QRadioButton::toggled, this, &TarifelementeForm::updateCycleFields);
    // Choosing a kind by hand goes on to its number.
    connect(MonatstagOpt, &QRadioButton::clicked, MonatstagTxb,
            [this] { MonatstagTxb->setFocus(); });
    // clicked fires only when the user chooses an option, not on the setChecked calls in showPlan,
    // so loading a plan never moves the focus.
    connect(AlleTageOpt, &QRadioButton::clicked, AlleTageTxb, [this] { AlleTageTxb->setFocus(); });

    // As the default button, "&OK" takes Enter pressed in any field, so Enter also runs the
    // checks.
    Btn[0] = new QPushButton(QStringLiteral("&OK"), this);
    Btn[0]->setObjectName(QStringLiteral("Btn(0)"));
    Btn[0]->setDefault(true);
    Btn[1] = new QPushButton(QStringLiteral("&Abbruch"), this);
    Btn[1]->setObjectName(QStringLiteral("Btn(1)"));
    // Both buttons go through Btn_Click with their index: 0 reads the fields and accepts, 1
    // rejects.
    for (int i = 0; i < 2; ++i)
        connect(Btn[i], &QPushButton::clicked, this, [this, i] { Btn_Click(i); });
    // As in the tariff dialog: "&Abbruch" left of "&OK".
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn[1]);
    buttons->addWidget(Btn[0]);

    // Down the form, each option of the cycle before its number, "&OK" before "&Abbruch" as
    // in the tariff dialog.
    const QList<QWidget*> order = {PreisProMBTxb,   KBTaktungTxb,   InklusivMBTxb,  TagespassTxb,
                                   TagespassMaxTxb, ZeitfensterTbl, HinzufuegenBtn, EntfernenBtn,
                                   OhneZyklusOpt,   MonatstagOpt,   MonatstagTxb,   AlleTageOpt,
                                   AlleTageTxb,     Btn[0],         Btn[1]};
    // Each call places order[i] right after order[i - 1], so Tab walks the list from start to end.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto* top = new QHBoxLayout;
    top->addWidget(volume);
    top->addWidget(pass);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(intro);
    layout->addWidget(FehlerLbl);
    layout->addLayout(top);
    // The stretch factor 1 gives any extra height to the time-window table.
    layout->addWidget(windows, 1);
    layout->addWidget(cycle);
    layout->addLayout(buttons);

    // The fields are filled only now, after every widget they reach exists.
    showPlan(m_plan);
    // As small as it can be drawn whole, so that it fits a screen of 800 x 600.
    resize(minimumSizeHint());
}

// Puts the plan into the fields and the table, and lists any unreadable stored values in
// FehlerLbl.
void TarifelementeForm::showPlan(const TariffPlan& plan)
{
    PreisProMBTxb->setText(NumberText(plan.CostsPerMB));
    KBTaktungTxb->setText(NumberText(plan.KBPerUnit));
    InklusivMBTxb->setText(NumberText(plan.BundleMB));
    TagespassTxb->setText(NumberText(plan.DayPassCosts));
    TagespassMaxTxb->setText(NumberText(plan.DayPassMax));
    // The old rows are cleared first, so showing a plan again replaces its windows instead of
    // adding to them.
    ZeitfensterTbl->setRowCount(0);
    for (const TimeWindow& window : plan.windows)
        addWindow(window);
    const bool monthly = plan.cycle.kind == BillingCycle::Kind::DayOfMonth;
    const bool everyDays = plan.cycle.kind == BillingCycle::Kind::EveryDays;
    OhneZyklusOpt->setChecked(!monthly && !everyDays);
    MonatstagOpt->setChecked(monthly);
    AlleTageOpt->setChecked(everyDays);
    // The cycle's number goes only to the field of the chosen kind, and 0 or less shows as empty.
    // For example, EveryDays with day 14 puts "14" into AlleTageTxb and leaves MonatstagTxb empty.
    const QString day = plan.cycle.day > 0 ? NumberText(plan.cycle.day) : QString();
    MonatstagTxb->setText(monthly ? day : QString());
    AlleTageTxb->setText(everyDays ? day : QString());
    // Called directly because toggled fires only on a change, and the checked state may already
    // match.
    updateCycleFields();

    QStringList lines = {QStringLiteral("Diese gespeicherten Werte lassen sich nicht lesen. Sie "
                                        "bleiben stehen, bis Sie das Element hier ändern;"),
                         QStringLiteral("bis dahin berechnet Tarifwacht es nicht:")};
    // Each fault line shows the key, the entry counted from 1, and the text. For example, entry 2
    // with a 75-character text gives "key (Eintrag 3) = »" followed by the first 60 characters, "
    // ..." and "«".
    for (const TariffPlanFault& fault : plan.faults) {
        // One line each, cut short: the dialog must stay on a small screen.
        const QString text =
            fault.text.size() > 60 ? fault.text.left(60) + QStringLiteral(" ...") : fault.text;
        lines << fault.key +
                     (fault.entry >= 0 ? QStringLiteral(" (Eintrag %1)").arg(fault.entry + 1)
                                       : QString()) +
                     QStringLiteral(" = »") + text + u'«';
    }
    FehlerLbl->setText(lines.join(u'\n'));
    // The text is always set, but it is shown only when there is at least one fault.
    FehlerLbl->setVisible(!plan.faults.empty());
}

// Appends one row for the window: seven day check items, then the hours as clock text and the two
// amounts.
void TarifelementeForm::addWindow(const TimeWindow& window)
{
    const int row = ZeitfensterTbl->rowCount();
    ZeitfensterTbl->insertRow(row);
    for (int day = 0; day < 7; ++day) {
        auto* item = new QTableWidgetItem;
        // Without ItemIsEditable, the day cells can be ticked but not typed into. The other cells
        // get the default flags and stay editable.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(window.days[std::size_t(day)] ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(QString::fromLatin1(DayNames[day]));
        ZeitfensterTbl->setItem(row, day, item);
    }
    ZeitfensterTbl->setItem(row, FromColumn, new QTableWidgetItem(ClockText(window.from)));
    ZeitfensterTbl->setItem(row, ToColumn, new QTableWidgetItem(ClockText(window.to)));
    ZeitfensterTbl->setItem(row, PerMinuteColumn,
                            new QTableWidgetItem(NumberText(window.costsPerMinute)));
    ZeitfensterTbl->setItem(row, PerMBColumn, new QTableWidgetItem(NumberText(window.costsPerMB)));
}

// Only the field of the checked option can be edited; the other field keeps its text but is
// greyed.
void TarifelementeForm::updateCycleFields()
{
    MonatstagTxb->setEnabled(MonatstagOpt->isChecked());
    AlleTageTxb->setEnabled(AlleTageOpt->isChecked());
}

// Shows a critical message, moves the focus to the faulty widget and selects a line edit's text so
// that typing replaces it. It always returns false, so callers can return it straight out of a
// check.
bool TarifelementeForm::refuse(QWidget* field, const QString& message)
{
    m_dialogs.messageBox(message, QStringLiteral("Tarifwacht"), MessageIcon::Critical,
                         MessageButtons::Ok, MessageAnswer::Ok);
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    return false;
}

// Builds a new plan from the fields, stopping at the first bad entry and returning nothing. The
// form does not show plan.time, so it is copied from the stored plan.
std::optional<TariffPlan> TarifelementeForm::readFields()
{
    TariffPlan plan;
    plan.time = m_plan.time;
    // When the entry is valid, its value is converted to whatever type the target member has, and
    // true is returned. When it is not, the result comes from refuse, which is false.
    const auto take = [this](QLineEdit* field, const QString& caption, const EntryValue& entry,
                             auto& into) {
        if (!entry.ok())
            return refuse(field, EntryMessage(caption, entry.problem));
        into = static_cast<std::remove_reference_t<decltype(into)>>(*entry.value);
        return true;
    };
    // The || chain stops at the first failure, so only one message appears, for the topmost bad
    // field. "Höchstens" takes whole numbers from 0 to MostPasses, and the form calls 0 no limit.
    if (!take(PreisProMBTxb, QStringLiteral("Preis pro MB"), AmountEntry(PreisProMBTxb->text()),
              plan.CostsPerMB) ||
        !take(KBTaktungTxb, QStringLiteral("Taktung in KB"), PositiveEntry(KBTaktungTxb->text(), 1),
              plan.KBPerUnit) ||
        !take(InklusivMBTxb, QStringLiteral("Inklusivvolumen"), AmountEntry(InklusivMBTxb->text()),
              plan.BundleMB) ||
        !take(TagespassTxb, QStringLiteral("Tagespass"), AmountEntry(TagespassTxb->text()),
              plan.DayPassCosts) ||
        !take(TagespassMaxTxb, QStringLiteral("Höchstens ... Tagespässe"),
              WholeEntry(TagespassMaxTxb->text(), 0, MostPasses), plan.DayPassMax))
        return std::nullopt;

    // The rows become windows in table order. Messages number the rows from 1 as "Zeitfenster n".
    for (int row = 0; row < ZeitfensterTbl->rowCount(); ++row) {
        const QString name = QStringLiteral("Zeitfenster %1").arg(row + 1);
        // A cell without an item reads as empty text.
        const auto text = [&](int column) {
            const QTableWidgetItem* item = ZeitfensterTbl->item(row, column);
            return item ? item->text() : QString();
        };
        // The bad cell is made current before the focus moves to the table, so the user lands on
        // that cell.
        const auto refuseCell = [&](int column, const QString& message) {
            ZeitfensterTbl->setCurrentCell(row, column);
            return refuse(ZeitfensterTbl, message);
        };
        TimeWindow window;
        bool anyDay = false;
        // A day cell without an item counts as not ticked.
        for (int day = 0; day < 7; ++day) {
            const QTableWidgetItem* item = ZeitfensterTbl->item(row, day);
            window.days[std::size_t(day)] = item && item->checkState() == Qt::Checked;
            anyDay = anyDay || window.days[std::size_t(day)];
        }
        // A window must apply on at least one day, or it could never match.
        if (!anyDay) {
            refuseCell(0, CorrectionMessage(name + QStringLiteral(" gilt an keinem Wochentag!")));
            return std::nullopt;
        }
        // The start may be 00:00 to 23:59; the end, read below, may also be 24:00, meaning
        // midnight.
        const std::optional<int> from = ClockEntry(text(FromColumn), TimeWindow::MinutesPerDay - 1);
        if (!from) {
            refuseCell(FromColumn, EntryMessage(name + QStringLiteral(": von"),
                                                QStringLiteral("ist keine Uhrzeit von 00:00 bis "
                                                               "23:59!")));
            return std::nullopt;
        }
        const std::optional<int> to = ClockEntry(text(ToColumn), TimeWindow::MinutesPerDay);
        if (!to) {
            refuseCell(ToColumn,
                       EntryMessage(name + QStringLiteral(": bis"),
                                    QStringLiteral("ist keine Uhrzeit von 00:00 bis 24:00!")));
            return std::nullopt;
        }
        // Only an equal start and end is refused. An end before the start, such as 22:00 to 06:00,
        // is a window across midnight.
        if (*to == *from) {
            refuseCell(ToColumn, CorrectionMessage(
                                     name + QStringLiteral(" beginnt und endet zur selben Zeit!")));
            return std::nullopt;
        }
        window.from = *from;
        window.to = *to;
        const EntryValue perMinute = AmountEntry(text(PerMinuteColumn));
        if (!perMinute.ok()) {
            refuseCell(PerMinuteColumn,
                       EntryMessage(name + QStringLiteral(": pro Minute"), perMinute.problem));
            return std::nullopt;
        }
        const EntryValue perMB = AmountEntry(text(PerMBColumn));
        if (!perMB.ok()) {
            refuseCell(PerMBColumn, EntryMessage(name + QStringLiteral(": pro MB"), perMB.problem));
            return std::nullopt;
        }
        // The amounts are stored only after both have passed their checks.
        window.costsPerMinute = *perMinute.value;
        window.costsPerMB = *perMB.value;
        plan.windows.push_back(window);
    }

    // Only the field of the chosen cycle kind is read. With "keine" the plan keeps its default
    // cycle, and a bad number in a greyed field never blocks "&OK".
    if (MonatstagOpt->isChecked()) {
        plan.cycle.kind = BillingCycle::Kind::DayOfMonth;
        // A day of the month must be a whole number from 1 to 31.
        if (!take(MonatstagTxb, QStringLiteral("Tag des Monats"),
                  WholeEntry(MonatstagTxb->text(), 1, 31), plan.cycle.day))
            return std::nullopt;
    } else if (AlleTageOpt->isChecked()) {
        plan.cycle.kind = BillingCycle::Kind::EveryDays;
        if (!take(AlleTageTxb, QStringLiteral("alle ... Tage"),
                  WholeEntry(AlleTageTxb->text(), 1, MostCycleDays), plan.cycle.day))
            return std::nullopt;
    }

    // A key the record holds damaged stays as it stood while its element is left as shown.
    const auto before = keysOf(m_plan);
    // A stored fault is carried over only where the new plan writes its key with the same value as
    // the stored plan at the same place, that is, where the user left that element as shown. Any
    // change drops the fault.
    const auto after = keysOf(plan);
    for (const TariffPlanFault& fault : m_plan.faults) {
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i].first == fault.key && after[i] == before[i])
                plan.faults.push_back(fault);
        }
    }
    return plan;
}

// "&Abbruch" rejects without reading anything. For "&OK", a failed read leaves the dialog open
// behind the message already shown. On success m_plan takes the new plan before accept, so it
// holds the edited plan once the dialog closes.
void TarifelementeForm::Btn_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    const std::optional<TariffPlan> plan = readFields();
    if (!plan)
        return;
    m_plan = *plan;
    accept();
}
