#include "ui/WindowIcons.h"

#include "support/LazySvgIcon.h"

#include <QApplication>

// The pictures live in the core library, which is static: without a reference from code
// the linker would drop them.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

void UseProgramIconForEveryWindow()
{
    initResources();
    QApplication::setWindowIcon(LazySvgIcon(QStringLiteral(":/app.svg")));
}
