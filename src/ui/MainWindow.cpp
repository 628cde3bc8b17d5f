#include "ui/MainWindow.h"

#include "monitor/StatePictures.h"
#include "support/LazySvgIcon.h"
#include "ui/FormLayout.h"
#include "ui/SvgPicture.h"

#include <QGuiApplication>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWindow>

// The pictures live in the core library, which is static: without a reference from code
// the linker would drop them.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

struct ButtonSpec {
    MainCommand command;
    const char* caption;
    QRect geometry;
};

struct FigureSpec {
    ReportSlot slot;
    int top;
    const char* caption;
    bool period; // the period's figures stand out in blue
};

constexpr int StateIconSize = 21;
// The rows "Volumen" and "Volumen der Periode", set apart from the period's figures as those are
// from the last session's.
constexpr int VolumeRowsHeight = 840;
constexpr QSize WorldMapSize(960, 222);

const QString BannerTip = QStringLiteral(
    "Klicken Sie hier, um noch mehr interessante Kelvarn-Programme kennenzulernen ...");

} // namespace

Main::Main(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    initResources();
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Tarifwacht"));
    setWindowIcon(LazySvgIcon(QStringLiteral(":/app.svg")));
    setFont(FormFont(8.25));
    // Two rows of volume below the figures: the window and its "Status" frame grew by them, and
    // the bottom frame moved down with the window's bottom edge.
    setFixedSize(Twips(0, 0, 8790, 3990 + VolumeRowsHeight).size());

    const QFont small = FormFont(6.75);
    const QFont normal = FormFont(8.25);

    Pic = new QWidget(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setGeometry(Twips(120, 135, 1935, 3255));
    Wic = new QLabel(Pic);
    Wic->setObjectName(QStringLiteral("Wic"));
    Wic->setGeometry(QRect(QPoint(0, 0), WorldMapSize));
    Wic->setToolTip(BannerTip);
    Wic->installEventFilter(this);

    // Its caption comes with the first showing: laying it out would load the fonts.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Twips(2160, 60, 6495, 3315 + VolumeRowsHeight));

    ConList = new QComboBox(Frame1);
    ConList->setObjectName(QStringLiteral("ConList"));
    ConList->setGeometry(Twips(180, 360, 1995, 315));
    connect(ConList, &QComboBox::activated, this, &Main::onConListActivated);

    DlgIcon = new QLabel(Frame1);
    DlgIcon->setObjectName(QStringLiteral("DlgIcon"));
    DlgIcon->setGeometry(Twips(2220, 360, 315, 315));
    DlgIcon->setScaledContents(true);
    QPixmap greenSquare(StateIconSize, StateIconSize);
    greenSquare.fill(QColor(0, 192, 0));
    DlgIcon->setPixmap(greenSquare);

    QLabel* status = MakeLabel(Frame1, QStringLiteral("Report(0)"), QStringLiteral("online"),
                               Twips(2580, 390, 555, 345));
    status->setFont(normal);
    Report[static_cast<std::size_t>(ReportSlot::Status)] = status;

    const ButtonSpec statusButtons[] = {
        {MainCommand::HangUp, "&Auflegen", Twips(3540, 360, 1515, 315)},
        {MainCommand::Tariff, "&Tarif", Twips(5160, 360, 1215, 315)},
        {MainCommand::NewPeriod, "&Neue Periode", Twips(5160, 840, 1215, 315)},
        {MainCommand::DeleteLog, "&Protokoll löschen", Twips(5160, 1200, 1215, 315)},
        {MainCommand::ShowLog, "Protokoll &zeigen", Twips(5160, 1560, 1215, 315)},
    };
    auto makeButton = [this](QWidget* parent, const ButtonSpec& spec, const QFont& font) {
        auto* button = new QPushButton(QString::fromUtf8(spec.caption), parent);
        const int index = static_cast<int>(spec.command);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(index));
        button->setGeometry(spec.geometry);
        button->setFont(font);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, command = spec.command] { emit commandClicked(command); });
        Command1[static_cast<std::size_t>(index)] = button;
    };
    auto makeCheckBox = [](QWidget* parent, const QString& name, const QString& caption,
                           QRect geometry, const QFont& font) {
        auto* box = new QCheckBox(caption, parent);
        box->setObjectName(name);
        box->setGeometry(geometry);
        box->setFont(font);
        return box;
    };

    for (const ButtonSpec& spec : statusButtons)
        makeButton(Frame1, spec, small);
    SoundChk = makeCheckBox(Frame1, QStringLiteral("SoundChk"), QStringLiteral("&Sound"),
                            Twips(5160, 2040, 1215, 315), small);
    AutoPingChk =
        makeCheckBox(Frame1, QStringLiteral("AutoPingChk"), QStringLiteral("&Verb. erhalten"),
                     Twips(5160, 2400, 1215, 315), small);
    makeButton(Frame1, {MainCommand::Alarm, "&Wecker", Twips(5160, 2760, 1215, 315)}, small);
    connect(SoundChk, &QCheckBox::clicked, this, [this] {
        // A click leaves the greyed state for good: the next clicks only tick and clear.
        SoundChk->setTristate(false);
        emit soundClicked();
    });
    connect(AutoPingChk, &QCheckBox::clicked, this, &Main::autoPingClicked);

    const FigureSpec figures[] = {
        {ReportSlot::LastStart, 840, "Letzte Verbindung am", false},
        {ReportSlot::Duration, 1200, "Dauer", false},
        {ReportSlot::Costs, 1560, "Kosten", false},
        {ReportSlot::PeriodStart, 2040, "Periode begonnen am", true},
        {ReportSlot::PeriodDuration, 2400, "Gesamtdauer", true},
        {ReportSlot::PeriodCosts, 2760, "Gesamtkosten", true},
        {ReportSlot::Volume, 3240, "Volumen", false},
        {ReportSlot::PeriodVolume, 3600, "Volumen der Periode", true},
    };
    for (const FigureSpec& figure : figures) {
        const int index = static_cast<int>(figure.slot);
        QLabel* caption =
            MakeLabel(Frame1, QStringLiteral("Label1(%1)").arg(index),
                      QString::fromUtf8(figure.caption), Twips(180, figure.top, 1995, 315));
        QLabel* value = MakeLabel(Frame1, QStringLiteral("Report(%1)").arg(index),
                                  QStringLiteral("( --- )"), Twips(2220, figure.top, 2835, 315));
        if (figure.period) {
            for (QLabel* label : {caption, value}) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
                label->setPalette(palette);
            }
        }
        Label1[static_cast<std::size_t>(index)] = caption;
        Report[static_cast<std::size_t>(index)] = value;
    }

    // The frame's controls fill it from top to bottom and would cover its caption but for a
    // letter, so the caption is only its accessible name.
    Frame6 = new QGroupBox(this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setAccessibleName(QStringLiteral("Steuerung"));
    Frame6->setGeometry(Twips(60, 3420 + VolumeRowsHeight, 8625, 555));

    Image1 = new QLabel(Frame6);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Twips(60, 60, 1935, 375));
    Image1->setScaledContents(true);
    Image1->setToolTip(BannerTip);
    Image1->installEventFilter(this);

    const ButtonSpec controlButtons[] = {
        {MainCommand::Help, "&Hilfe", Twips(2100, 60, 900, 375)},
        {MainCommand::Info, "&Info", Twips(3060, 60, 900, 375)},
        {MainCommand::Quit, "&Ende", Twips(4020, 60, 900, 375)},
    };
    for (const ButtonSpec& spec : controlButtons)
        makeButton(Frame6, spec, normal);
    AutoStartChk = makeCheckBox(Frame6, QStringLiteral("AutoStartChk"),
                                QStringLiteral("&AutoStart"), Twips(4980, 60, 1215, 375), normal);
    connect(AutoStartChk, &QCheckBox::clicked, this, &Main::autoStartClicked);
    makeButton(Frame6, {MainCommand::Hide, "&Ausblenden", Twips(7140, 60, 1455, 375)},
               FormFont(8.25, true));

    setFiguresHighlighted(false);
    for (std::size_t i = 0; i < Report.size(); ++i)
        m_reports[i] = Report[i]->text();
}

void Main::setReport(ReportSlot slot, const QString& text)
{
    const auto index = static_cast<std::size_t>(slot);
    m_reports.at(index) = text;
    // The tick writes three figures every second; a hidden or minimized window takes them
    // when it comes into view.
    if (inView())
        Report.at(index)->setText(text);
}

QString Main::report(ReportSlot slot) const
{
    return m_reports.at(static_cast<std::size_t>(slot));
}

void Main::completeForShowing()
{
    if (m_completedForShowing)
        return;
    m_completedForShowing = true;
    Frame1->setTitle(QStringLiteral("Status"));
    const qreal ratio = devicePixelRatioF();
    m_pointerA = QCursor(RenderSvg(QStringLiteral(":/pointer_a.svg"), QSize(32, 32), ratio));
    m_pointerB = QCursor(RenderSvg(QStringLiteral(":/pointer_b.svg"), QSize(32, 32), ratio));
    Wic->setPixmap(RenderSvg(QStringLiteral(":/worldmap.svg"), WorldMapSize, ratio));
    Wic->setCursor(m_pointerFrame == 0 ? m_pointerA : m_pointerB);
    Image1->setPixmap(RenderSvg(QStringLiteral(":/brand.svg"), Image1->size(), ratio));
    Image1->setCursor(m_pointerA);
}

bool Main::inView() const
{
    if (!isVisible())
        return false;
    if (!isMinimized())
        return true;
    // Minimized, it is seen only where no window manager took it away (the X server then shows
    // it all the same); Qt's offscreen platform exposes every window, though nobody sees it.
    const QWindow* window = windowHandle();
    return window && window->isExposed() && QGuiApplication::platformName() != u"offscreen";
}

void Main::followView()
{
    if (!inView()) {
        // Minimized into the task bar (put away where no tray shows the icon): nothing is
        // painted, and the figures wait for the window to come back.
        setUpdatesEnabled(false);
        return;
    }
    completeForShowing();
    for (std::size_t i = 0; i < Report.size(); ++i)
        Report[i]->setText(m_reports[i]);
    drawStatePicture();
    setUpdatesEnabled(true);
}

void Main::showEvent(QShowEvent* event)
{
    if (!m_watchingExposure && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_watchingExposure = true;
    }
    followView();
    QWidget::showEvent(event);
}

void Main::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && isVisible())
        followView();
    QWidget::changeEvent(event);
}

void Main::setStatePicture(bool online)
{
    m_statePicture = int(online);
    // The tick sets it every second; a hidden or minimized window draws it when it comes into
    // view.
    if (inView())
        drawStatePicture();
}

void Main::drawStatePicture()
{
    if (m_statePicture < 0)
        return;
    // Rendered only when the state or the screen changes.
    const qreal ratio = devicePixelRatioF();
    if (m_statePictureShown == m_statePicture && m_statePictureRatio == ratio)
        return;
    DlgIcon->setPixmap(
        StatePicture(m_statePicture != 0).pixmap(QSize(StateIconSize, StateIconSize), ratio));
    m_statePictureShown = m_statePicture;
    m_statePictureRatio = ratio;
}

void Main::setWindowStateIcon(bool online)
{
    if (m_windowIconShown == int(online))
        return;
    setWindowIcon(StatePicture(online));
    m_windowIconShown = int(online);
}

void Main::setFiguresHighlighted(bool online)
{
    const QColor background = palette().color(online ? QPalette::Base : QPalette::Button);
    for (int i = 1; i < ReportSlotCount; ++i) {
        for (QLabel* label : {Label1[i], Report[i]}) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, background);
            label->setPalette(palette);
            label->setAutoFillBackground(true);
        }
    }
}

void Main::clearConnections()
{
    const QSignalBlocker blocker(ConList);
    ConList->clear();
    m_connections.clear();
    m_conListIndex = ConList->currentIndex();
}

void Main::addConnection(const QString& name)
{
    const QSignalBlocker blocker(ConList);
    const int before = ConList->currentIndex();
    ConList->addItem(name);
    m_connections.append(name);
    // A combo box selects its first entry by itself; the list must stay without selection
    // until the program chooses one.
    if (ConList->currentIndex() != before)
        ConList->setCurrentIndex(before);
    m_conListIndex = ConList->currentIndex();
}

void Main::setConnections(const QStringList& names)
{
    const QSignalBlocker blocker(ConList);
    // Every session start sets the list again, mostly as it was: thousands of entries are
    // not made anew for nothing.
    if (names != m_connections) {
        ConList->clear();
        ConList->addItems(names);
        m_connections = names;
    }
    ConList->setCurrentIndex(-1);
    m_conListIndex = ConList->currentIndex();
}

int Main::connectionCount() const
{
    return ConList->count();
}

QString Main::connectionText(int index) const
{
    return ConList->itemText(index);
}

int Main::selectedConnectionIndex() const
{
    return ConList->currentIndex();
}

void Main::selectConnectionIndex(int index)
{
    const QSignalBlocker blocker(ConList);
    ConList->setCurrentIndex(index);
    m_conListIndex = ConList->currentIndex();
}

void Main::removeConnection(int index)
{
    const QSignalBlocker blocker(ConList);
    const bool wasSelected = index == ConList->currentIndex();
    ConList->removeItem(index);
    if (index >= 0 && index < m_connections.size())
        m_connections.removeAt(index);
    // Removing the selected entry leaves nothing selected, not its neighbour.
    if (wasSelected)
        ConList->setCurrentIndex(-1);
    m_conListIndex = ConList->currentIndex();
}

void Main::setConnectionListEnabled(bool enabled)
{
    ConList->setEnabled(enabled);
}

bool Main::connectionListEnabled() const
{
    return ConList->isEnabled();
}

int Main::soundCheckState() const
{
    // Qt counts a ticked box as 2; the view's caller counts it as 1 and greyed as 2.
    switch (SoundChk->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Checked:
        break;
    }
    return 1;
}

void Main::setSoundCheckState(int state)
{
    const QSignalBlocker blocker(SoundChk);
    // Greyed only when asked for: a click on a plain box never greys it.
    SoundChk->setTristate(state == 2);
    SoundChk->setCheckState(state == 2 ? Qt::PartiallyChecked
                            : state    ? Qt::Checked
                                       : Qt::Unchecked);
}

bool Main::autoPingChecked() const
{
    return AutoPingChk->isChecked();
}

void Main::setAutoPingChecked(bool checked)
{
    const QSignalBlocker blocker(AutoPingChk);
    AutoPingChk->setChecked(checked);
}

bool Main::autoStartChecked() const
{
    return AutoStartChk->isChecked();
}

void Main::setAutoStartChecked(bool checked)
{
    const QSignalBlocker blocker(AutoStartChk);
    AutoStartChk->setChecked(checked);
}

void Main::showWindow()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // Without a display there is nothing to bring to the front; under Wayland only the
    // compositor decides which window comes to the front, and Qt says so on every attempt.
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && !platform.startsWith(u"wayland")) {
        raise();
        activateWindow();
    }
}

void Main::hideWindow()
{
    hide();
}

void Main::minimizeWindow()
{
    showMinimized();
}

bool Main::windowShown() const
{
    return isVisible();
}

bool Main::windowMinimized() const
{
    return isVisible() && isMinimized();
}

int Main::bannerWidthTwips() const
{
    return Wic->width() * TwipsPerPixel;
}

void Main::setBannerLeft(int twips)
{
    Wic->move(qRound(double(twips) / TwipsPerPixel), 0);
}

void Main::setBannerPointerFrame(int frame)
{
    m_pointerFrame = frame;
    if (m_completedForShowing)
        Wic->setCursor(frame == 0 ? m_pointerA : m_pointerB);
}

void Main::closeEvent(QCloseEvent* event)
{
    // The close box is "&Ausblenden": monitoring goes on in the tray.
    event->ignore();
    emit commandClicked(MainCommand::Hide);
}

bool Main::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        if (!updatesEnabled())
            followView();
        return false;
    }
    if (watched == Wic || watched == Image1) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            // A click is a press and a release over the banner.
            if (type == QEvent::MouseButtonRelease &&
                static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
                emit bannerClicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Main::onConListActivated(int index)
{
    if (index == m_conListIndex)
        return;
    m_conListIndex = index;
    emit conListClicked();
}
