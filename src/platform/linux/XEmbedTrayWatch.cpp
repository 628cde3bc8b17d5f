/*
 * Watches the X11 connection for a system tray manager taking the screen-0 tray selection. The
 * constructor interns the MANAGER and selection atoms and installs itself as a native event filter
 * only if both succeed; nativeEventFilter then calls the callback on each matching client message,
 * and managerPresent asks the server who owns the selection. Without an X11 application nothing is
 * installed, and managerPresent returns false.
 */
#include "platform/linux/XEmbedTrayWatch.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace {

std::uint32_t internAtom(xcb_connection_t* connection, const std::string& name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    // A null error pointer makes a failed request return a null reply; a reply that does come back
    // is allocated by xcb and must be released with free.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

XEmbedTrayWatch::XEmbedTrayWatch(std::function<void()> appeared) : m_appeared(std::move(appeared))
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    // The tray of the default screen, as the icon itself uses it.
    const int screen = 0;
    m_managerAtom = internAtom(connection, "MANAGER");
    m_selectionAtom = internAtom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    if (m_managerAtom == 0 || m_selectionAtom == 0)
        return;
    m_connection = connection;
    qGuiApp->installNativeEventFilter(this);
    m_installed = true;
}

bool XEmbedTrayWatch::managerPresent() const
{
    if (!m_installed)
        return false;
    auto* connection = static_cast<xcb_connection_t*>(m_connection);
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, m_selectionAtom), nullptr);
    if (!reply)
        return false;
    const bool present = reply->owner != XCB_NONE;
    std::free(reply);
    return present;
}

XEmbedTrayWatch::~XEmbedTrayWatch()
{
    if (m_installed && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

bool XEmbedTrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit of response_type marks events sent by another client, as a tray manager sends
    // MANAGER, so it is masked off before comparing.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type == m_managerAtom && client->format == 32 &&
        client->data.data32[1] == m_selectionAtom)
        m_appeared();
    return false;
}
