/*
 * Tests the tariff dialog for the selected connection: fixed layout, values loaded from the stored
 * tariff, tab order and select-all on focus. It also covers OK storing the entries and recomputing
 * the last session's costs, cancelling in three ways without storing anything, and refusing bad
 * billing units and oversized amounts with critical boxes. Other tests cover OK after the monitor
 * tick brought a connection up, the tray while the dialog is open, and the modal open. Setup
 * writes a data file with the connection Alpha and fills the connection list before any form
 * exists, so every form starts from Alpha's tariff. The fixture's TariffDialogOpen flag is set
 * while a form is open and cleared when it is accepted, rejected or destroyed; stored() reads
 * values back from the data file, and dialogs records boxes and beeps instead of showing them.
 */
#include "AlphaRecord.h"
#include "FormControl.h"
#include "UiFixture.h"

#include "monitor/ConnectionList.h"
#include "monitor/MonitorTick.h"
#include "ui/KostenForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The data file written by Setup is AlphaRecord's bytes as they stand.
const QByteArray& OneConnection = AlphaRecord;

// The text of the box that refuses a billing unit; paragraphs are separated by "\r\r" as in the
// program's other boxes.
const QString RefusalText =
    QStringLiteral("Der Wert für die Taktung darf nicht 0 betragen!\r\rBitte korrigieren ...");

// The program with the connection "Alpha" selected, its tariff loaded.
struct Setup {
    Setup()
    {
        // The data file must exist before FillConnectionList runs, or the list would not contain
        // Alpha.
        f.writeDataFile(OneConnection);
        FillConnectionList(f.ctx());
    }

    // Shown and active, so that focus moves as it does for the user.
    std::unique_ptr<KostenForm> shownForm()
    {
        // The form is parented to the fixture's window, shown and waited on until it is the active
        // window, because the focus and key tests only work on the active window. If it never
        // becomes active, qFatal aborts the whole run.
        auto form = std::make_unique<KostenForm>(f.ctx(), &f.window);
        form->show();
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the dialog did not become active");
        return form;
    }

    UiFixture f;
};

} // namespace

class TestKostenForm : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void loading();
    void tabOrder();
    void costFieldSelectsAllOnFocus_data();
    void costFieldSelectsAllOnFocus();
    void okStoresAndRefreshes_data();
    void okStoresAndRefreshes();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void billingUnitValidation_data();
    void billingUnitValidation();
    void amountTooLargeRefused_data();
    void amountTooLargeRefused();
    void okAfterAConnectionCameUp_data();
    void okAfterAConnectionCameUp();
    void trayOnlyBeepsWhileOpen();
    void openRunsModally();
};

void TestKostenForm::layout_data()
{
    // Each row gives a control, the object name of its parent and its geometry relative to that
    // parent. OK (Btn(0)) sits right of Abbruch (Btn(1)).
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");

    // Twips of the layout divided by 15; the captions of the fields reach to 60 twips before
    // them, so that Arial's widths fit.
    QTest::newRow("Frame1") << "Frame1"
                            << "KostenForm" << QRect(8, 4, 313, 229);
    QTest::newRow("Label3") << "Label3"
                            << "Frame1" << QRect(10, 14, 296, 117);
    QTest::newRow("Label1(0)") << "Label1(0)"
                               << "Frame1" << QRect(30, 144, 76, 13);
    QTest::newRow("EinwahlKostenTxb") << "EinwahlKostenTxb"
                                      << "Frame1" << QRect(110, 140, 117, 21);
    QTest::newRow("Label2(1)") << "Label2(1)"
                               << "Frame1" << QRect(226, 140, 73, 21);
    QTest::newRow("Label1(1)") << "Label1(1)"
                               << "Frame1" << QRect(8, 172, 98, 13);
    QTest::newRow("KostenProMinTxb") << "KostenProMinTxb"
                                     << "Frame1" << QRect(110, 168, 117, 21);
    QTest::newRow("Label1(2)") << "Label1(2)"
                               << "Frame1" << QRect(61, 200, 45, 13);
    QTest::newRow("TaktungCbx") << "TaktungCbx"
                                << "Frame1" << QRect(110, 196, 117, 21);
    QTest::newRow("Label2(2)") << "Label2(2)"
                               << "Frame1" << QRect(226, 196, 73, 21);
    QTest::newRow("Btn(0)") << "Btn(0)"
                            << "KostenForm" << QRect(248, 240, 71, 25);
    QTest::newRow("Btn(1)") << "Btn(1)"
                            << "KostenForm" << QRect(172, 240, 69, 25);
}

void TestKostenForm::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    Setup s;
    KostenForm form(s.f.ctx(), &s.f.window);
    // Minimum and maximum size are equal, so the dialog is fixed at 330 x 271.
    QCOMPARE(form.minimumSize(), QSize(330, 271));
    QCOMPARE(form.maximumSize(), QSize(330, 271));
    QWidget* widget = control(form, name);
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(), geometry);
}

void TestKostenForm::loading()
{
    Setup s;
    QVERIFY(!s.f.state.TariffDialogOpen);
    {
        KostenForm form(s.f.ctx(), &s.f.window);
        QVERIFY(s.f.state.TariffDialogOpen);
        // The title names the selected connection. The fields show Alpha's tariff with a decimal
        // comma, and the billing unit is an editable combo box whose list holds six presets.
        QCOMPARE(form.windowTitle(), QStringLiteral("Tarifwacht: Eigenschaften von Alpha"));
        QCOMPARE(control<QLineEdit>(form, "EinwahlKostenTxb")->text(), QStringLiteral("0"));
        QCOMPARE(control<QLineEdit>(form, "KostenProMinTxb")->text(), QStringLiteral("0,1"));
        auto* unit = control<QComboBox>(form, "TaktungCbx");
        QVERIFY(unit->isEditable());
        QCOMPARE(unit->currentText(), QStringLiteral("60"));
        QStringList items;
        for (int i = 0; i < unit->count(); ++i)
            items << unit->itemText(i);
        QCOMPARE(items, QStringList({"1", "15", "30", "60", "120", "180"}));

        auto* note = control<QLabel>(form, "Label3");
        QVERIFY(note->wordWrap());
        QVERIFY(note->font().bold());
        QVERIFY(note->text().startsWith(QStringLiteral("Wichtig: Sicher möchten Sie")));
        QCOMPARE(control<QAbstractButton>(form, "Btn(0)")->text(), QStringLiteral("&OK"));
        QCOMPARE(control<QAbstractButton>(form, "Btn(1)")->text(), QStringLiteral("&Abbruch"));
    }
    QVERIFY(!s.f.state.TariffDialogOpen);
}

void TestKostenForm::tabOrder()
{
    Setup s;
    auto form = s.shownForm();
    // Focus starts on the dial-in field and moves through the fields, OK and Abbruch, then wraps
    // back to the first field; the last entry checks that wrap.
    const QStringList order{"EinwahlKostenTxb", "KostenProMinTxb", "TaktungCbx",
                            "Btn(0)",           "Btn(1)",          "EinwahlKostenTxb"};
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
    }
}

void TestKostenForm::costFieldSelectsAllOnFocus_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("costs per dial-in") << "EinwahlKostenTxb";
    QTest::newRow("costs per minute") << "KostenProMinTxb";
}

void TestKostenForm::costFieldSelectsAllOnFocus()
{
    QFETCH(QString, name);
    Setup s;
    auto form = s.shownForm();
    auto* field = control<QLineEdit>(*form, name);
    // The field gets text, and then focus moves to TaktungCbx, so the click below gives the field
    // focus anew with nothing selected.
    field->setText(QStringLiteral("0,015"));
    control(*form, "TaktungCbx")->setFocus(Qt::TabFocusReason);
    QVERIFY(!field->hasSelectedText());

    // A mouse click would place the cursor; the whole text is selected all the same.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, field->height() / 2));
    QCoreApplication::processEvents();
    QVERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), QStringLiteral("0,015"));
}

void TestKostenForm::okStoresAndRefreshes_data()
{
    QTest::addColumn<QString>("perMinute");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("perDialIn");
    QTest::addColumn<QStringList>("stored"); // per minute, unit, per dial-in
    // The costs column is the last session of 90 seconds priced anew. With 0,2 per minute, a
    // 1-second unit and 0,05 per dial-in it gives 1,5 × 0,2 + 0,05 = 0,35. With 60-second units,
    // 90 s counts as 2 units, so 2 × 0,015 = 0,03. With 10-second units, 9 units make 1,5 minutes,
    // so 1,5 × 0,1 = 0,15. Letters are stored as 0 and give 0,00.
    QTest::addColumn<QString>("costs");      // of the last session, 90 seconds

    QTest::newRow("decimal comma") << "0,2"
                                   << "1"
                                   << "0,05" << QStringList{"0,2", "1", "0,05"} << "0,35";
    QTest::newRow("decimal point") << "0.015"
                                   << "60"
                                   << "0" << QStringList{"0,015", "60", "0"} << "0,03";
    QTest::newRow("small amount with a comma") << "0,015"
                                               << "60"
                                               << "0" << QStringList{"0,015", "60", "0"} << "0,03";
    QTest::newRow("unit not in the list") << "0,1"
                                          << "10"
                                          << "0" << QStringList{"0,1", "10", "0"} << "0,15";
    QTest::newRow("letters as costs") << "abc"
                                      << "60"
                                      << "x" << QStringList{"0", "60", "0"} << "0,00";
}

void TestKostenForm::okStoresAndRefreshes()
{
    QFETCH(QString, perMinute);
    QFETCH(QString, unit);
    QFETCH(QString, perDialIn);
    QFETCH(QStringList, stored);
    QFETCH(QString, costs);
    Setup s;
    UiFixture& f = s.f;
    // Before any change, Alpha's 0,1 per 60-second unit prices the 90 seconds as 2 × 0,1 = 0,20.
    QCOMPARE(f.window.report(ReportSlot::Costs), QStringLiteral("0,20"));
    QCOMPARE(f.window.report(ReportSlot::PeriodCosts), QStringLiteral("1,50"));

    auto form = s.shownForm();
    control<QLineEdit>(*form, "KostenProMinTxb")->setText(perMinute);
    control<QComboBox>(*form, "TaktungCbx")->setEditText(unit);
    control<QLineEdit>(*form, "EinwahlKostenTxb")->setText(perDialIn);
    QTest::mouseClick(control(*form, "Btn(0)"), Qt::LeftButton);
    QCoreApplication::processEvents();

    QVERIFY(f.dialogs.boxes.isEmpty());
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QVERIFY(!form->isVisible());
    QVERIFY(!f.state.TariffDialogOpen);
    // Values are stored with a decimal comma even when typed with a point, and a unit outside the
    // preset list is kept.
    QCOMPARE(QStringList({f.stored("Alpha", "CostsPerMinute"), f.stored("Alpha", "SecondsPerUnit"),
                          f.stored("Alpha", "CostsOfConnection")}),
             stored);
    QCOMPARE(f.window.report(ReportSlot::Costs), costs);
    // Only the last session's costs are recomputed; the period total stays 1,50.
    QCOMPARE(f.window.report(ReportSlot::PeriodCosts), QStringLiteral("1,50"));
}

void TestKostenForm::cancelStoresNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Abbruch") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

void TestKostenForm::cancelStoresNothing()
{
    QFETCH(QString, way);
    Setup s;
    UiFixture& f = s.f;
    // A snapshot of the data file's bytes before the dialog opens; it is empty if the file cannot
    // be read, but the later open must succeed.
    const QByteArray before = [&] {
        QFile file(f.ledger.dataFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    auto form = s.shownForm();
    control<QLineEdit>(*form, "KostenProMinTxb")->setText("9");
    control<QComboBox>(*form, "TaktungCbx")->setEditText("15");
    control<QLineEdit>(*form, "EinwahlKostenTxb")->setText("9");

    // Abbruch, Escape on the focused widget and closing the window must each reject the dialog the
    // same way.
    if (way == QLatin1String("button"))
        QTest::mouseClick(control(*form, "Btn(1)"), Qt::LeftButton);
    else if (way == QLatin1String("escape"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        form->close();
    QCoreApplication::processEvents();

    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QVERIFY(!f.state.TariffDialogOpen);
    QVERIFY(f.dialogs.boxes.isEmpty());
    QFile file(f.ledger.dataFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must be byte-for-byte unchanged, and the tariff held in the fixture's state must
    // keep 0,1 per minute and a 60-second unit.
    QCOMPARE(file.readAll(), before);
    QCOMPARE(f.state.tariff.CostsPerMinute, 0.1);
    QCOMPARE(f.state.tariff.SecondsPerUnit, 60.0);
}

void TestKostenForm::billingUnitValidation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("byOk"); // else by leaving the field

    // Each text is tried twice, once by leaving the field and once by OK. Zero, negative,
    // non-numeric, empty and overflowing texts are refused, as are 0,4 and 0.5, while 10 and 0,6
    // pass.
    const struct {
        const char* text;
        bool refused;
    } cases[] = {{"0", true},   {"-5", true},   {"abc", true}, {"", true},    {"0,4", true},
                 {"0.5", true}, {"1e40", true}, {"10", false}, {"0,6", false}};
    for (bool byOk : {false, true}) {
        for (const auto& c : cases) {
            QTest::addRow("%s \"%s\"", byOk ? "OK" : "leaving", c.text)
                << QString::fromUtf8(c.text) << c.refused << byOk;
        }
    }
}

void TestKostenForm::billingUnitValidation()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(bool, byOk);
    Setup s;
    UiFixture& f = s.f;
    auto form = s.shownForm();
    auto* unit = control<QComboBox>(*form, "TaktungCbx");
    // Focus is placed on the combo box first, so that moving it away afterwards counts as leaving
    // the field.
    unit->setFocus(Qt::TabFocusReason);
    unit->setEditText(text);

    if (byOk)
        QTest::mouseClick(control(*form, "Btn(0)"), Qt::LeftButton);
    else
        control(*form, "KostenProMinTxb")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();

    // An accepted text raises no box. Leaving the field keeps the form open; OK closes it and
    // stores the text exactly as typed, e.g. "0,6".
    if (!refused) {
        QVERIFY(f.dialogs.boxes.isEmpty());
        QCOMPARE(form->isVisible(), !byOk);
        if (byOk)
            QCOMPARE(f.stored("Alpha", "SecondsPerUnit"), text);
        return;
    }
    // A refusal shows one critical box with only OK and the program title. The unit is reset to
    // "1" and gets focus back, the dialog stays open with its flag set, and the stored unit
    // remains 60.
    QCOMPARE(f.dialogs.boxes.size(), 1);
    const ScriptedDialogs::Box& box = f.dialogs.boxes.first();
    QCOMPARE(box.text, RefusalText);
    QCOMPARE(box.title, QStringLiteral("Tarifwacht"));
    QCOMPARE(box.icon, MessageIcon::Critical);
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QCOMPARE(unit->currentText(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), unit);
    QVERIFY(form->isVisible());
    QVERIFY(f.state.TariffDialogOpen);
    QCOMPARE(f.stored("Alpha", "SecondsPerUnit"), QStringLiteral("60"));
}

void TestKostenForm::amountTooLargeRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The limit applies to the magnitude, so the negative -1e39 is refused as too large too; the
    // message names the field.
    QTest::newRow("per dial-in") << "EinwahlKostenTxb"
                                 << "1e300"
                                 << "Der Wert für die Einwahlkosten ist zu groß!\r\rBitte "
                                    "korrigieren ...";
    QTest::newRow("per minute, negative") << "KostenProMinTxb"
                                          << "-1e39"
                                          << "Der Wert für die Verbindungskosten ist zu groß!\r\r"
                                             "Bitte korrigieren ...";
}

void TestKostenForm::amountTooLargeRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Setup s;
    UiFixture& f = s.f;
    auto form = s.shownForm();
    auto* edit = control<QLineEdit>(*form, field);
    edit->setText(text);
    QTest::mouseClick(control(*form, "Btn(0)"), Qt::LeftButton);
    QCoreApplication::processEvents();

    // After the refusal the dialog stays open, focus returns to the offending field, and both
    // stored amounts keep their values.
    QCOMPARE(f.boxTexts(), QStringList{message});
    QCOMPARE(f.dialogs.boxes.first().icon, MessageIcon::Critical);
    QVERIFY(form->isVisible());
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(f.stored("Alpha", "CostsPerMinute"), QStringLiteral("0,1"));
    QCOMPARE(f.stored("Alpha", "CostsOfConnection"), QStringLiteral("0"));
}

void TestKostenForm::okAfterAConnectionCameUp_data()
{
    QTest::addColumn<bool>("wentDownAgain");
    QTest::newRow("answered online") << false;
    QTest::newRow("answered offline again") << true;
}

// The monitor ticks while the dialog is open. OK while a connection is online stores nothing
// and says why; OK offline again stores into the connection named in the title.
void TestKostenForm::okAfterAConnectionCameUp()
{
    QFETCH(bool, wentDownAgain);
    Setup s;
    UiFixture& f = s.f;
    // A tick runs before the form opens, and the title is checked after it, so the form is bound
    // to Alpha.
    MonitorTick(f.ctx());
    auto form = s.shownForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("Tarifwacht: Eigenschaften von Alpha"));
    control<QLineEdit>(*form, "KostenProMinTxb")->setText("0,5");

    // Naming the fixture's connection X and ticking makes X the selected connection in the window,
    // while the open form still belongs to Alpha.
    f.connection.name = QStringLiteral("X");
    MonitorTick(f.ctx());
    QCOMPARE(f.window.connectionText(f.window.selectedConnectionIndex()), QStringLiteral("X"));
    // For the offline case, the name is cleared, the clock moves on by one and the monitor ticks
    // again, so the connection has gone down before OK is pressed.
    if (wentDownAgain) {
        f.connection.name.clear();
        f.clock.advance(1);
        MonitorTick(f.ctx());
    }
    QTest::mouseClick(control(*form, "Btn(0)"), Qt::LeftButton);
    QCoreApplication::processEvents();

    QVERIFY(!form->isVisible());
    QVERIFY(!f.state.TariffDialogOpen);
    // In both cases nothing is stored under X; its value stays the "<missing>" text.
    QCOMPARE(f.stored("X", "CostsPerMinute"), QStringLiteral("<missing>"));
    if (wentDownAgain) {
        QVERIFY(f.dialogs.boxes.isEmpty());
        QCOMPARE(f.stored("Alpha", "CostsPerMinute"), QStringLiteral("0,5"));
        QCOMPARE(f.state.tariff.CostsPerMinute, 0.0); // X is selected
    } else {
        // Online, OK shows a box asking to end the connection first, rejects the dialog and leaves
        // Alpha's 0,1 unchanged.
        QCOMPARE(f.boxTexts(), QStringList{QStringLiteral("Bitte beenden Sie erst die "
                                                          "Internetverbindung, bevor Sie diese "
                                                          "Funktion verwenden.")});
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QCOMPARE(f.stored("Alpha", "CostsPerMinute"), QStringLiteral("0,1"));
        QCOMPARE(f.state.tariff.CostsPerMinute, 0.0); // X's tariff runs on
    }
}

void TestKostenForm::trayOnlyBeepsWhileOpen()
{
    Setup s;
    UiFixture& f = s.f;
    // With the main window hidden and the form open, a left press on the tray only beeps once and
    // leaves the window hidden.
    f.window.hideWindow();
    auto form = s.shownForm();
    emit f.tray.mouseMessage(TrayMouse::LeftDown);
    QCOMPARE(f.dialogs.beeps, 1);
    QVERIFY(!f.window.windowShown());

    // After Abbruch, the same tray press shows the window and does not beep again.
    QTest::mouseClick(control(*form, "Btn(1)"), Qt::LeftButton);
    emit f.tray.mouseMessage(TrayMouse::LeftDown);
    QCOMPARE(f.dialogs.beeps, 1);
    QVERIFY(f.window.windowShown());
}

void TestKostenForm::openRunsModally()
{
    Setup s;
    UiFixture& f = s.f;
    f.window.showWindow();
    bool openWhileShown = false;
    bool modal = false;
    // Answers the dialog from inside its own event loop, as the user would.
    QTimer::singleShot(0, this, [&] {
        auto* form = qobject_cast<KostenForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        modal = true;
        openWhileShown = f.state.TariffDialogOpen;
        control(*form, "Btn(1)")->setFocus();
        QTest::keyClick(control(*form, "Btn(1)"), Qt::Key_Space);
    });
    KostenForm::open(f.ctx(), &f.window);
    QVERIFY(modal);
    QVERIFY(openWhileShown);
    // After open returns, TariffDialogOpen must be cleared again.
    QVERIFY(!f.state.TariffDialogOpen);
}

QTEST_MAIN(TestKostenForm)
#include "tst_kostenform.moc"
