#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

// Tells when an XEmbed tray manager takes the screen's tray selection: the manager announces
// itself with a MANAGER client message to the root window, which the X11 platform already
// receives. Does nothing on other platforms.
class XEmbedTrayWatch : public QAbstractNativeEventFilter {
public:
    explicit XEmbedTrayWatch(std::function<void()> appeared);
    ~XEmbedTrayWatch() override;
    XEmbedTrayWatch(const XEmbedTrayWatch&) = delete;
    XEmbedTrayWatch& operator=(const XEmbedTrayWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Whether a tray manager holds the selection now.
    bool managerPresent() const;

private:
    std::function<void()> m_appeared;
    void* m_connection = nullptr; // the platform's xcb_connection_t
    std::uint32_t m_managerAtom = 0;
    std::uint32_t m_selectionAtom = 0;
    bool m_installed = false;
};
