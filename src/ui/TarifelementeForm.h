#pragma once

#include "accounting/TariffPlan.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class Dialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The tariff's elements beyond the price by time: volume, bundle, day passes, time windows and
// billing cycle. It edits a copy of the plan; the tariff dialog that opened it takes the copy
// on "&OK" and stores it with its own "&OK", so that its "&Abbruch" drops both.
class TarifelementeForm : public QDialog {
    Q_OBJECT
public:
    // The table's columns: the days Monday to Sunday, then these.
    enum Column { FromColumn = 7, ToColumn, PerMinuteColumn, PerMBColumn, ColumnCount };

    TarifelementeForm(Dialogs& dialogs, const QString& connection, TariffPlan plan,
                      QWidget* parent);

    // The plan as the dialog was left with "&OK"; keys of the record that could not be read
    // stay as they stood where the dialog left their element as it was.
    const TariffPlan& plan() const { return m_plan; }

private:
    void showPlan(const TariffPlan& plan);
    void addWindow(const TimeWindow& window);
    void updateCycleFields();
    // The plan from the fields; none, after telling the user which field is wrong.
    std::optional<TariffPlan> readFields();
    bool refuse(QWidget* field, const QString& message);
    void Btn_Click(int index);

    Dialogs& m_dialogs;
    TariffPlan m_plan;

    QLabel* FehlerLbl = nullptr; // keys of the record that could not be read
    QLineEdit* PreisProMBTxb = nullptr;
    QLineEdit* KBTaktungTxb = nullptr;
    QLineEdit* InklusivMBTxb = nullptr;
    QLineEdit* TagespassTxb = nullptr;
    QLineEdit* TagespassMaxTxb = nullptr;
    QTableWidget* ZeitfensterTbl = nullptr;
    QPushButton* HinzufuegenBtn = nullptr;
    QPushButton* EntfernenBtn = nullptr;
    QRadioButton* OhneZyklusOpt = nullptr;
    QRadioButton* MonatstagOpt = nullptr;
    QRadioButton* AlleTageOpt = nullptr;
    QLineEdit* MonatstagTxb = nullptr;
    QLineEdit* AlleTageTxb = nullptr;
    std::array<QPushButton*, 2> Btn{};
};
