// The least a Qt tray monitor can cost: a hidden window with six figures and a tray icon
// whose tip follows them, updated by a timer once a second; with --shown the window is shown.
// The benchmarks hold the real program against it.
#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <array>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget window;
    auto* layout = new QGridLayout(&window);
    std::array<QLabel*, 6> figures{};
    for (int i = 0; i < 6; ++i) {
        figures[i] = new QLabel(&window);
        layout->addWidget(figures[i], i / 2, i % 2);
    }

    QPixmap picture(22, 22);
    picture.fill(Qt::darkGreen);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.setToolTip(QStringLiteral("Monitor"));
    tray.show();

    const QLocale locale;
    QElapsedTimer running;
    running.start();
    QTimer timer;
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 seconds = running.elapsed() / 1000;
        const QString time = QStringLiteral("%1:%2:%3")
                                 .arg(seconds / 3600)
                                 .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(seconds % 60, 2, 10, QLatin1Char('0'));
        const QString money = locale.toString(double(seconds) * 0.0025, 'f', 2);
        figures[0]->setText(seconds % 2 ? QStringLiteral("Online") : QString());
        figures[1]->setText(time);
        figures[2]->setText(time);
        figures[3]->setText(money);
        figures[4]->setText(time);
        figures[5]->setText(money);
        tray.setToolTip(QStringLiteral("Monitor: online seit ") + time);
    });
    timer.start();
    if (QApplication::arguments().contains(QStringLiteral("--shown")))
        window.show();
    return QApplication::exec();
}
