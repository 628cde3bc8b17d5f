/*
 * Checks, under two Qt styles, that each caption on the three forms built in everyCaptionFits_data
 * fits where the style draws it. misfits walks a form and all its descendants. misfit takes each
 * caption from captionOf, measures it in the widget's own font and compares it with the rectangle
 * from textArea. For a group box it checks the style's title rectangle against the frame and
 * against any child over it. Problems are collected as readable lines, so one failed check reports
 * every misfit at once. Two further tests check the form font's family and fill the main window
 * with the widest values it shows.
 */
#include "UiFixture.h"

#include "monitor/ConnectionList.h"
#include "ui/FormLayout.h"
#include "ui/InfoFormFreeware.h"
#include "ui/KostenForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <functional>
#include <memory>

// Every caption of every form, measured in the font the program gives it, must fit inside the
// part of its control where the style draws text: the layouts are fixed, so a caption that
// does not fit is cut off or runs into the control's frame.

namespace {

// Pixels taken off each side of a button's text area before the width check.
constexpr int ButtonPadding = 2;

// Where a control's style draws its caption, in the control's own coordinates.
QRect textArea(QWidget* widget)
{
    QStyle* style = widget->style();
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The default and auto-default features are set as for painting, since a style may give
        // such a button a different contents rectangle.
        option.features =
            button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
        if (button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A negative indent counts as none. Margin and indent are taken off all four sides of the
        // contents rectangle.
        const int inset = label->margin() + qMax(label->indent(), 0);
        return label->contentsRect().adjusted(inset, inset, -inset, -inset);
    }
    // Other widgets offer their whole rectangle.
    return widget->rect();
}

QString captionOf(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->pixmap().isNull() ? label->text() : QString();
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        return frame->title();
    // Widgets of any other kind give empty text, and misfit skips them.
    return {};
}

// What does not fit, in words, or nothing.
QString misfit(QWidget* widget)
{
    const QString caption = captionOf(widget);
    if (caption.isEmpty())
        return {};
    const QFontMetrics metrics(widget->font());
    // Each message starts with the object name and the quoted caption, so a failure points at the
    // control.
    const QString name = widget->objectName() + QStringLiteral(" \"") + caption + u'"';

    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        // The title rectangle is asked of the style with an option set up as for painting, and it
        // must lie wholly inside the group box.
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        if (!frame->rect().contains(label))
            return name + QStringLiteral(": title outside the frame");
        // Controls placed over the title hide it but for a letter or two.
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Only children shown within the frame count.
            if (child->isVisibleTo(frame) && child->geometry().intersects(label))
                return name + QStringLiteral(": title covered by ") + child->objectName();
        }
        return {};
    }

    QRect area = textArea(widget);
    // A button's caption that touches the frame looks cut off even when it is whole.
    if (qobject_cast<QAbstractButton*>(widget))
        area.adjust(ButtonPadding, 0, -ButtonPadding, 0);
    auto* label = qobject_cast<QLabel*>(widget);
    if (label && label->wordWrap()) {
        // A wrapping label is measured at the area's width with a height limit far beyond any
        // form, so only the width limits the result. For example, three lines of 15 px need 45 px
        // and fail in an area 40 px high.
        const int height =
            metrics.boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap, caption)
                .height();
        if (height > area.height())
            return name +
                   QStringLiteral(": needs %1 px of height, has %2").arg(height).arg(area.height());
        return {};
    }
    // A label shows an ampersand as it is; buttons and check boxes make it an access key.
    const int flags = label ? 0 : int(Qt::TextShowMnemonic);
    // Width comes from the caption's own size. Height comes from the font's ascent plus descent
    // rather than its full line spacing.
    const QSize needed = metrics.size(flags, caption);
    if (needed.width() > area.width() || metrics.ascent() + metrics.descent() > area.height())
        return name + QStringLiteral(": needs %1 x %2 px, has %3 x %4")
                          .arg(needed.width())
                          .arg(metrics.ascent() + metrics.descent())
                          .arg(area.width())
                          .arg(area.height());
    return {};
}

QStringList misfits(QWidget* form)
{
    QStringList found;
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    // findChildren returns all descendants but not the form itself, so the form is put first to
    // have its own caption checked too.
    widgets.prepend(form);
    for (QWidget* widget : widgets) {
        const QString problem = misfit(widget);
        if (!problem.isEmpty())
            found << problem;
    }
    return found;
}

using FormMaker = std::function<std::unique_ptr<QWidget>(UiFixture&)>;

// Data file text with one connection section and CRLF line ends, so the tariff dialog's list has
// an entry to show.
const QByteArray OneConnection = "[Connections\\Alpha]\r\nFirstStart=01.02.2026 08:00:00\r\n";

} // namespace

// Lets QTest data columns carry the form factories.
Q_DECLARE_METATYPE(FormMaker)

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void formFontIsMetricCompatible_data();
    void formFontIsMetricCompatible();
    void everyCaptionFits_data();
    void everyCaptionFits();
    void widestFiguresFit();
};

void TestCaptions::formFontIsMetricCompatible_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("status frame") << 6.75 << false;
    QTest::newRow("window") << 8.25 << false;
    QTest::newRow("bold") << 8.25 << true;
}

void TestCaptions::formFontIsMetricCompatible()
{
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    // The layouts were made for Arial's widths; anything else is a missing font package.
    const QFontInfo info(FormFont(points, bold));
    // QFontInfo reports the family actually matched, so a fallback face shows up here by name.
    QVERIFY2(QStringList({"Liberation Sans", "Arial", "Arimo"}).contains(info.family()),
             qPrintable(info.family()));
    QCOMPARE(info.bold(), bold);
}

void TestCaptions::everyCaptionFits_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<FormMaker>("make");

    const FormMaker mainWindow = [](UiFixture& f) {
        // Shown, as some captions come with the first showing.
        auto window = std::make_unique<Main>();
        window->show();
        return std::unique_ptr<QWidget>(std::move(window));
        Q_UNUSED(f);
    };
    const FormMaker tariffDialog = [](UiFixture& f) {
        // The data file must be written before the connection list is filled from it.
        f.writeDataFile(OneConnection);
        FillConnectionList(f.ctx());
        return std::unique_ptr<QWidget>(new KostenForm(f.ctx(), &f.window));
    };
    const FormMaker aboutDialog = [](UiFixture& f) {
        return std::unique_ptr<QWidget>(new InfoFormFreeware(f.platform, MakerAddresses{}));
    };
    // Every form is checked under both styles, one row per pair.
    for (const QString& style : {QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
        QTest::addRow("Main, %s", qPrintable(style)) << style << mainWindow;
        QTest::addRow("KostenForm, %s", qPrintable(style)) << style << tariffDialog;
        QTest::addRow("InfoFormFreeware, %s", qPrintable(style)) << style << aboutDialog;
    }
}

void TestCaptions::everyCaptionFits()
{
    QFETCH(QString, style);
    QFETCH(FormMaker, make);
    // Fails rather than skips when a style is not available in this Qt.
    QVERIFY(QStyleFactory::keys().contains(style));
    // Set before the fixture and form are built, so their widgets take this style.
    QApplication::setStyle(style);
    UiFixture f;
    const std::unique_ptr<QWidget> form = make(f);
    // Polishing applies the style's fonts and metrics before anything is measured.
    form->ensurePolished();
    const QStringList problems = misfits(form.get());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestCaptions::widestFiguresFit()
{
    // Values as wide as the figures get: a timestamp, a period of 999 days, a large amount.
    UiFixture f;
    // Polished before the values are set, so they are measured with the final fonts.
    f.window.ensurePolished();
    f.window.setReport(ReportSlot::LastStart, QStringLiteral("28.08.2026 20:58:58"));
    f.window.setReport(ReportSlot::Duration, QStringLiteral("23h, 58min, 58sec"));
    f.window.setReport(ReportSlot::PeriodStart, QStringLiteral("28.08.2026 20:58:58"));
    f.window.setReport(ReportSlot::PeriodDuration, QStringLiteral("23976h, 58min, 58sec"));
    f.window.setReport(ReportSlot::Costs, QStringLiteral("9999,99"));
    f.window.setReport(ReportSlot::PeriodCosts, QStringLiteral("99999,99"));
    f.window.setReport(ReportSlot::Status, QStringLiteral("Offline"));
    const QStringList problems = misfits(&f.window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// A full QApplication, since the forms are widgets.
QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
