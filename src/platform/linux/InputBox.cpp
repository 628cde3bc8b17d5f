/*
 * Builds a fixed-size dialog that asks for one line of text, with a prompt wrapped at a width
 * capped by the screen. Once it is shown, the dialog is moved back inside the screen's available
 * area.
 */
#include "platform/linux/InputBox.h"

#include "platform/linux/KeepOnScreen.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// About sixty characters a line, as a box of the desktop shows them; never wider than most of
// the screen.
constexpr int PromptCharacters = 60;

// The width is the average character width times sixty, capped at three quarters of the available
// screen width. With 7-pixel characters on a 480-pixel-wide area, 420 is capped to 360.
int promptWidth(const QWidget& box)
{
    const int wanted = box.fontMetrics().averageCharWidth() * PromptCharacters;
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    return qMin(wanted, screen->availableGeometry().width() * 3 / 4);
}

} // namespace

InputBox::InputBox(const QString& prompt, const QString& title, const QString& preset,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(title);

    m_prompt = new QLabel(prompt, this);
    m_prompt->setObjectName(QStringLiteral("prompt"));
    // Plain text, so any markup in a prompt is shown as typed.
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    m_prompt->setFixedWidth(promptWidth(*this));

    m_field = new QLineEdit(preset, this);
    m_field->setObjectName(QStringLiteral("field"));
    // Selected, so the first keystroke replaces the preset.
    m_field->selectAll();

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_field);
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_field->setFocus();
}

QString InputBox::text() const
{
    return m_field->text();
}

void InputBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base class, when the box already has its size.
    KeepOnScreen(*this, parentWidget());
}
