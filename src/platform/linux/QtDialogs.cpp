#include "platform/linux/QtDialogs.h"

#include "platform/linux/InputBox.h"
#include "platform/linux/KeepOnScreen.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

// A message box that stays whole on the screen once its size is known.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        KeepOnScreen(*this, parentWidget());
    }
};

// Program texts break lines with a carriage return alone.
QString displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

void printToStderr(const QString& title, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(displayText(text)));
    std::fflush(stderr);
}

QMessageBox::StandardButton toStandard(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QtDialogs::QtDialogs(bool headless) : m_headless(headless) {}

QWidget* QtDialogs::parentForBox() const
{
    // A box that belonged to a hidden or minimised window would be hidden with it, or stand
    // where the window is not.
    if (m_owner && m_owner->isVisible() && !m_owner->isMinimized())
        return m_owner;
    return nullptr;
}

MessageAnswer QtDialogs::messageBox(const QString& text, const QString& title, MessageIcon icon,
                                    MessageButtons buttons, MessageAnswer defaultButton,
                                    bool systemModal)
{
    if (m_headless) {
        printToStderr(title, text);
        return defaultButton;
    }
    MessageBox box(toIcon(icon), title, displayText(text), QMessageBox::NoButton, parentForBox());
    // Texts carry names from outside (connection names); they are never markup.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    box.setDefaultButton(toStandard(defaultButton));
    // First: a message box's modality resets its window flags.
    box.setWindowModality(Qt::ApplicationModal);
    // Window managers honour this as the "above" state (_NET_WM_STATE_ABOVE on X11), which
    // keeps the box over the windows of every program while it is open.
    if (systemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    }
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& preset)
{
    if (m_headless) {
        printToStderr(title, prompt);
        return preset;
    }
    InputBox box(displayText(prompt), title, preset, parentForBox());
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QDialog::Accepted ? box.text() : QString();
}

void QtDialogs::beep()
{
    QApplication::beep();
}

void QtDialogs::notice(const QString& text, const QString& title, MessageIcon icon)
{
    // One line on standard error in any case: it reaches the journal, also when the notice
    // comes at the end of the program, when no window shows any more.
    QString line = text;
    line.replace(QStringLiteral("\r\r"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(line));
    std::fflush(stderr);
    if (m_headless)
        return;
    auto* box = new QMessageBox(toIcon(icon), title, displayText(text), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
