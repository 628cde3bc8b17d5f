#pragma once

#include <QString>
#include <QWidget>

// A control of a form by its object name, the form's control name; a test without it ends.
template <typename T = QWidget> T* control(QWidget& form, const QString& name)
{
    T* widget = form.findChild<T*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}
