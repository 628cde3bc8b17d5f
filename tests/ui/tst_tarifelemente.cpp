// The tariff's further elements: reached from the tariff dialog, refused with a German message
// naming the field, stored with the tariff dialog's "&OK" and dropped with its "&Abbruch".
#include "AlphaRecord.h"
#include "FormControl.h"
#include "UiFixture.h"

#include "accounting/TariffPlanRecord.h"
#include "monitor/ConnectionList.h"
#include "ui/KostenForm.h"
#include "ui/TarifelementeForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// A reference to AlphaRecord rather than a copy. Tests append further "Key=value\r\n" lines to it
// to build the record they need, and Setup uses it as its default.
const QByteArray& OneConnection = AlphaRecord;

// The eight keys the elements dialog adds to a record. storedNewKeys reports them in this order,
// and every "stored" list in the data tables follows it. The comparison of loaded plan values in
// storesWithTheTariffDialog only passes if TariffPlanValues yields these keys in this same order.
const QStringList NewKeys = {"CostsPerMB", "KBPerUnit",   "BundleMB",  "DayPassCosts",
                             "DayPassMax", "TimeWindows", "CycleKind", "CycleDay"};

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one compare equal. Tests compare the result with Setup's snapshot to prove that nothing
// was written.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A window on every day from 22:00 to 06:00, free, as the first row of the table.
void addNightWindow(TarifelementeForm& form)
{
    // The new row is taken to be the last one. Its day columns and prices are left as the dialog
    // creates them. The "free nights" row expects "1111111 22:00-06:00 0 0", so a new row has
    // every day ticked and both prices at 0.
    QTest::mouseClick(control(form, "HinzufuegenBtn"), Qt::LeftButton);
    auto* table = control<QTableWidget>(form, "ZeitfensterTbl");
    // With an empty table before the click, this is row 0. setControl only calls this function
    // then, which is why the window is the first row.
    const int row = table->rowCount() - 1;
    table->item(row, TarifelementeForm::FromColumn)->setText("22:00");
    table->item(row, TarifelementeForm::ToColumn)->setText("06:00");
}

// Sets a control of the dialog: a field by its name, or "ZeitfensterTbl:COLUMN" for the first
// window's cell ("days" unticks every day). A cycle field chooses its kind first.
void setControl(TarifelementeForm& form, const QString& name, const QString& text)
{
    // The number after the colon is a column index. As the data rows show, 7 is the start ("von"),
    // 8 the end ("bis"), 9 the price per minute and 10 the price per MB. Columns 0 to 6 are the
    // day ticks.
    if (name.startsWith("ZeitfensterTbl:")) {
        auto* table = control<QTableWidget>(form, "ZeitfensterTbl");
        // The cell must exist before it can be set, so the night window is added first. Its other
        // values stay. For example, "ZeitfensterTbl:7" with "22:00" leaves the window exactly as
        // added.
        if (table->rowCount() == 0)
            addNightWindow(form);
        // The text after the first colon is either "days" or a column number.
        const QString column = name.section(u':', 1);
        // The text argument is ignored here. Unticking all seven days leaves a window that
        // invalidInputRefused expects to be refused with "gilt an keinem Wochentag".
        if (column == "days") {
            for (int day = 0; day < 7; ++day)
                table->item(0, day)->setCheckState(Qt::Unchecked);
        } else {
            table->item(0, column.toInt())->setText(text);
        }
        return;
    }
    // The option is chosen before the number is typed, because the other kind's field is disabled
    // (see loadsTheRecord). The chosen option is also what decides the stored CycleKind: "31" here
    // stores kind 1, and "28" in AlleTageTxb stores kind 2.
    if (name == "MonatstagTxb")
        control<QRadioButton>(form, "MonatstagOpt")->setChecked(true);
    if (name == "AlleTageTxb")
        control<QRadioButton>(form, "AlleTageOpt")->setChecked(true);
    control<QLineEdit>(form, name)->setText(text);
}

// The program with the connection "Alpha" selected and its tariff dialog shown.
struct Setup {
    // The order matters. The record is written, the connection list is filled from it, and the
    // data file is captured only then, so anything written so far is part of the baseline. The
    // tariff dialog is created last, parented to the fixture's window. qFatal ends the run, since
    // a failed check inside a constructor could not fail the test.
    explicit Setup(const QByteArray& record = OneConnection)
    {
        f.writeDataFile(record);
        FillConnectionList(f.ctx());
        before = fileBytes(f.ledger.dataFilePath());
        form = std::make_unique<KostenForm>(f.ctx(), &f.window);
        form->show();
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the dialog did not become active");
    }

    // Opens the further elements with a click or the access key and lets `answer` work in the
    // dialog while it is open; false when none opened.
    bool elements(const std::function<void(TarifelementeForm&)>& answer, bool byKey = false)
    {
        // The timer polls the event loop every 10 ms for a modal TarifelementeForm. The answer
        // therefore runs whether the click returns at once or only after the dialog closes.
        bool opened = false;
        // The access key clicks the button a moment later, as a click is shown first.
        QTimer waiting;
        waiting.setInterval(10);
        // `form` is the context object, so the connection goes with the tariff dialog. The lambda
        // captures locals by reference; they live until this function returns after its wait.
        QObject::connect(&waiting, &QTimer::timeout, form.get(), [&] {
            // Before the elements dialog appears, the active modal widget may be the tariff dialog
            // itself or nothing. The cast then gives null, and the next tick tries again.
            auto* dialog = qobject_cast<TarifelementeForm*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The timer is stopped before the answer runs. The answer clicks and waits, which
            // spins the event loop, and a still-running timer would call the answer a second time
            // on the same dialog.
            waiting.stop();
            opened = true;
            // Active, so that focus and keys go where they go for the user.
            if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }))
                qFatal("the elements dialog did not become active");
            // A failed QVERIFY inside the answer only returns from the answer, which leads to the
            // reject below.
            answer(*dialog);
            // Whatever the answer left open goes.
            if (dialog->isVisible())
                dialog->reject();
        });
        // Started before the click, since the click may not return until the dialog has been
        // closed.
        waiting.start();
        // Alt+W goes to whichever widget of the tariff dialog has focus. The W comes from the
        // "&Weitere Tarifelemente ..." text that buttonOnTheTariffDialog checks.
        if (byKey)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
        else
            QTest::mouseClick(control(*form, "TarifelementeBtn"), Qt::LeftButton);
        // Waits at most 2000 ms. The timer is a local, so it stops polling when this returns,
        // whether or not a dialog opened.
        return QTest::qWaitFor([&] { return opened; }, 2000);
    }
    // Clicks a button of the tariff dialog by object name. In these tests "Btn(0)" is its OK and
    // "Btn(1)" its Abbruch.
    void click(const QString& button) { QTest::mouseClick(control(*form, button), Qt::LeftButton); }
    // Reads each new key of connection "Alpha" from the stored record, in NewKeys order, for
    // comparison with the data tables' "stored" lists.
    QStringList storedNewKeys() const
    {
        QStringList stored;
        for (const QString& key : NewKeys)
            stored << f.stored("Alpha", key);
        return stored;
    }

    // Declared before `form`, so it is destroyed after it. The dialog, parented to the fixture's
    // window, goes first and is not deleted a second time.
    UiFixture f;
    // Data file bytes taken before the tariff dialog exists.
    QByteArray before;
    std::unique_ptr<KostenForm> form;
};

// The expected lists use this text for a key the record does not hold, so stored() reports an
// absent key with this same text.
const QString Missing = QStringLiteral("<missing>");

} // namespace

// Every test builds its own Setup, so each starts from a freshly written record and a new tariff
// dialog. Each "_data" slot supplies the rows that the slot of the same name runs once per row.
class TestTarifelemente : public QObject {
    Q_OBJECT
private slots:
    void buttonOnTheTariffDialog();
    void opensByClickAndAccessKey();
    void loadsTheRecord();
    void damagedKeysShownAndKept();
    void storesWithTheTariffDialog_data();
    void storesWithTheTariffDialog();
    void cancelDropsBoth_data();
    void cancelDropsBoth();
    void editsTravelToTheNextOpening();
    void invalidInputRefused_data();
    void invalidInputRefused();
    void removeWindow();
    void tabOrder();
    void cycleOptionFocusesItsNumber();
    void accessKeysUnique();
};

void TestTarifelemente::buttonOnTheTariffDialog()
{
    Setup s;
    auto* button = control<QAbstractButton>(*s.form, "TarifelementeBtn");
    QCOMPARE(button->parentWidget(), s.form.get());
    QCOMPARE(button->text(), QStringLiteral("&Weitere Tarifelemente ..."));
    // On the row of the two buttons, left of them, inside the form's fixed size.
    const QRect cancel = control(*s.form, "Btn(1)")->geometry();
    QCOMPARE(button->geometry().top(), cancel.top());
    QVERIFY(button->geometry().right() < cancel.left());
    QVERIFY(button->geometry().left() >= 0);
    // Its text is whole: the button is as wide as its text needs.
    QVERIFY2(button->sizeHint().width() <= button->width(),
             qPrintable(QString::number(button->sizeHint().width())));
}

void TestTarifelemente::opensByClickAndAccessKey()
{
    // The same checks run twice, by mouse and then by Alt+W, each with a fresh Setup. Values are
    // captured inside the answer because the dialog is gone once elements() returns.
    for (bool byKey : {false, true}) {
        Setup s;
        QString title;
        bool modal = false;
        bool trayBlocked = false;
        QSize size;
        int tableRoom = 0;
        QVERIFY(s.elements(
            [&](TarifelementeForm& dialog) {
                size = dialog.size();
                tableRoom = control<QTableWidget>(dialog, "ZeitfensterTbl")->viewport()->height();
                title = dialog.windowTitle();
                modal = dialog.isModal();
                // Read while the elements dialog is open. It must already be set then, and it
                // stays set afterwards because the tariff dialog is still shown.
                trayBlocked = s.f.state.TariffDialogOpen;
            },
            byKey));
        QCOMPARE(title, QStringLiteral("Tarifwacht: Weitere Tarifelemente von Alpha"));
        // Whole on a screen of 800 x 600 with a title bar and frame, with room for five
        // windows in the table.
        QVERIFY2(size.width() <= 760 && size.height() <= 540,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        // Five rows of 22 pixels each need a viewport at least 110 pixels high.
        QVERIFY2(tableRoom >= 5 * 22, qPrintable(QString::number(tableRoom)));
        QVERIFY(modal);
        QVERIFY(trayBlocked);
        QVERIFY(s.form->isVisible());
        QVERIFY(s.f.state.TariffDialogOpen);
    }
}

void TestTarifelemente::loadsTheRecord()
{
    // Decimal values use a comma. A TimeWindows entry reads as seven day flags, from-to, price per
    // minute and price per MB, with entries separated by ';'. CycleKind 1 loads as the
    // day-of-month option, with 15 in its field.
    Setup s(OneConnection + "CostsPerMB=0,1\r\nKBPerUnit=10\r\nBundleMB=500\r\n"
                            "DayPassCosts=1,99\r\nDayPassMax=20\r\n"
                            "TimeWindows=0000011 00:00-24:00 0 0;1111111 22:00-06:00 0,01 0\r\n"
                            "CycleKind=1\r\nCycleDay=15\r\n");
    QVERIFY(s.elements([](TarifelementeForm& d) {
        QCOMPARE(control<QLineEdit>(d, "PreisProMBTxb")->text(), QStringLiteral("0,1"));
        QCOMPARE(control<QLineEdit>(d, "KBTaktungTxb")->text(), QStringLiteral("10"));
        QCOMPARE(control<QLineEdit>(d, "InklusivMBTxb")->text(), QStringLiteral("500"));
        QCOMPARE(control<QLineEdit>(d, "TagespassTxb")->text(), QStringLiteral("1,99"));
        QCOMPARE(control<QLineEdit>(d, "TagespassMaxTxb")->text(), QStringLiteral("20"));
        auto* table = control<QTableWidget>(d, "ZeitfensterTbl");
        QCOMPARE(table->rowCount(), 2);
        QStringList rows;
        for (int row = 0; row < 2; ++row) {
            QString days;
            for (int day = 0; day < 7; ++day)
                days += table->item(row, day)->checkState() == Qt::Checked ? u'1' : u'0';
            rows << days + u' ' + table->item(row, TarifelementeForm::FromColumn)->text() + u'-' +
                        table->item(row, TarifelementeForm::ToColumn)->text() + u' ' +
                        table->item(row, TarifelementeForm::PerMinuteColumn)->text() + u' ' +
                        table->item(row, TarifelementeForm::PerMBColumn)->text();
        }
        QCOMPARE(rows, QStringList({"0000011 00:00-24:00 0 0", "1111111 22:00-06:00 0,01 0"}));
        QVERIFY(control<QRadioButton>(d, "MonatstagOpt")->isChecked());
        QCOMPARE(control<QLineEdit>(d, "MonatstagTxb")->text(), QStringLiteral("15"));
        QVERIFY(control<QLineEdit>(d, "MonatstagTxb")->isEnabled());
        QVERIFY(!control<QLineEdit>(d, "AlleTageTxb")->isEnabled());
        // With no damaged key in the record, the error label stays hidden.
        QVERIFY(control<QLabel>(d, "FehlerLbl")->isHidden());

        // OK without a change, then the tariff dialog's OK: the record stays as it was.
        QTest::mouseClick(control(d, "Btn(0)"), Qt::LeftButton);
    }));
    s.click("Btn(0)");
    QVERIFY(s.f.dialogs.boxes.isEmpty());
    // Two OKs without a change must leave the file byte for byte as it was. Values are not
    // rewritten in another form, for example "0,1" as "0,10".
    QCOMPARE(fileBytes(s.f.ledger.dataFilePath()), s.before);
}

// A key the record holds damaged is named; it stays as it stood unless its element is changed.
void TestTarifelemente::damagedKeysShownAndKept()
{
    // "viel" is no number, and 25:00 is no hour. Both are named in the label in the form "Key =
    // »value«" or "Key (Eintrag n)". The damaged windows entry loads as an empty table rather than
    // a partial one.
    Setup s(OneConnection + "BundleMB=viel\r\nTimeWindows=1111111 25:00-06:00 0 0\r\n");
    QVERIFY(s.elements([](TarifelementeForm& d) {
        auto* note = control<QLabel>(d, "FehlerLbl");
        QVERIFY(!note->isHidden());
        QVERIFY2(note->text().contains(QStringLiteral("BundleMB = »viel«")),
                 qPrintable(note->text()));
        QVERIFY(note->text().contains(QStringLiteral("TimeWindows (Eintrag 1)")));
        QCOMPARE(control<QTableWidget>(d, "ZeitfensterTbl")->rowCount(), 0);
        // The bundle is changed, the windows are not.
        control<QLineEdit>(d, "InklusivMBTxb")->setText("100");
        // DayPassCosts was absent before and is stored as "2". The untouched windows keep their
        // damaged text, while BundleMB is replaced by "100".
        control<QLineEdit>(d, "TagespassTxb")->setText("2");
        QTest::mouseClick(control(d, "Btn(0)"), Qt::LeftButton);
    }));
    s.click("Btn(0)");
    QVERIFY(s.f.dialogs.boxes.isEmpty());
    QCOMPARE(s.f.stored("Alpha", "BundleMB"), QStringLiteral("100"));
    QCOMPARE(s.f.stored("Alpha", "TimeWindows"), QStringLiteral("1111111 25:00-06:00 0 0"));
    QCOMPARE(s.f.stored("Alpha", "DayPassCosts"), QStringLiteral("2"));
}

void TestTarifelemente::storesWithTheTariffDialog_data()
{
    // Read two at a time by the test; a trailing odd entry would be skipped by its loop condition.
    QTest::addColumn<QStringList>("input");  // control, text, control, text, ...
    QTest::addColumn<QStringList>("stored"); // the new keys, in the order of NewKeys

    const QString m = Missing;
    // Nothing typed: no new key is written, and the test also requires the file to be unchanged
    // byte for byte.
    QTest::newRow("nothing typed") << QStringList{} << QStringList{m, m, m, m, m, m, m, m};
    // Values are stored normalised: "0,10" becomes "0,1", while "1024" stays as typed.
    QTest::newRow("volume and bundle")
        << QStringList{"PreisProMBTxb", "0,10", "KBTaktungTxb", "100", "InklusivMBTxb", "1024"}
        << QStringList{"0,1", "100", "1024", m, m, m, m, m};
    // Blanks are trimmed and a decimal point is accepted, so " 0.05 " is stored as "0,05". An
    // empty block field leaves KBPerUnit absent.
    QTest::newRow("decimal point, blanks, empty block")
        << QStringList{"PreisProMBTxb", " 0.05 ", "KBTaktungTxb", ""}
        << QStringList{"0,05", m, m, m, m, m, m, m};
    // The block only has to be greater than 0, not whole, so half a KB is kept as "0,5".
    QTest::newRow("block of half a KB")
        << QStringList{"KBTaktungTxb", "0,5"} << QStringList{m, "0,5", m, m, m, m, m, m};
    // An empty maximum leaves DayPassMax absent, which stands for no limit.
    QTest::newRow("day pass without a limit")
        << QStringList{"TagespassTxb", "1,99", "TagespassMaxTxb", ""}
        << QStringList{m, m, m, "1,99", m, m, m, m};
    QTest::newRow("day pass, ten at most")
        << QStringList{"TagespassTxb", "3", "TagespassMaxTxb", "10"}
        << QStringList{m, m, m, "3", "10", m, m, m};
    QTest::newRow("free nights") << QStringList{"ZeitfensterTbl:7", "22:00"}
                                 << QStringList{m, m, m, m, m, "1111111 22:00-06:00 0 0", m, m};
    // "8:00" is stored padded as "08:00", "24:00" is allowed as an end, and "0.5" is stored as
    // "0,5".
    QTest::newRow("short hours, to midnight, prices")
        << QStringList{"ZeitfensterTbl:7", "8:00", "ZeitfensterTbl:8",  "24:00",
                       "ZeitfensterTbl:9", "0,02", "ZeitfensterTbl:10", "0.5"}
        << QStringList{m, m, m, m, m, "1111111 08:00-24:00 0,02 0,5", m, m};
    // Day of month stores CycleKind "1", and every N days stores "2", each with its number in
    // CycleDay.
    QTest::newRow("on the 31st of each month")
        << QStringList{"MonatstagTxb", "31"} << QStringList{m, m, m, m, m, m, "1", "31"};
    QTest::newRow("every 28 days")
        << QStringList{"AlleTageTxb", "28"} << QStringList{m, m, m, m, m, m, "2", "28"};
}

void TestTarifelemente::storesWithTheTariffDialog()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, stored);
    Setup s;
    QVERIFY(s.elements([&](TarifelementeForm& d) {
        for (qsizetype i = 0; i + 1 < input.size(); i += 2)
            setControl(d, input[i], input[i + 1]);
        QTest::mouseClick(control(d, "Btn(0)"), Qt::LeftButton);
        // The elements' OK closes the dialog even though nothing has been written yet.
        QVERIFY(!d.isVisible());
    }));
    // Nothing is written before the tariff dialog's OK.
    QCOMPARE(fileBytes(s.f.ledger.dataFilePath()), s.before);
    s.click("Btn(0)");
    // Lets events queued by the tariff dialog's OK run before the checks.
    QCoreApplication::processEvents();

    // No message box of any kind may have appeared.
    QCOMPARE(s.f.boxTexts(), QStringList());
    QCOMPARE(s.form->result(), int(QDialog::Accepted));
    QCOMPARE(s.storedNewKeys(), stored);
    // The monitor prices by the plan as stored from now on.
    QStringList loaded;
    // TariffPlanValues gives key and optional value pairs. An unset value becomes Missing, so the
    // plan now used for pricing must match the stored text key for key.
    for (const auto& [key, value] : TariffPlanValues(s.f.state.plan))
        if (NewKeys.contains(key))
            loaded << value.value_or(Missing);
    QCOMPARE(loaded, stored);
    // Keys outside NewKeys must still read as expected after the write, so storing the elements
    // leaves them alone.
    QCOMPARE(s.f.stored("Alpha", "CostsPerMinute"), QStringLiteral("0,1"));
    QCOMPARE(s.f.stored("Alpha", "TotalCosts"), QStringLiteral("1,5"));
    if (input.isEmpty())
        QCOMPARE(fileBytes(s.f.ledger.dataFilePath()), s.before);
}

void TestTarifelemente::cancelDropsBoth_data()
{
    QTest::addColumn<QString>("way"); // which dialog is cancelled, and how
    QTest::newRow("tariff dialog's Abbruch") << "tariff";
    QTest::newRow("elements' Abbruch, tariff OK") << "elements";
    QTest::newRow("elements' Escape, tariff OK") << "escape";
}

void TestTarifelemente::cancelDropsBoth()
{
    QFETCH(QString, way);
    Setup s;
    QVERIFY(s.elements([&](TarifelementeForm& d) {
        setControl(d, "PreisProMBTxb", "0,1");
        setControl(d, "ZeitfensterTbl:7", "22:00");
        setControl(d, "AlleTageTxb", "28");
        // "tariff" means the elements' OK and then the tariff Abbruch. "elements" means the
        // elements' Abbruch and then the tariff OK. "escape" means Escape in the elements dialog
        // and then the tariff OK.
        if (way == "tariff")
            QTest::mouseClick(control(d, "Btn(0)"), Qt::LeftButton);
        else if (way == "elements")
            QTest::mouseClick(control(d, "Btn(1)"), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }));
    // A change on the tariff dialog itself, so that in the OK cases the write visibly happens
    // ("0,2") while the elements' values still do not reach it.
    control<QLineEdit>(*s.form, "KostenProMinTxb")->setText("0,2");
    s.click(way == "tariff" ? "Btn(1)" : "Btn(0)");
    QCoreApplication::processEvents();

    QVERIFY(!s.form->isVisible());
    // Either way of closing the tariff dialog clears this state.
    QVERIFY(!s.f.state.TariffDialogOpen);
    QVERIFY(s.f.dialogs.boxes.isEmpty());
    const QString m = Missing;
    QCOMPARE(s.storedNewKeys(), QStringList({m, m, m, m, m, m, m, m}));
    // With the tariff Abbruch, even the typed "0,2" is dropped, so the file must be unchanged.
    if (way == "tariff")
        QCOMPARE(fileBytes(s.f.ledger.dataFilePath()), s.before);
    else
        QCOMPARE(s.f.stored("Alpha", "CostsPerMinute"), QStringLiteral("0,2"));
}

// Accepted elements are held until the tariff dialog's OK and are shown again on the next opening.
// An Abbruch there drops only its own edit, so "2048" and "23:00" are stored.
void TestTarifelemente::editsTravelToTheNextOpening()
{
    Setup s;
    QVERIFY(s.elements([](TarifelementeForm& d) {
        setControl(d, "InklusivMBTxb", "2048");
        setControl(d, "ZeitfensterTbl:7", "23:00");
        QTest::mouseClick(control(d, "Btn(0)"), Qt::LeftButton);
    }));
    QVERIFY(s.elements([](TarifelementeForm& d) {
        QCOMPARE(control<QLineEdit>(d, "InklusivMBTxb")->text(), QStringLiteral("2048"));
        auto* table = control<QTableWidget>(d, "ZeitfensterTbl");
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, TarifelementeForm::FromColumn)->text(), QStringLiteral("23:00"));
        // A second change, then Abbruch: the first change stands.
        setControl(d, "InklusivMBTxb", "1");
        QTest::mouseClick(control(d, "Btn(1)"), Qt::LeftButton);
    }));
    s.click("Btn(0)");
    QCOMPARE(s.f.stored("Alpha", "BundleMB"), QStringLiteral("2048"));
    QCOMPARE(s.f.stored("Alpha", "TimeWindows"), QStringLiteral("1111111 23:00-06:00 0 0"));
}

void TestTarifelemente::invalidInputRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // The expected message box text is the problem, two "\r", and "Bitte korrigieren ...".
    const auto row = [](const char* tag, const char* name, const char* text, const QString& what) {
        QTest::newRow(tag) << QString::fromUtf8(name) << QString::fromUtf8(text)
                           << what + QStringLiteral("\r\rBitte korrigieren ...");
    };
    // Builds "Der Wert für »caption« problem", the caption being the field's label in the dialog.
    const auto value = [](const char* caption, const char* problem) {
        return QStringLiteral("Der Wert für »") + QString::fromUtf8(caption) +
               QStringLiteral("« ") + QString::fromUtf8(problem);
    };
    const char* noNumber = "ist keine Zahl!";
    const char* negative = "darf nicht negativ sein!";
    row("price per MB: letters", "PreisProMBTxb", "abc", value("Preis pro MB", noNumber));
    row("price per MB: unit typed", "PreisProMBTxb", "0,10 €", value("Preis pro MB", noNumber));
    row("price per MB: negative", "PreisProMBTxb", "-0,1", value("Preis pro MB", negative));
    // "1e300" reads as a number, so it is refused as too large rather than as no number.
    row("price per MB: too large", "PreisProMBTxb", "1e300", value("Preis pro MB", "ist zu groß!"));
    row("block: 0", "KBTaktungTxb", "0", value("Taktung in KB", "muss größer als 0 sein!"));
    row("block: negative", "KBTaktungTxb", "-10",
        value("Taktung in KB", "muss größer als 0 sein!"));
    row("block: with its unit", "KBTaktungTxb", "10 KB", value("Taktung in KB", noNumber));
    row("bundle: negative", "InklusivMBTxb", "-1", value("Inklusivvolumen", negative));
    // A lone point is read as a decimal mark (" 0.05 " is accepted), but grouping with both marks
    // is refused.
    row("bundle: grouped", "InklusivMBTxb", "1.024,5", value("Inklusivvolumen", noNumber));
    row("day pass: letters", "TagespassTxb", "x", value("Tagespass", noNumber));
    row("day pass: negative", "TagespassTxb", "-2", value("Tagespass", negative));
    row("most passes: fraction", "TagespassMaxTxb", "2,5",
        value("Höchstens ... Tagespässe", "muss eine ganze Zahl von 0 bis 366 sein!"));
    row("most passes: too many", "TagespassMaxTxb", "367",
        value("Höchstens ... Tagespässe", "muss eine ganze Zahl von 0 bis 366 sein!"));
    row("most passes: letters", "TagespassMaxTxb", "zehn",
        value("Höchstens ... Tagespässe", noNumber));
    row("day of month: 32", "MonatstagTxb", "32",
        value("Tag des Monats", "muss eine ganze Zahl von 1 bis 31 sein!"));
    row("day of month: 0", "MonatstagTxb", "0",
        value("Tag des Monats", "muss eine ganze Zahl von 1 bis 31 sein!"));
    // An empty day of month is refused, unlike an empty maximum of passes, which stands for no
    // limit.
    row("day of month: empty", "MonatstagTxb", "",
        value("Tag des Monats", "muss eine ganze Zahl von 1 bis 31 sein!"));
    row("every N days: 0", "AlleTageTxb", "0",
        value("alle ... Tage", "muss eine ganze Zahl von 1 bis 36525 sein!"));
    row("every N days: fraction", "AlleTageTxb", "27,5",
        value("alle ... Tage", "muss eine ganze Zahl von 1 bis 36525 sein!"));
    row("window: no day", "ZeitfensterTbl:days", "",
        QStringLiteral("Zeitfenster 1 gilt an keinem Wochentag!"));
    row("window: from empty", "ZeitfensterTbl:7", "",
        value("Zeitfenster 1: von", "ist keine Uhrzeit von 00:00 bis 23:59!"));
    // "von" ends at 23:59 while "bis" may be 24:00, so 24:00 is refused here but accepted as an
    // end.
    row("window: from 24:00", "ZeitfensterTbl:7", "24:00",
        value("Zeitfenster 1: von", "ist keine Uhrzeit von 00:00 bis 23:59!"));
    row("window: from 25:00", "ZeitfensterTbl:7", "25:00",
        value("Zeitfenster 1: von", "ist keine Uhrzeit von 00:00 bis 23:59!"));
    // "8:00" is accepted, so only the colon is read as the separator between hour and minutes.
    row("window: from 8.00", "ZeitfensterTbl:7", "8.00",
        value("Zeitfenster 1: von", "ist keine Uhrzeit von 00:00 bis 23:59!"));
    row("window: to 24:01", "ZeitfensterTbl:8", "24:01",
        value("Zeitfenster 1: bis", "ist keine Uhrzeit von 00:00 bis 24:00!"));
    row("window: to 6", "ZeitfensterTbl:8", "6",
        value("Zeitfenster 1: bis", "ist keine Uhrzeit von 00:00 bis 24:00!"));
    row("window: to 06:60", "ZeitfensterTbl:8", "06:60",
        value("Zeitfenster 1: bis", "ist keine Uhrzeit von 00:00 bis 24:00!"));
    // The night window starts at 22:00, so an end of 22:00 gives a window of no length.
    row("window: no length", "ZeitfensterTbl:8", "22:00",
        QStringLiteral("Zeitfenster 1 beginnt und endet zur selben Zeit!"));
    row("window: per minute negative", "ZeitfensterTbl:9", "-0,01",
        value("Zeitfenster 1: pro Minute", negative));
    row("window: per MB letters", "ZeitfensterTbl:10", "frei",
        value("Zeitfenster 1: pro MB", noNumber));
}

// The refusal names the field and keeps the dialog open on it; nothing of it reaches the
// record, not even when the tariff dialog is then confirmed.
void TestTarifelemente::invalidInputRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Setup s;
    QVERIFY(s.elements([&](TarifelementeForm& d) {
        // A valid value in another field, which must not be stored either.
        setControl(d, "TagespassTxb", "1");
        setControl(d, name, text);
        QTest::mouseClick(control(d, "Btn(0)"), Qt::LeftButton);
        // Exactly one box is shown, carrying the full message.
        QCOMPARE(s.f.boxTexts(), QStringList{message});
        const ScriptedDialogs::Box& box = s.f.dialogs.boxes.first();
        QCOMPARE(box.title, QStringLiteral("Tarifwacht"));
        QCOMPARE(box.icon, MessageIcon::Critical);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        QVERIFY(d.isVisible());
        // For a table field, focus goes to the table with the cell in row 0 and the named column
        // current, or column 0 for "days". Otherwise focus goes to the field itself.
        if (name.startsWith("ZeitfensterTbl")) {
            auto* table = control<QTableWidget>(d, "ZeitfensterTbl");
            QCOMPARE(QApplication::focusWidget(), table);
            QCOMPARE(table->currentRow(), 0);
            const QString column = name.section(u':', 1);
            QCOMPARE(table->currentColumn(), column == "days" ? 0 : column.toInt());
        } else {
            QCOMPARE(QApplication::focusWidget(), control(d, name));
        }
        QCOMPARE(d.plan().DayPassCosts, 0.0);
        // The elements' Abbruch followed by the tariff OK must still store none of the new keys.
        QTest::mouseClick(control(d, "Btn(1)"), Qt::LeftButton);
    }));
    s.click("Btn(0)");
    const QString m = Missing;
    QCOMPARE(s.storedNewKeys(), QStringList({m, m, m, m, m, m, m, m}));
}

void TestTarifelemente::removeWindow()
{
    Setup s(OneConnection + "TimeWindows=0000011 00:00-24:00 0 0;1111111 22:00-06:00 0,01 0\r\n");
    QVERIFY(s.elements([](TarifelementeForm& d) {
        auto* table = control<QTableWidget>(d, "ZeitfensterTbl");
        // Row 0 is made current, so Entfernen removes it and leaves the night window.
        table->setCurrentCell(0, TarifelementeForm::FromColumn);
        QTest::mouseClick(control(d, "EntfernenBtn"), Qt::LeftButton);
        QCOMPARE(table->rowCount(), 1);
        QTest::mouseClick(control(d, "Btn(0)"), Qt::LeftButton);
    }));
    s.click("Btn(0)");
    QCOMPARE(s.f.stored("Alpha", "TimeWindows"), QStringLiteral("1111111 22:00-06:00 0,01 0"));

    Setup t(OneConnection + "TimeWindows=1111111 22:00-06:00 0,01 0\r\n");
    QVERIFY(t.elements([](TarifelementeForm& d) {
        // No cell is made current here, and the only row is still removed.
        QTest::mouseClick(control(d, "EntfernenBtn"), Qt::LeftButton);
        QCOMPARE(control<QTableWidget>(d, "ZeitfensterTbl")->rowCount(), 0);
        QTest::mouseClick(control(d, "Btn(0)"), Qt::LeftButton);
    }));
    t.click("Btn(0)");
    // No windows any more: the key reads as none.
    QCOMPARE(t.f.stored("Alpha", "TimeWindows"), QString());
}

void TestTarifelemente::tabOrder()
{
    Setup s;
    QVERIFY(s.elements([](TarifelementeForm& d) {
        // A monthly cycle: the number of the other kind is off and passed over.
        control<QRadioButton>(d, "MonatstagOpt")->setChecked(true);
        control(d, "PreisProMBTxb")->setFocus(Qt::TabFocusReason);
        QStringList visited;
        bool optionReached = false;
        // visited.value() on an empty list gives an empty string, so the loop starts. The loop
        // stops once focus is back on the first field, or after 30 Tab presses if it never gets
        // back.
        for (int i = 0; i < 30 && visited.value(visited.size() - 1) != "PreisProMBTxb"; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // Qt's own rules say which option of the group Tab stops at.
            if (qobject_cast<QRadioButton*>(focus))
                optionReached = true;
            else
                visited << focus->objectName();
        }
        QVERIFY(optionReached);
        // AlleTageTxb is disabled under the monthly option and must be skipped. The buttons follow
        // the cycle field, and the order wraps back to the first field.
        QCOMPARE(visited,
                 QStringList({"KBTaktungTxb", "InklusivMBTxb", "TagespassTxb", "TagespassMaxTxb",
                              "ZeitfensterTbl", "HinzufuegenBtn", "EntfernenBtn", "MonatstagTxb",
                              "Btn(0)", "Btn(1)", "PreisProMBTxb"}));
    }));
}

void TestTarifelemente::cycleOptionFocusesItsNumber()
{
    Setup s;
    QVERIFY(s.elements([](TarifelementeForm& d) {
        for (const char* option : {"AlleTageOpt", "MonatstagOpt"}) {
            // The click lands 5 pixels in from the option's top-left corner. Each option must move
            // focus to its own number field and enable it.
            QTest::mouseClick(control(d, option), Qt::LeftButton, {}, QPoint(5, 5));
            const QString field =
                option == QLatin1String("AlleTageOpt") ? "AlleTageTxb" : "MonatstagTxb";
            QCOMPARE(QApplication::focusWidget(), control(d, field));
            QVERIFY(control(d, field)->isEnabled());
        }
        // After the day-of-month option is chosen last, the every-N-days field is disabled again.
        QVERIFY(!control(d, "AlleTageTxb")->isEnabled());
    }));
}

// Two controls with one access key would take turns instead of doing what the key says.
void TestTarifelemente::accessKeysUnique()
{
    Setup s;
    // Collects the lowercased character after the first '&' of each button's and label's text. A
    // text ending in '&' gives no key.
    const auto keysOf = [](QWidget& form) {
        QStringList keys;
        const auto add = [&](const QString& text) {
            const qsizetype amp = text.indexOf(u'&');
            if (amp >= 0 && amp + 1 < text.size())
                keys << text.at(amp + 1).toLower();
        };
        for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
            add(button->text());
        for (const QLabel* label : form.findChildren<QLabel*>())
            add(label->text());
        return keys;
    };
    const QStringList tariff = keysOf(*s.form);
    // The set is as large as the list only when no key repeats. The tariff dialog is checked as
    // well because the new button adds W to it.
    QCOMPARE(QSet<QString>(tariff.begin(), tariff.end()).size(), tariff.size());
    QVERIFY(s.elements([&](TarifelementeForm& d) {
        const QStringList keys = keysOf(d);
        // At least 12 keys are required, so the check cannot pass merely because few texts were
        // found.
        QVERIFY(keys.size() >= 12);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }));
}

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestTarifelemente)
#include "tst_tarifelemente.moc"
