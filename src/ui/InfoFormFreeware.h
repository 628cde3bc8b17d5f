#pragma once

#include "support/MakerAddresses.h"

#include <QCursor>
#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
struct Platform;

// The about dialog: the program's name and version, the maker's notices, a mail to the
// maker's support, the search for a newer version and the maker's banner. Not modal.
class InfoFormFreeware : public QDialog {
    Q_OBJECT
public:
    InfoFormFreeware(Platform& platform, MakerAddresses maker, QWidget* parent = nullptr);

    // Shows the dialog owned by `owner`, or brings it to the front when it is already open;
    // an open dialog keeps its text.
    static InfoFormFreeware* open(QWidget* owner, Platform& platform, const MakerAddresses& maker);

    // The about text, lines broken by a carriage return; `year` ends the notice line.
    static QString AboutText(int year, const QString& webSite);

    // The target of "&E-Mail an Kelvarn schreiben" and the update search's address.
    static QString SupportMailTarget(const MakerAddresses& maker, quint32 osVersion);
    static QString UpdateAddress(const MakerAddresses& maker, quint32 osVersion);

    void Btn_Click(int index);
    void Image1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeOnScreen();

    Platform& m_platform;
    MakerAddresses m_maker;

    QLabel* Image1 = nullptr;
    std::array<QLabel*, 1> Label{};
    QFrame* Line1 = nullptr;
    std::array<QPushButton*, 4> Btn{}; // there is no Btn(2)
};
