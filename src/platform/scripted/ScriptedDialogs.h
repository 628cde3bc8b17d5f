#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>

#include <functional>

// Answers boxes from a queue (the default button when it is empty) and records each box.
class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString text;
        QString title;
        MessageIcon icon;
        MessageButtons buttons;
        MessageAnswer defaultButton;
        bool systemModal;
    };
    struct Input {
        QString prompt;
        QString title;
        QString preset;
    };

    QQueue<MessageAnswer> answers;
    QQueue<QString> inputAnswers; // an empty queue takes the preset
    QList<Box> boxes;
    QList<Input> inputs;
    int beeps = 0;
    // Runs while a box is "open", for tests of what happens meanwhile.
    std::function<void()> whileOpen;

    MessageAnswer messageBox(const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons, MessageAnswer defaultButton,
                             bool systemModal) override
    {
        boxes.append({text, title, icon, buttons, defaultButton, systemModal});
        if (whileOpen)
            whileOpen();
        return answers.isEmpty() ? defaultButton : answers.dequeue();
    }
    QString inputBox(const QString& prompt, const QString& title, const QString& preset) override
    {
        inputs.append({prompt, title, preset});
        return inputAnswers.isEmpty() ? preset : inputAnswers.dequeue();
    }
    void beep() override { ++beeps; }
    void notice(const QString& text, const QString& title, MessageIcon icon) override
    {
        notices.append({text, title, icon, MessageButtons::Ok, MessageAnswer::Ok, false});
    }
    QList<Box> notices;
};
