#pragma once

#include <QDBusAbstractAdaptor>
#include <QVariantMap>

#include <functional>

// The running copy's figures on the bus: Status() returns them as a{sv}.
class StatusBusAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "de.tarifwacht.Tarifwacht.Status")
public:
    StatusBusAdaptor(QObject* parent, std::function<QVariantMap()> status);

public slots:
    QVariantMap Status();

private:
    std::function<QVariantMap()> m_status;
};
