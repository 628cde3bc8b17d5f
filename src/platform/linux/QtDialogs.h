#pragma once

#include "platform/Dialogs.h"

// Message and input boxes of the toolkit. Without a display nobody can answer them: then a
// box writes its title and text to standard error and takes its default answer.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(bool headless);

    MessageAnswer messageBox(const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons, MessageAnswer defaultButton,
                             bool systemModal) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& preset) override;
    void beep() override;

private:
    bool m_headless;
};
