#include "support/LazySvgIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <optional>

namespace {

// Hands every request to an ordinary icon of the file, made at the first request.
class LazySvgIconEngine : public QIconEngine {
public:
    explicit LazySvgIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }

    // In device pixels: the icon asking sets the pixel ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

    QString iconName() override { return icon().name(); }
    // A resource of the program's own is always there.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("LazySvgIconEngine"); }
    QIconEngine* clone() const override { return new LazySvgIconEngine(m_path); }

private:
    QIcon& icon()
    {
        if (!m_icon)
            m_icon.emplace(m_path);
        return *m_icon;
    }

    QString m_path;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon LazySvgIcon(const QString& path)
{
    return QIcon(new LazySvgIconEngine(path));
}
