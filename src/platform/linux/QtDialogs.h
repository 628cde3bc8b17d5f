#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

// Message and input boxes of the toolkit. While the owner (the main window) is shown, a box
// belongs to it and stands centred over it; while it is hidden, a box stands centred on the
// screen. Without a display nobody can answer them: then a box writes its title and text to
// standard error and takes its default answer.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(bool headless);

    void setOwner(QWidget* owner) { m_owner = owner; }

    MessageAnswer messageBox(const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons, MessageAnswer defaultButton,
                             bool systemModal) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& preset) override;
    void beep() override;
    void notice(const QString& text, const QString& title, MessageIcon icon) override;

private:
    QWidget* parentForBox() const;

    bool m_headless;
    QPointer<QWidget> m_owner;
};
