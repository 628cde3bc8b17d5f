#pragma once

#include "accounting/TariffPlan.h"

#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Context;

// The tariff dialog: costs per dial-in, costs per minute and billing unit of the selected
// connection, and the way to its further elements (TarifelementeForm), which are stored with
// this dialog's "&OK" and dropped with its "&Abbruch". While it is open the tray icon must not
// bring up the main window.
class KostenForm : public QDialog {
    Q_OBJECT
public:
    KostenForm(Context& ctx, QWidget* parent);
    ~KostenForm() override;

    // Shows the dialog modally and returns when it is closed.
    static void open(Context& ctx, QWidget* parent);
    using QDialog::open;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False, after telling the user and putting "1" back, when the billing unit is unusable.
    bool validateTaktung();
    // False, after telling the user, when an amount is too large to be stored.
    bool validateAmount(QLineEdit* field, const QString& caption);
    void Btn_Click(int index);
    void TarifelementeBtn_Click();

    Context& m_ctx;
    QString m_connection; // the one named in the title

    QGroupBox* Frame1 = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLabel*, 3> Label1{};
    std::array<QLabel*, 3> Label2{};
    QLineEdit* EinwahlKostenTxb = nullptr;
    QLineEdit* KostenProMinTxb = nullptr;
    QComboBox* TaktungCbx = nullptr;
    std::array<QPushButton*, 2> Btn{};
    QPushButton* TarifelementeBtn = nullptr;
    bool m_validating = false;
    // The record's further elements, as the second dialog last left them.
    TariffPlan m_plan;
    bool m_planEdited = false;
};
