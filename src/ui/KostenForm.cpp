#include "ui/KostenForm.h"

#include "accounting/Ledger.h"
#include "accounting/NumberText.h"
#include "monitor/CommandGuard.h"
#include "monitor/Context.h"
#include "monitor/Figures.h"
#include "monitor/MonitorState.h"
#include "monitor/Records.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "support/PlainNumber.h"
#include "ui/FormLayout.h"
#include "ui/TarifelementeForm.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QLineEdit* makeField(QWidget* parent, const QString& name, QRect geometry)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    return field;
}

} // namespace

KostenForm::KostenForm(Context& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ctx(ctx)
{
    setObjectName(QStringLiteral("KostenForm"));
    setFont(FormFont(8.25));
    setFixedSize(Twips(0, 0, 4950, 4065).size());

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Twips(120, 60, 4695, 3435));

    Label3 = MakeLabel(
        Frame1, QStringLiteral("Label3"),
        QStringLiteral("Wichtig: Sicher möchten Sie, dass Ihre Abrechnung bsw. in Euro und nicht "
                       "in Cents erstellt wird. Daher müssen Sie an dieser Stelle natürlich auch "
                       "Euro-Beträge eingeben. Kostet ein Provider bsw. 1,5 Cents / Minute, so ist "
                       "statt dessen also ein Betrag von 0,015 Euro einzugeben."),
        Twips(150, 210, 4440, 1755));
    Label3->setWordWrap(true);
    Label3->setFont(FormFont(8.25, true));

    // Arial's widths are a little wider than the form's original font: the captions reach to
    // 60 twips before their fields, so that they stay whole at the same size.
    Label1[0] = MakeLabel(Frame1, QStringLiteral("Label1(0)"), QStringLiteral("Einwahlkosten:"),
                          Twips(450, 2160, 1140, 195));
    EinwahlKostenTxb =
        makeField(Frame1, QStringLiteral("EinwahlKostenTxb"), Twips(1650, 2100, 1755, 315));
    Label2[1] = MakeLabel(Frame1, QStringLiteral("Label2(1)"), QStringLiteral(" pro Anruf"),
                          Twips(3390, 2100, 1095, 315));

    Label1[1] = MakeLabel(Frame1, QStringLiteral("Label1(1)"), QStringLiteral("Verbindungskosten:"),
                          Twips(120, 2580, 1470, 195));
    KostenProMinTxb =
        makeField(Frame1, QStringLiteral("KostenProMinTxb"), Twips(1650, 2520, 1755, 315));
    Label2[0] = MakeLabel(Frame1, QStringLiteral("Label2(0)"), QStringLiteral(" pro Minute"),
                          Twips(3390, 2520, 1095, 315));

    Label1[2] = MakeLabel(Frame1, QStringLiteral("Label1(2)"), QStringLiteral("Taktung"),
                          Twips(915, 3000, 675, 195));
    TaktungCbx = new QComboBox(Frame1);
    TaktungCbx->setObjectName(QStringLiteral("TaktungCbx"));
    TaktungCbx->setGeometry(Twips(1650, 2940, 1755, 315));
    TaktungCbx->setEditable(true);
    // The list only offers values; typing one in must not add it.
    TaktungCbx->setInsertPolicy(QComboBox::NoInsert);
    Label2[2] = MakeLabel(Frame1, QStringLiteral("Label2(2)"), QStringLiteral(" Sekunden"),
                          Twips(3390, 2940, 1095, 315));

    Btn[0] = new QPushButton(QStringLiteral("&OK"), this);
    Btn[0]->setObjectName(QStringLiteral("Btn(0)"));
    Btn[0]->setGeometry(Twips(3720, 3600, 1065, 375));
    Btn[1] = new QPushButton(QStringLiteral("&Abbruch"), this);
    Btn[1]->setObjectName(QStringLiteral("Btn(1)"));
    Btn[1]->setGeometry(Twips(2580, 3600, 1035, 375));
    for (int i = 0; i < 2; ++i)
        connect(Btn[i], &QPushButton::clicked, this, [this, i] { Btn_Click(i); });
    // Left of the two, on the row the form leaves free. Out of the tab order, which stays the
    // form's own; its access key reaches it from the keyboard.
    TarifelementeBtn = new QPushButton(QStringLiteral("&Weitere Tarifelemente ..."), this);
    TarifelementeBtn->setObjectName(QStringLiteral("TarifelementeBtn"));
    TarifelementeBtn->setGeometry(Twips(120, 3600, 2385, 375));
    TarifelementeBtn->setFocusPolicy(Qt::NoFocus);
    connect(TarifelementeBtn, &QPushButton::clicked, this, &KostenForm::TarifelementeBtn_Click);

    setTabOrder(EinwahlKostenTxb, KostenProMinTxb);
    setTabOrder(KostenProMinTxb, TaktungCbx);
    setTabOrder(TaktungCbx, Btn[0]);
    setTabOrder(Btn[0], Btn[1]);

    MonitorState& state = ctx.state;
    state.TariffDialogOpen = true;
    m_connection = SelectedConnection(ctx);
    setWindowTitle(QStringLiteral("Tarifwacht: Eigenschaften von ") + m_connection);
    TaktungCbx->addItems({QStringLiteral("1"), QStringLiteral("15"), QStringLiteral("30"),
                          QStringLiteral("60"), QStringLiteral("120"), QStringLiteral("180")});
    TaktungCbx->setEditText(NumberText(state.tariff.SecondsPerUnit));
    KostenProMinTxb->setText(NumberText(state.tariff.CostsPerMinute));
    EinwahlKostenTxb->setText(NumberText(state.tariff.CostsOfConnection));
    m_plan = ctx.ledger.tariffPlan(ConnectionName(ctx, m_connection));

    EinwahlKostenTxb->installEventFilter(this);
    KostenProMinTxb->installEventFilter(this);
    TaktungCbx->installEventFilter(this);
}

KostenForm::~KostenForm()
{
    // However the dialog goes, the tray icon must be able to bring the window back.
    m_ctx.state.TariffDialogOpen = false;
}

void KostenForm::open(Context& ctx, QWidget* parent)
{
    KostenForm form(ctx, parent);
    form.exec();
}

void KostenForm::done(int result)
{
    // Every way out (the buttons, Escape, the close box) ends the dialog here.
    m_ctx.state.TariffDialogOpen = false;
    QDialog::done(result);
}

bool KostenForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn &&
        (watched == EinwahlKostenTxb || watched == KostenProMinTxb)) {
        // After the event, so that the click that brought the focus does not undo it.
        auto* field = static_cast<QLineEdit*>(watched);
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut && watched == TaktungCbx && !m_validating) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the list or switching to another window does not leave the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QTimer::singleShot(0, this, [this] {
                // Not while a refusal is on screen: its own event loop runs this too.
                if (isVisible() && !m_validating)
                    validateTaktung();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool KostenForm::validateTaktung()
{
    // A unit of at most half a second rounds to no unit at all and cannot be priced; one
    // beyond single precision reads as no number.
    if (ValZR(TaktungCbx->currentText()) > 0.5f)
        return true;
    m_validating = true;
    const QChar cr(13);
    m_ctx.platform.dialogs.messageBox(
        QStringLiteral("Der Wert für die Taktung darf nicht 0 betragen!") + cr + cr +
            QStringLiteral("Bitte korrigieren ..."),
        QStringLiteral("Tarifwacht"), MessageIcon::Critical, MessageButtons::Ok, MessageAnswer::Ok);
    TaktungCbx->setEditText(QStringLiteral("1"));
    TaktungCbx->setFocus(Qt::OtherFocusReason);
    m_validating = false;
    return false;
}

bool KostenForm::validateAmount(QLineEdit* field, const QString& caption)
{
    // Text without a number is an amount of 0, as ever; only an amount that no single-precision
    // number can hold is refused, because it would be stored as "inf".
    if (!ValZROutOfRange(field->text()))
        return true;
    const QChar cr(13);
    m_ctx.platform.dialogs.messageBox(
        QStringLiteral("Der Wert für die ") + caption + QStringLiteral(" ist zu groß!") + cr + cr +
            QStringLiteral("Bitte korrigieren ..."),
        QStringLiteral("Tarifwacht"), MessageIcon::Critical, MessageButtons::Ok, MessageAnswer::Ok);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

void KostenForm::Btn_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    if (!validateTaktung() || !validateAmount(EinwahlKostenTxb, QStringLiteral("Einwahlkosten")) ||
        !validateAmount(KostenProMinTxb, QStringLiteral("Verbindungskosten")))
        return;
    // The monitor ticked while the dialog was open. A connection that came up meanwhile runs
    // on its own tariff; the dialog closes without storing, since the window it would need to
    // hang up stays blocked while it is open.
    if (!BtnAllowed(m_ctx)) {
        reject();
        return;
    }
    Tariff& tariff = m_ctx.state.tariff;
    tariff.CostsPerMinute = ValZR(KostenProMinTxb->text());
    tariff.SecondsPerUnit = ValZR(TaktungCbx->currentText());
    tariff.CostsOfConnection = ValZR(EinwahlKostenTxb->text());
    // Into the record named in the title, whatever the list selects by now.
    SaveTariff(m_ctx, m_connection);
    // Only when the elements were edited: a record is then written as before, byte for byte.
    if (m_planEdited)
        m_ctx.ledger.saveTariffPlan(ConnectionName(m_ctx, m_connection), m_plan);
    ShowConnectionFigures(m_ctx);
    accept();
}

void KostenForm::TarifelementeBtn_Click()
{
    TarifelementeForm form(m_ctx.platform.dialogs, m_connection, m_plan, this);
    if (form.exec() != QDialog::Accepted)
        return;
    m_plan = form.plan();
    m_planEdited = true;
}
