/*
 * Builds the program's about dialog and answers its clicks. The constructor lays out a banner
 * label, a text label, a separator line and three buttons, taking the about text from the static
 * AboutText. Each button's click reaches Btn_Click with the button's index: 0 opens
 * SupportMailTarget, 1 opens UpdateAddress, and 3 closes the dialog. The banner has no click
 * signal, so eventFilter turns a left press and release over it into Image1_Click. The static open
 * shows a dialog that is already visible under the same owner again, rather than making a second
 * one.
 */
#include "ui/InfoFormFreeware.h"

#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "support/HelpAndLinks.h"
#include "support/TextTemplates.h"
#include "support/Versions.h"
#include "ui/FormLayout.h"
#include "ui/ScreenPlacement.h"
#include "ui/SvgPicture.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

// The pictures live in the core library, which is static: without a reference from code
// the linker would drop them.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

// The product name goes into the window title, the about text, the mail subject and the update
// address.
const QString Product = QStringLiteral("Tarifwacht");

// The captions are longer than the buttons are wide: they wrap at blanks, as a caption does
// on the system the layout comes from.
QString wrapCaption(const QString& caption, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QString line;
    // Splits at every single blank, so two blanks in a row yield an empty word.
    for (const QString& word : caption.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // The '&' marks an access key and is not drawn, so it is left out of the measurement. A
        // word that starts an empty line is never moved, so a word wider than `width` gets a line
        // of its own.
        if (!line.isEmpty() && metrics.horizontalAdvance(QString(longer).remove(u'&')) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is always added. An empty caption therefore gives one empty line, and a
    // caption of three words where only two fit gives "A B\nC".
    lines << line;
    return lines.join(u'\n');
}

} // namespace

// CustomizeWindowHint turns off the default decorations, so only the title bar, the system menu
// and the close box are shown.
InfoFormFreeware::InfoFormFreeware(Platform& platform, MakerAddresses maker, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_platform(platform), m_maker(std::move(maker))
{
    // Must run before any ":/" path below is read.
    initResources();
    setObjectName(QStringLiteral("InfoFormFreeware"));
    setWindowTitle(QStringLiteral("Info über ") + Product);
    setWindowIcon(QIcon(QStringLiteral(":/info.svg")));
    setFont(FormFont(8.25));
    setFixedSize(Twips(0, 0, 9390, 6360).size());
    // The SVGs are rendered for this pixel ratio so that they stay sharp on dense screens.
    const qreal ratio = devicePixelRatioF();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Twips(90, 120, 915, 6135));
    Image1->setScaledContents(true);
    Image1->setPixmap(RenderSvg(QStringLiteral(":/brand_vertical.svg"), Image1->size(), ratio));
    Image1->setToolTip(QStringLiteral(
        "Klicken Sie hier, um noch mehr interessante Kelvarn-Programme kennenzulernen ..."));
    Image1->setCursor(QCursor(RenderSvg(QStringLiteral(":/pointer_a.svg"), QSize(32, 32), ratio)));
    // Clicks on the banner are handled by eventFilter.
    Image1->installEventFilter(this);

    Label[0] = MakeLabel(this, QStringLiteral("Label(0)"), QString(), Twips(1140, 120, 8115, 5415));
    Label[0]->setFont(FormFont(9.75));
    Label[0]->setWordWrap(true);
    Label[0]->setTextFormat(Qt::PlainText);
    // The notice line ends with the current year from the platform clock.
    const QString text = AboutText(m_platform.clock.now().date().year(), m_maker.webSite);
    // AboutText breaks lines with carriage returns. The label breaks on '\n', so each one is
    // replaced, and two in a row leave a blank line.
    Label[0]->setText(QString(text).replace(QChar(13), u'\n'));

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    // A rectangle of height zero. The frame sits one pixel above its top and is two pixels tall,
    // so the sunken line is centred on it.
    const QRect line = Twips(1140, 5580, 9300 - 1140, 0);
    Line1->setGeometry(line.left(), line.top() - 1, line.width(), 2);

    struct ButtonSpec {
        int index;
        QString caption;
        QRect geometry;
    };
    // Created from left to right, which is the tab order.
    const ButtonSpec buttons[] = {
        {1, QStringLiteral("Auf Kelvarn nach neuer &Version dieser Software suchen"),
         Twips(1140, 5700, 2655, 555)},
        {0, QStringLiteral("&E-Mail an Kelvarn schreiben"), Twips(6480, 5700, 1575, 555)},
        {3, QStringLiteral("&Fenster schliessen"), Twips(8190, 5700, 1125, 555)},
    };
    for (const ButtonSpec& spec : buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Btn(%1)").arg(spec.index));
        button->setGeometry(spec.geometry);
        // With auto-default off, no button becomes the default when it gets focus, so Enter
        // presses none of them.
        button->setAutoDefault(false);
        // The style's button margin is taken off both sides before the caption is wrapped to the
        // rest of the width.
        const int margin = 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        button->setText(
            wrapCaption(spec.caption, button->fontMetrics(), spec.geometry.width() - margin));
        connect(button, &QPushButton::clicked, this,
                [this, index = spec.index] { Btn_Click(index); });
        // The spec's index picks the slot, not the loop position, so Btn[2] stays null.
        Btn[spec.index] = button;
    }
    setTabOrder(Btn[1], Btn[0]);
    setTabOrder(Btn[0], Btn[3]);

    // Must come after setFixedSize, because centring uses size().
    placeOnScreen();
}

InfoFormFreeware* InfoFormFreeware::open(QWidget* owner, Platform& platform,
                                         const MakerAddresses& maker)
{
    // Without an owner there are no children to search, so a new dialog is always made.
    if (owner) {
        // A closed dialog lingers until its deletion; only a shown one counts as open.
        for (auto* form : owner->findChildren<InfoFormFreeware*>(Qt::FindDirectChildrenOnly)) {
            if (form->isVisible()) {
                // Only the minimized flag is cleared, so a maximized state is kept.
                form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
                form->raise();
                form->activateWindow();
                return form;
            }
        }
    }
    auto* form = new InfoFormFreeware(platform, maker, owner);
    // The dialog deletes itself after closing, so the returned pointer must not be kept past that.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}

QString InfoFormFreeware::AboutText(int year, const QString& webSite)
{
    const QChar cr(13);
    // Two carriage returns in a row separate the paragraphs. The text ends with the web site and a
    // full stop.
    return Product + VersionText(256) + QStringLiteral(" –") + u' ' +
           QStringLiteral("Exakte Überwachung Ihre Online-Zeiten") + cr + cr +
           QStringLiteral("Copyright © 1999–%1 Kelvarn. Alle Rechte vorbehalten.").arg(year) + cr +
           cr +
           QStringLiteral(
               "Tarifwacht ist Freeware: Sie dürfen das Programm kostenlos benutzen und "
               "unverändert weitergeben, aber nicht verkaufen. Es wird ohne jede Gewähr "
               "geliefert. Die angezeigten Zeiten und Kosten helfen Ihnen bei der Kontrolle, "
               "ersetzen aber nicht die Abrechnung Ihres Anbieters; für Schäden aus der "
               "Benutzung des Programms wird keine Haftung übernommen.") +
           cr + cr +
           QStringLiteral("Haben Sie Anregungen, Wünsche oder einen Fehler gefunden? Schreiben "
                          "Sie uns, wir freuen uns über jede Nachricht. Neue Versionen und "
                          "weitere Kelvarn-Programme finden Sie auf ") +
           webSite + u'.';
}

QString InfoFormFreeware::SupportMailTarget(const MakerAddresses& maker, quint32 osVersion)
{
    // A mailto target with the support address and a subject made of the product name, its version
    // and the system version.
    return QStringLiteral("mailto:") + maker.supportMail + QStringLiteral("?subject=") +
           QStringLiteral("Ihre Software ") + Product + VersionText(256) +
           QStringLiteral(" unter Linux ") + WindowsVersionText(osVersion);
}

QString InfoFormFreeware::UpdateAddress(const MakerAddresses& maker, quint32 osVersion)
{
    // The maker's server reads the system version from the key "win".
    QString site = MakerSiteAddress(maker.webSite);
    // Every trailing slash is dropped, so "site//" becomes "site" and the query follows a single
    // '/'.
    while (site.endsWith(u'/'))
        site.chop(1);
    const QString templ = site + QStringLiteral("/?find_update&app=%1&ver=%2&win=%3");
    // The product name, the version and the system version fill %1 to %3. Then the whole address
    // is lower-cased, its parameters included.
    return FormatText(templ, {Product, VersionText(1), WindowsVersionText(osVersion)}).toLower();
}

void InfoFormFreeware::Btn_Click(int index)
{
    // The index is the button's Btn slot. Index 2 and any other value do nothing.
    switch (index) {
    case 0:
        // The system version is read at the time of the click.
        ShellOpen(m_platform.shell, SupportMailTarget(m_maker, m_platform.system.osVersion()), 0);
        break;
    case 1:
        ShellOpen(m_platform.shell, UpdateAddress(m_maker, m_platform.system.osVersion()), 0);
        break;
    case 3:
        close();
        break;
    default:
        break;
    }
}

void InfoFormFreeware::Image1_Click()
{
    OpenMakerSite(m_platform.shell, m_maker);
}

bool InfoFormFreeware::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1) {
        const auto type = event->type();
        // Presses and releases of the left button are both consumed. Other buttons fall through to
        // the label unchanged.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            // A click is a press and a release over the banner.
            if (type == QEvent::MouseButtonRelease &&
                Image1->rect().contains(mouse->position().toPoint()))
                Image1_Click();
            // Returning true keeps the event from the label.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void InfoFormFreeware::placeOnScreen()
{
    const QSize screen = m_platform.system.screenSize();
    // A screen of at most 640 wide or at most 480 high puts the dialog at the top left: 640×800
    // goes to (0,0), while 800×600 is centred.
    if (screen.width() <= 640 || screen.height() <= 480)
        move(0, 0);
    else
        move(CenterOnScreen(screen, size()));
}
