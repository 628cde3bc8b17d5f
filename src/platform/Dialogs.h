#pragma once

#include <QString>

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Message box, input box and system beep. Texts use a carriage return (code 13) as their
// line break; the backend turns it into whatever the toolkit shows as one.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a modal box and returns the button chosen; closing the box counts as Cancel
    // for Ok/Cancel boxes and as No for Yes/No boxes. A systemModal box stays above the
    // windows of other programs.
    virtual MessageAnswer messageBox(const QString& text, const QString& title, MessageIcon icon,
                                     MessageButtons buttons, MessageAnswer defaultButton,
                                     bool systemModal = false) = 0;

    // Asks for one line of text; cancelling gives an empty text.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& preset) = 0;

    virtual void beep() = 0;

    // Tells the user something without waiting for an answer: the program goes on at once.
    virtual void notice(const QString& text, const QString& title, MessageIcon icon) = 0;
};
