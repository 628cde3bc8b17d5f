#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// A box that asks for one line of text: the prompt wrapped at a fixed, moderate width, the
// field and the OK and Cancel buttons below it, so that a long prompt never makes it wider
// than the screen.
class InputBox : public QDialog {
    Q_OBJECT
public:
    InputBox(const QString& prompt, const QString& title, const QString& preset,
             QWidget* parent = nullptr);

    QString text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_prompt = nullptr;
    QLineEdit* m_field = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
